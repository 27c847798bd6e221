/*
 * Runs the dialog in which a new worship list is prepared, then builds the list from the accepted
 * form. StartNewWSLClick shows the form modally; FormShow fills it and starts a chain in which the
 * Bible list is read, a version is picked and the books of that version are read. Those reads run
 * on threads of their own, and their answers are handled back on the controller's thread, where a
 * ticket number drops answers that have been overtaken. OK goes through BitBtn1Click, which
 * accepts at once when no reading is given and otherwise waits for the Bible list and a check of
 * the readings. After that the form's fields are copied into a request, and generateWorshipList
 * runs on a worker while a local event loop keeps the window painting.
 */
#include "worship/ui/NewWorshipListController.h"

#include "core/Calendar.h"
#include "core/EventLog.h"
#include "core/IniFile.h"
#include "core/RunState.h"
#include "documents/Infoscreen.h"
#include "documents/LumedraDocument.h"
#include "documents/PictureDetection.h"
#include "platform/FileOps.h"
#include "platform/MessageService.h"
#include "platform/Paths.h"
#include "platform/Platform.h"
#include "widgets/DialogHost.h"
#include "widgets/OperationMode.h"
#include "widgets/RadioGroup.h"
#include "widgets/ShownServiceDate.h"
#include "worship/ByLanguage.h"
#include "worship/DefaultBackgrounds.h"
#include "worship/WorshipListGeneration.h"
#include "worship/ui/TForm3.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>

namespace carrivane {

namespace {

const QString kSettings = QStringLiteral("Settings");
// BijbelboekComboChange leaves the book number alone while a box holds this text; without that
// test the placeholder would count as an unknown name and get the number of the last book.
const QString kBookPlaceholder = QStringLiteral("Bijbelboek");

// The dialog's status line while the Bible reader works.
struct StatusTexts {
    // The texts are UTF-8 bytes (they hold "…" and "ü"), so they must go through QString::fromUtf8
    // before they are shown.
    const char *readingList;
    const char *readingBooks;
    const char *checking;
};
// The initialisers go by position: list, books, checking. Swapping two of them still compiles, as
// the fields share one type.
constexpr StatusTexts kEnglish{"Reading the Bible list…", "Reading the books of this Bible version…",
                               "Checking the readings in the Bible…"};
constexpr StatusTexts kDutch{"De bijbellijst wordt gelezen…", "De bijbelboeken van deze versie worden gelezen…",
                             "De schriftlezingen worden in de bijbel nagekeken…"};
constexpr StatusTexts kGerman{"Die Bibelliste wird gelesen…", "Die Bücher dieser Bibelübersetzung werden gelesen…",
                              "Die Lesungen werden in der Bibel geprüft…"};

} // namespace

// Dialogs, state, operations and service date are kept as references and must outlive the
// controller. The form is held by a QPointer, which turns null when the form is destroyed; hence
// the tests of m_form in the handlers.
NewWorshipListController::NewWorshipListController(TForm3 *form, const Services &services, DialogHost &dialogs,
                                                   RunState &state, OperationMode &operations,
                                                   const ShownServiceDate &serviceDate, QString iniPath,
                                                   std::shared_ptr<BibleDatabase> bibles, QObject *parent)
    : QObject(parent), m_form(form), m_services(services), m_dialogs(dialogs), m_state(state), m_operations(operations),
      m_serviceDate(serviceDate), m_iniPath(std::move(iniPath)), m_bibles(std::move(bibles))
{
    connect(form, &TForm3::shown, this, &NewWorshipListController::FormShow);
    connect(form, &TForm3::closed, this, &NewWorshipListController::FormClose);
    connect(form->ExtendedFeatures, &QCheckBox::clicked, this, &NewWorshipListController::ExtendedFeaturesClick);
    // QComboBox::activated comes only from a choice by the user, so filling the combo from code
    // does not start a read of the books.
    connect(form->BijbelversieCombo, &QComboBox::activated, this, &NewWorshipListController::BijbelversieComboClick);
    // Unlike activated, currentTextChanged also fires for each typed letter and for changes made
    // by code, so whoever refills a book box must block its signals first.
    for (int k = 0; k < 3; ++k)
        connect(form->bookBoxes()[size_t(k)], &QComboBox::currentTextChanged, this,
                [this, k] { BijbelboekComboChange(k); });
    connect(form->BitBtn1, &QPushButton::clicked, this, &NewWorshipListController::BitBtn1Click);
}

NewWorshipListController::~NewWorshipListController()
{
    // The answers are no longer wanted; a reader that hangs is ended, not waited for.
    stop();
    // A thread whose finished handler has run is no longer in m_threads, so the ones left are
    // still to be deleted here. Their handlers are queued to this object and are dropped with it,
    // so no answer reaches a half-destroyed controller. The wait is needed because a QThread may
    // not be destroyed while it runs.
    for (QThread *t : std::as_const(m_threads)) {
        t->wait();
        delete t;
    }
}

void NewWorshipListController::stop()
{
    // Nothing sets this back. From here on readerFailed stays silent, a finished check of the
    // readings no longer accepts the dialog, and a list that fails is only logged. Calling stop
    // again, as the destructor does, changes nothing in this flag.
    m_stopped = true;
    m_bibles->stop();
}

// Runs work on a new thread and hands its result to done on the controller's thread. The work must
// capture what it needs by value, because the caller has usually returned before it runs, and it
// must not touch widgets. R needs a default constructor, as the result exists before it is filled.
template <typename R>
void NewWorshipListController::inBackground(std::function<R()> work, std::function<void(const R &)> done)
{
    // Shared by the worker and the finished handler. The worker writes it before finished is
    // emitted and the handler reads it afterwards, so it needs no lock.
    auto result = std::make_shared<R>();
    QThread *thread = QThread::create([work = std::move(work), result] { *result = work(); });
    m_threads.append(thread);
    // Only the step from 0 to 1 turns the busy display on, and only the step back to 0 turns it
    // off, so overlapping questions show as one busy period.
    if (++m_pending == 1 && m_form)
        m_form->setBusy(true);
    // Connected before the thread starts, so that even an immediate answer is not missed. Passing
    // this as the context is what moves the handler to the controller's thread.
    connect(thread, &QThread::finished, this, [this, thread, result, done = std::move(done)] {
        m_threads.removeOne(thread);
        thread->deleteLater();
        if (--m_pending == 0 && m_form)
            m_form->setBusy(false);
        // The count is lowered before done runs, and done may ask the next question. When the
        // Bible list arrives the count goes from 1 to 0, listRead then asks for the books and it
        // is 1 again, so readerIdle waits until the books are in too.
        done(*result);
        if (m_pending == 0)
            emit readerIdle();
    });
    thread->start();
}

QString NewWorshipListController::language() const
{
    // The code of the loaded texts goes first; the language of the run state counts only while
    // that code is empty.
    return m_state.texts.code.isEmpty() ? m_state.language : m_state.texts.code;
}

QString NewWorshipListController::bibleListFile() const
{
    return paths::join(m_state.dataFolder, QStringLiteral("Admin\\Database\\LdBiblesList.mdb"));
}

QString NewWorshipListController::bibleFile(const QString &fileName) const
{
    // The name is appended as it stands. openBible tests it with isBareFileName before the file is
    // read.
    return paths::join(m_state.dataFolder, QStringLiteral("HolyBibles\\")) + fileName;
}

void NewWorshipListController::showStatus(const QString &text)
{
    if (m_form)
        m_form->ReaderStatus->setText(text);
}

void NewWorshipListController::readerFailed(const BibleReadError &error)
{
    // After a stop the error is the result of ending the reader, so it is neither logged nor
    // shown.
    if (m_stopped)
        return;
    const QString text = error.text(language());
    // The log line is made with "UK" whatever language the user sees.
    m_services.log.WriteLog(error.text(QStringLiteral("UK")));
    showStatus(text);
    m_services.messages.show(MsgKind::Error, text, MsgButtons::OK, MsgAnswer::OK);
}

// Shows why OK was not accepted and leaves the dialog open. It writes no log line; a caller that
// wants one writes it first, as the check of the readings does.
void NewWorshipListController::refuse(const QString &text)
{
    showStatus(text);
    m_services.messages.show(MsgKind::Warning, text, MsgButtons::OK, MsgAnswer::OK);
}

void NewWorshipListController::StartNewWSLClick()
{
    // Emitted before the tests below, so it also comes when another operation is running and no
    // dialog opens.
    Q_EMIT started();
    if (m_operations.running() || !m_form || m_dialogs.showModal(m_form) != QDialog::Accepted)
        return;
    // The cleanup question and the making of the list are one operation of the window.
    const OperationMode::Scope running = m_operations.begin(OperationMode::Kind::WorshipList);
    // The test of running() was made before the dialog opened, and another operation may have
    // begun while it was up. The scope is held until this method returns.
    if (!running)
        return;
    EventLog &log = m_services.log;
    log.WriteLog(QStringLiteral("Started creating new LumidraItems (worshiplist)"));
    if (!m_state.cleanupRecent)
        Q_EMIT cleanupDue();

    TForm3 &f = *m_form;
    const int slot = f.RadioGroup1->itemIndex();
    // BitBtn1Click does not accept the form without a chosen time; the test is repeated here
    // because the index is used to fetch the slot's text.
    if (slot < 0) {
        m_services.messages.show(MsgKind::Warning, m_state.texts.chooseTime, MsgButtons::OK, MsgAnswer::OK);
        return;
    }

    WorshipListRequest request;
    request.serviceDate = f.DateEdit->text().trimmed();
    request.timeSlot = f.RadioGroup1->items().value(slot);
    request.songs = f.Liedlijst->toPlainText().split(u'\n');
    // Splitting an empty text gives a list of one empty string, not an empty list. Without this an
    // empty song field would count as one nameless song.
    if (request.songs == QStringList{QString()})
        request.songs.clear();
    request.songListScreen = f.CreateWorshipinfoscreen->isChecked();
    // Passage, book box and book number belong together by index, so the three arrays of the form
    // must keep the same order.
    for (size_t k = 0; k < 3; ++k)
        request.readings[k] = {TForm3::passageText(f.passages()[k]), f.bookBoxes()[k]->currentText(),
                               f.bookNumbers()[k]->text()};
    request.bibleFileName = f.BibleFileName->text();
    request.bibleName = f.BibleName->text();

    // The settings are copied so that the worker reads neither m_state nor the form, which belong
    // to this thread.
    WorshipListSetup setup;
    setup.dataFolder = m_state.dataFolder;
    setup.sharedFolder = m_state.dropboxFolderDefined ? m_state.sharedFolder() : QString();
    setup.defaultTemplate = m_state.defaultTemplate;
    setup.defaultInfoscreenSongList = m_state.defaultInfoscreenSongList;
    setup.defaultWorshipFile = m_state.defaultWorshipFile;
    setup.language = m_state.language;
    setup.holidays = m_state.holidays;

    // The reader may take its whole time-out on a whole chapter: the window keeps painting
    // meanwhile, but takes no clicks, as it would if the work ran here.
    WorshipListResult result;
    QEventLoop loop;
    std::shared_ptr<const BibleDatabase> bibles = m_bibles;
    // The lambda captures the request, setup, result and database pointer by reference, so this
    // method must not return before the wait() below.
    QThread *worker = QThread::create([&] { result = generateWorshipList(request, setup, *bibles); });
    // The loop lives in this thread, so quit is queued to it. A worker that is done before exec
    // begins therefore still ends the loop.
    connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    worker->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Back before the worker ended: the program is closing. A reader that hangs is ended.
    if (!worker->isFinished())
        stop();
    worker->wait();
    delete worker;
    QApplication::restoreOverrideCursor();

    // Only a failed result is put down to the closing. A list that was completed before the stop
    // took effect goes on and is reported as made.
    if (!result.ok && m_stopped) {
        log.WriteLog(QStringLiteral("New worship list not created: the program was closed"));
        return;
    }
    if (!result.ok) {
        // The user gets the failure in the display language when there is a structured one, and
        // otherwise the plain error; the log always takes the plain error.
        const QString text = result.failure ? result.failure->text(language(), result.serviceTime) : result.error;
        log.WriteLog(QStringLiteral("New worship list not created: ") + result.error);
        m_services.messages.show(MsgKind::Error, text, MsgButtons::OK, MsgAnswer::OK);
        return;
    }
    for (const QString &file : std::as_const(result.written))
        log.WriteLog(QStringLiteral("Created ") + file);

    // Emitted before the closing message, so listeners need not wait for the user to answer it.
    Q_EMIT listMade();
    const LanguageTexts &t = m_state.texts;
    QString message = t.worshipListPrepared(result.serviceTime);
    if (!result.songListFile.isEmpty())
        message += u'\r' + t.songListPrepared(result.serviceTime);
    if (!result.readingFiles[0].isEmpty())
        message += u'\r' + t.readingsPrepared(result.serviceTime);
    m_services.messages.show(MsgKind::Information, message, MsgButtons::OK, MsgAnswer::OK);
}

void NewWorshipListController::FormShow()
{
    if (!m_form)
        return;
    TForm3 &f = *m_form;
    const LanguageTexts &t = m_state.texts;

    // The service date, and its folder among the coming services.
    QString date = m_serviceDate.dateLabel();
    // The heading is cut off because the remainder serves as the field's text, as input to
    // parseServiceDate and as a folder name.
    if (!t.dateHeading.isEmpty() && date.startsWith(t.dateHeading))
        date.remove(0, t.dateHeading.size());
    f.DateEdit->setText(date);
    // The folder is made only for a date that parses and a folder name without a path in it. If
    // making it fails, that is logged and the dialog goes on.
    if (m_state.dropboxFolderDefined && parseServiceDate(date).isValid()
        && paths::isBareFileName(t.serviceDatesFolder)) {
        const QString folder = paths::join(paths::join(m_state.dropboxFolder, t.serviceDatesFolder), date);
        if (!files::isDir(folder) && !files::makePath(folder))
            m_services.log.WriteLog(QStringLiteral("Cannot create ") + folder);
    }

    // Time slots: three defaults the first time.
    IniFile ini(m_iniPath);
    int slotCount = ini.readInteger(kSettings, QStringLiteral("TimeSlots"), 0);
    // A missing key reads as 0, so a first run and a stored count of zero or less both get the
    // defaults.
    if (slotCount <= 0) {
        // The four writes go out as one batch, and their outcome is tested once at commitBatch;
        // that is why the single results are discarded.
        ini.beginBatch();
        (void)ini.writeInteger(kSettings, QStringLiteral("TimeSlots"), 3);
        (void)ini.writeString(kSettings, QStringLiteral("Time1"), QStringLiteral("09:00  ") + t.hourWord);
        (void)ini.writeString(kSettings, QStringLiteral("Time2"), QStringLiteral("10:45 ") + t.hourWord);
        (void)ini.writeString(kSettings, QStringLiteral("Time3"), QStringLiteral("17:00 ") + t.hourWord);
        if (!ini.commitBatch())
            m_services.log.WriteLog(QStringLiteral("Time slots not written: ") + ini.lastError());
        slotCount = 3;
    }
    QStringList items;
    // The INI counts from 1 and the radio group from 0: Time1 becomes item 0.
    for (int i = 1; i <= slotCount; ++i)
        items << ini.readString(kSettings, QStringLiteral("Time%1").arg(i));
    f.RadioGroup1->setItems(items);
    const QString service = m_serviceDate.selectedServiceFolder();
    const QString names[] = {t.firstServiceFolder, t.secondServiceFolder, t.thirdServiceFolder};
    // The first, second and third service folder select item 0, 1 and 2. With only two slots
    // stored, the third service gives i = 2, which is not below 2, and selects nothing here.
    for (int i = 0; i < 3; ++i)
        if (!service.isEmpty() && !names[i].isEmpty() && paths::sameName(service, names[i]) && i < slotCount)
            f.RadioGroup1->setItemIndex(i);

    // The Bible version shows at once; the list and its books follow from the reader.
    f.BijbelversieCombo->setEditText(ini.readString(kSettings, QStringLiteral("DefaultBible"), QStringLiteral("NBV")));
    f.ReaderStatus->clear();
    // Must follow the filling of the combo and the clearing of the status line: listRead looks up
    // the version by the combo's text, and this call writes its own status.
    readBibleList();

    {
        const QSignalBlocker block(f.ExtendedFeatures);
        f.ExtendedFeatures->setChecked(m_state.extendedFeatures);
    }
    f.showExtended(m_state.extendedFeatures);
    showPreviews();
}

void NewWorshipListController::readBibleList()
{
    // If the dialog is shown again before the first answer, the tickets are 1 and 2. Answer 1 then
    // finds m_listTicket at 2 and is dropped, and the list stays pending until answer 2.
    const unsigned ticket = ++m_listTicket;
    auto bibles = m_bibles;
    const QString file = bibleListFile();
    m_listPending = true;
    showStatus(QString::fromUtf8(byLanguage(language(), kEnglish, kDutch, kGerman).readingList));
    inBackground<BibleResult<QList<BibleVersion>>>([bibles, file] { return bibles->bibleList(file); },
                                                   [this, ticket](const BibleResult<QList<BibleVersion>> &r) {
                                                       if (ticket != m_listTicket || !m_form)
                                                           return;
                                                       // Cleared before the waiting OK is repeated;
                                                       // otherwise BitBtn1Click would find the list still
                                                       // pending and wait again.
                                                       m_listPending = false;
                                                       listRead(r);
                                                       // OK waited for the list.
                                                       if (m_okWaiting) {
                                                           m_okWaiting = false;
                                                           // The whole OK handling runs again, so time, date
                                                           // and readings are judged as they stand now and not
                                                           // as they were at the click.
                                                           BitBtn1Click();
                                                       }
                                                   });
}

void NewWorshipListController::listRead(const BibleResult<QList<BibleVersion>> &r)
{
    if (!r.ok()) {
        m_versions.clear();
        // An empty m_versions together with this error tells BitBtn1Click that the list could not
        // be read, as distinct from a list that was read and is empty.
        m_listError = r.error;
        // No version is chosen from a list
        // that was not read.
        m_form->BibleFileName->clear();
        m_form->BibleName->clear();
        readerFailed(*r.error);
        return;
    }
    m_listError.reset();
    TForm3 &f = *m_form;
    m_versions = r.value;
    // Kept aside because clear() also empties the edit text; it is put back after the refill, even
    // if it matches no version.
    const QString chosen = f.BijbelversieCombo->currentText();
    {
        const QSignalBlocker block(f.BijbelversieCombo);
        f.BijbelversieCombo->clear();
        for (const BibleVersion &v : std::as_const(m_versions))
            f.BijbelversieCombo->addItem(v.description);
        f.BijbelversieCombo->setEditText(chosen);
    }
    if (m_versions.isEmpty())
        return;
    // The first version is the fallback. With A in a.mdb and B in b.mdb, the text "B" gives b.mdb
    // and an unknown "C" gives a.mdb.
    QString fileName = m_versions.first().fileName;
    for (const BibleVersion &v : std::as_const(m_versions))
        if (v.description == chosen)
            fileName = v.fileName; // the last one counts
    // Looked up again by file: where several entries name the same file, the first of them
    // supplies BibleName.
    for (const BibleVersion &v : std::as_const(m_versions)) {
        if (v.fileName == fileName) {
            f.BibleFileName->setText(v.fileName);
            f.BibleName->setText(v.name);
            break;
        }
    }
    openBible(fileName);
}

// Asks for the books of one version. Until a good answer comes, m_books and m_booksFile keep
// describing the version read before, also when this read fails.
void NewWorshipListController::openBible(const QString &fileName)
{
    // Raised even if the name is refused below, so an answer still under way for an earlier
    // version no longer fills the boxes.
    const unsigned ticket = ++m_booksTicket;
    // Set before the name is tested, so that pressing OK does not ask for a refused or failed file
    // again and repeat its message.
    m_booksAsked = fileName;
    if (!paths::isBareFileName(fileName)) {
        // The Bible list names a file in HolyBibles, never one elsewhere.
        readerFailed({BibleReadError::Kind::Missing, bibleFile(fileName), QStringLiteral("not a file name")});
        return;
    }
    auto bibles = m_bibles;
    const QString file = bibleFile(fileName);
    // While OK's check runs the status line belongs to that check, so neither this text nor the
    // clearing after the books arrive may overwrite it.
    if (!m_checking)
        showStatus(QString::fromUtf8(byLanguage(language(), kEnglish, kDutch, kGerman).readingBooks));
    inBackground<BibleResult<QList<BibleBook>>>([bibles, file] { return bibles->books(file); },
                                                [this, ticket, fileName](const BibleResult<QList<BibleBook>> &r) {
                                                    if (ticket != m_booksTicket || !m_form)
                                                        return;
                                                    if (!r.ok()) {
                                                        readerFailed(*r.error);
                                                        return;
                                                    }
                                                    m_books = r.value;
                                                    m_booksFile = fileName;
                                                    if (!m_checking)
                                                        m_form->ReaderStatus->clear();
                                                    for (size_t k = 0; k < 3; ++k) {
                                                        QComboBox *box = m_form->bookBoxes()[k];
                                                        const QString text = box->currentText();
                                                        // Without the blocker, clearing and refilling would
                                                        // call BijbelboekComboChange for each change of text
                                                        // and overwrite the book number. As that handler is
                                                        // silenced, the number is set below, and a text that
                                                        // matches no book keeps the number it had.
                                                        const QSignalBlocker block(box);
                                                        box->clear();
                                                        for (const BibleBook &b : std::as_const(m_books))
                                                            box->addItem(b.name);
                                                        box->setEditText(text);
                                                        // A book chosen before the list came keeps its number in this
                                                        // version.
                                                        for (const BibleBook &b : std::as_const(m_books))
                                                            if (b.name == text) {
                                                                m_form->bookNumbers()[k]->setText(
                                                                    QString::number(b.number));
                                                                break;
                                                            }
                                                    }
                                                });
}

void NewWorshipListController::showPreviews()
{
    TForm3 &f = *m_form;
    const QString shared = m_state.dropboxFolderDefined ? m_state.sharedFolder() : QString();
    const DefaultBackgrounds names = readDefaultBackgrounds(m_state);
    if (!names.problem.isEmpty()) {
        m_services.log.WriteLog(names.logLine);
        m_services.messages.show(MsgKind::Warning, names.problem, MsgButtons::OK, MsgAnswer::OK);
    }
    // The order must match that of f.previews(), since picture and label are paired by index.
    const QString pictures[] = {names.worshipList, names.songList, names.readings, names.infoscreen};
    for (size_t i = 0; i < 4; ++i) {
        QImage image;
        QLabel *preview = f.previews()[i];
        // An empty name, a missing file and a picture that cannot be read all clear the label, so
        // no preview from an earlier showing remains.
        if (!pictures[i].isEmpty() && files::isFile(pictures[i]) && documents::DetectImage(pictures[i], image))
            preview->setPixmap(QPixmap::fromImage(image));
        else
            preview->clear();
    }

    // The team's songlist screen carries its own picture.
    const QString name = m_state.defaultInfoscreenSongList;
    if (shared.isEmpty() || name.isEmpty() || !paths::isBareFileName(name))
        return;
    const QString songList = paths::join(shared, name);
    documents::LumedraDocument doc;
    if (!files::isFile(songList) || !doc.load(songList).ok)
        return;
    // The infoscreen holds its picture as Base64 text. That is plain ASCII, so toLatin1 loses
    // nothing.
    const QByteArray picture = QByteArray::fromBase64(
        documents::infoscreen::TXMLLumedraType(doc).Item().Image().toLatin1());
    // DetectImage is given a path, so the decoded bytes go through a temporary file, whose fixed
    // name is used again at each showing.
    const QString tempBin = paths::join(m_services.platform.tempFolder(), QStringLiteral("temp.bin"));
    QImage image;
    if (!picture.isEmpty() && files::writeAtomically(tempBin, picture) && documents::DetectImage(tempBin, image))
        f.DefaultSongListImagePlaceHolder->setPixmap(QPixmap::fromImage(image));
}

void NewWorshipListController::ExtendedFeaturesClick()
{
    if (!m_form)
        return;
    // Kept in the run state, from which the next FormShow sets the box and the layout again.
    m_state.extendedFeatures = m_form->ExtendedFeatures->isChecked();
    m_form->showExtended(m_state.extendedFeatures);
}

// Only fetches the books of the chosen version. BibleFileName and BibleName are not changed here;
// BitBtn1Click sets them from the combo when OK is pressed.
void NewWorshipListController::BijbelversieComboClick()
{
    if (!m_form || m_versions.isEmpty())
        return;
    const QString chosen = m_form->BijbelversieCombo->currentText();
    for (const BibleVersion &v : std::as_const(m_versions))
        if (v.description == chosen) {
            openBible(v.fileName);
            return;
        }
}

void NewWorshipListController::BijbelboekComboChange(int box)
{
    // last() below needs a list that is not empty. Before the books are in, the number is left
    // alone, and openBible fills it in when they arrive.
    if (!m_form || box < 0 || box > 2 || m_books.isEmpty())
        return;
    const QString text = m_form->bookBoxes()[size_t(box)]->currentText();
    if (text == kBookPlaceholder)
        return;
    // A name that is no book gives the last book, as the list always did.
    int number = m_books.last().number;
    for (const BibleBook &b : std::as_const(m_books))
        if (b.name == text) {
            number = b.number;
            break;
        }
    m_form->bookNumbers()[size_t(box)]->setText(QString::number(number));
}

// Tidies the song list, settles the Bible version and then decides whether the form can be
// accepted. A missing time is reported first, but the method leaves only after the tidying, so
// that is done in either case.
void NewWorshipListController::BitBtn1Click()
{
    if (!m_form || m_checking)
        return;
    TForm3 &f = *m_form;
    const bool timeChosen = f.RadioGroup1->itemIndex() >= 0;
    if (!timeChosen)
        m_services.messages.show(MsgKind::Warning, m_state.texts.chooseTime, MsgButtons::OK, MsgAnswer::OK);

    QStringList lines = f.Liedlijst->toPlainText().split(u'\n');
    // Trimming serves only the test: blank lines go, while the others keep their own spaces. Three
    // lines "A", "" and " B" become "A" and " B".
    lines.removeIf([](const QString &l) { return l.trimmed().isEmpty(); });
    f.Liedlijst->setPlainText(lines.join(u'\n'));

    // Brings BibleFileName and BibleName in line with the combo's present text, because both the
    // check and the generation read those fields. With no versions read they stay as they are.
    if (!m_versions.isEmpty()) {
        const QString chosen = f.BijbelversieCombo->currentText();
        QString fileName = m_versions.first().fileName;
        for (const BibleVersion &v : std::as_const(m_versions))
            if (v.description == chosen) {
                fileName = v.fileName;
                break;
            }
        for (const BibleVersion &v : std::as_const(m_versions))
            if (v.fileName == fileName) {
                f.BibleFileName->setText(v.fileName);
                f.BibleName->setText(v.name);
                break;
            }
        // The books of another version come in the background; the list needs only the file.
        if (fileName != m_booksFile && fileName != m_booksAsked)
            openBible(fileName);
    }
    if (!timeChosen)
        return;

    // A typed date (a weekday service the browser does not list) is checked as the
    // generation would.
    const QString date = f.DateEdit->text().trimmed();
    if (!parseServiceDate(date).isValid()) {
        GenerationError e;
        e.kind = GenerationError::Kind::NoServiceDate;
        e.file = date;
        refuse(e.reason(language()));
        return;
    }
    bool readings = false;
    for (const QLineEdit *field : f.passages())
        readings = readings || readingGiven(TForm3::passageText(field));
    // Without a reading no Bible is needed, so the form is accepted even if the Bible list failed
    // or is still being read.
    if (!readings) {
        f.accept();
        return;
    }
    // No list from a Bible that was not read: the readings are checked before the dialog
    // closes, so that what to choose or correct is still at hand.
    if (m_listPending) {
        // The click is remembered, not refused; the handler in readBibleList repeats it once the
        // list has arrived.
        m_okWaiting = true;
        showStatus(QString::fromUtf8(byLanguage(language(), kEnglish, kDutch, kGerman).checking));
        return;
    }
    if (m_versions.isEmpty() && m_listError) {
        refuse(m_listError->text(language()));
        return;
    }
    checkReadingsThenAccept();
}

void NewWorshipListController::checkReadingsThenAccept()
{
    TForm3 &f = *m_form;
    // Copied from the form on this thread, since the check itself runs on another one, where
    // widgets may not be read.
    std::array<ReadingEntry, 3> readings;
    for (size_t k = 0; k < 3; ++k)
        readings[k] = {TForm3::passageText(f.passages()[k]), f.bookBoxes()[k]->currentText(),
                       f.bookNumbers()[k]->text()};
    // Together with the disabled button this keeps a second OK from starting another check; the
    // answer's handler releases the flag.
    m_checking = true;
    f.BitBtn1->setEnabled(false);
    showStatus(QString::fromUtf8(byLanguage(language(), kEnglish, kDutch, kGerman).checking));
    std::shared_ptr<const BibleDatabase> bibles = m_bibles;
    inBackground<CheckedReadings>(
        [bibles, readings, data = m_state.dataFolder, fileName = f.BibleFileName->text(), name = f.BibleName->text()] {
            return checkReadings(readings, data, fileName, name, *bibles);
        },
        [this](const CheckedReadings &checked) {
            m_checking = false;
            // After a stop the form is not accepted, so no list is begun while the reader is being
            // ended.
            if (!m_form || m_stopped)
                return;
            m_form->BitBtn1->setEnabled(true);
            if (checked.problem) {
                m_services.log.WriteLog(QStringLiteral("Readings refused: ") + checked.problem->text());
                refuse(checked.problem->text(language()));
                return;
            }
            m_form->ReaderStatus->clear();
            // Lets showModal in StartNewWSLClick return Accepted, after which the fields are read
            // from the form once more for the request.
            m_form->accept();
        });
}

void NewWorshipListController::FormClose()
{
    if (!m_form)
        return;
    IniFile ini(m_iniPath);
    // The combo's text is stored as it stands, even if it matches no version. The next FormShow
    // shows it again, and listRead then falls back on the first version's file.
    if (!ini.writeString(kSettings, QStringLiteral("DefaultBible"), m_form->BijbelversieCombo->currentText()))
        m_services.log.WriteLog(QStringLiteral("DefaultBible not written: ") + ini.lastError());
}

} // namespace carrivane
