#pragma once

#include "core/IniFile.h"
#include "platform/FileOps.h"
#include "transfer/TransferContext.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace carrivane {

class IniFile;

// The medium panel as the load sees it: every item text and which of them are ticked.
struct MediumItems {
    QStringList items;
    QList<bool> ticked; // same length as items

    QStringList tickedItems() const;
};

// Moves a stored set from the transfer folder into the data folder of this PC: each file
// into the folder its extension belongs in, with the documents adjusted to this PC; every
// other file of the set goes into "Media". The backup folder on the medium is not touched.
class TransferLoad {
public:
    enum class Outcome {
        NotStarted,  // no medium, or the Dropbox is not up to date
        NothingToDo, // the medium panel is empty
        Loaded,      // the presentation program is to be started
        Incomplete   // files failed, and the user chose not to start the presentation program
    };

    explicit TransferLoad(TransferContext ctx, TransferView *view = nullptr);

    // The load from its Dropbox check on (the cleanup question comes before, from the window).
    Outcome run(const MediumItems &panel);

    // Routes one file of the transfer folder by its extension.
    void MoveItem1(const QString &mediumRoot, const QString &name);

    // Sorts and drops entries that differ from an earlier one only in letter case.
    static void RemoveDuplicates(QStringList &list);

    const QStringList &failures() const { return m_failures; }

private:
    // What is done to a document once it is in place, before its source leaves the medium.
    enum class Adjust { None, RootName, RootNameAndPaths };
    bool moveTo(const QString &mediumRoot, const QString &name, const QString &targetFolder, QString *target,
                Adjust adjust = Adjust::None);
    void leftOnMedium(const QString &name, const QString &why);
    void placeImage(const QString &mediumRoot, const QString &infoscreen, const QString &value);
    // The document made fit for this PC; the background picture it names, when asked for.
    QString adjustDocument(const QString &mediumRoot, const QString &target, bool rewritePaths, bool findImage);
    void moveSetMedia(const QString &mediumRoot);
    const IniFile &setIni(const QString &mediumRoot);
    files::CopyResult copy(const QString &from, const QString &to, bool move, const QString &label);
    files::CopyResult copy(const QString &from, const QString &to, bool move, const QString &label,
                           files::FlushBatch *batch);
    bool enoughSpace(const QString &mediumRoot, const QStringList &ticked);
    void iniProblem(const IniFile &ini);
    void failed(const QString &name, const QString &why, const QString &reason = {});
    void refused(const QString &line);

    TransferContext m_ctx;
    TransferView *m_view;
    QStringList m_failures;
    QStringList m_summary; // one line per failure, with the reason where the user can act on it
    QSet<QString> m_moved; // names this load took off the medium
    QSet<QString> m_onMediumAtStart;
    bool m_roomForAll = true; // the sources may stay until the end of the load
    QSet<QString> m_refused;
    std::optional<IniFile> m_ini; // the transfer INI, read once per load
    int m_step = 0;
    files::FlushBatch *m_batch = nullptr; // the run's own, while it is open
};

} // namespace carrivane
