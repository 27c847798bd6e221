#pragma once

#include "core/Services.h"
#include "worship/BibleDatabase.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QThread;

namespace carrivane {

class DialogHost;
class OperationMode;
class ShownServiceDate;
struct RunState;
class TForm3;

// The new worship list: fills and reads the dialog, and builds the list after OK. The Bible
// reader runs on threads of its own, so a slow or failing database never holds the window.
class NewWorshipListController : public QObject {
    Q_OBJECT
public:
    // `dialogs` shows the dialog; `serviceDate` is the date the window shows, whose list is
    // made; `iniPath` the local INI with the time slots and the Bible last used.
    NewWorshipListController(TForm3 *form, const Services &services, DialogHost &dialogs, RunState &state,
                             OperationMode &operations, const ShownServiceDate &serviceDate, QString iniPath,
                             std::shared_ptr<BibleDatabase> bibles, QObject *parent = nullptr);
    ~NewWorshipListController() override;

    void StartNewWSLClick();

    // The dialog's handlers.
    void FormShow();
    void ExtendedFeaturesClick();
    void BijbelversieComboClick();
    void BijbelboekComboChange(int box); // 0..2
    void BitBtn1Click();
    void FormClose();

    // Whether a question to the Bible reader is still out.
    bool readerBusy() const { return m_pending > 0; }
    // Ends the Bible reader's questions at once (a hanging reader would hold the program's
    // close for its whole time-out); a list being made is then not made.
    void stop();
    // The Bible list as last read.
    const QList<BibleVersion> &versions() const { return m_versions; }
    QString bibleListFile() const;
    QString bibleFile(const QString &fileName) const;

Q_SIGNALS:
    void readerIdle();
    // The button was used: it has been seen, its blinking ends.
    void started();
    // A list is about to be made without a recent cleanup: the cleanup question is due.
    void cleanupDue();
    // A list was made: the panels list the new files.
    void listMade();

private:
    template <typename R>
    void inBackground(std::function<R()> work, std::function<void(const R &)> done);
    void readBibleList();
    void listRead(const BibleResult<QList<BibleVersion>> &r);
    void openBible(const QString &fileName);
    void readerFailed(const BibleReadError &error);
    void refuse(const QString &text);
    void checkReadingsThenAccept();
    void showStatus(const QString &text);
    void showPreviews();
    QString language() const;

    QPointer<TForm3> m_form;
    Services m_services;
    DialogHost &m_dialogs;
    RunState &m_state;
    OperationMode &m_operations;
    const ShownServiceDate &m_serviceDate;
    QString m_iniPath;
    std::shared_ptr<BibleDatabase> m_bibles;
    QList<BibleVersion> m_versions;
    std::optional<BibleReadError> m_listError; // why the Bible list could not be read
    QList<BibleBook> m_books;
    QString m_booksFile;  // the Bible whose books the boxes list
    QString m_booksAsked; // the Bible whose books were asked for last
    int m_pending = 0;
    unsigned m_listTicket = 0, m_booksTicket = 0; // only the latest answer counts
    bool m_listPending = false;
    bool m_okWaiting = false; // OK was pressed while the Bible list was still being read
    bool m_checking = false;  // OK's check of the readings runs
    bool m_stopped = false;
    QList<QThread *> m_threads;
};

} // namespace carrivane
