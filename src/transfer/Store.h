#pragma once

#include "core/IniFile.h"
#include "platform/FileOps.h"
#include "transfer/TransferContext.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace carrivane {

// The ticked item texts of the six data-folder panels, each in list order.
struct StoreSelection {
    QStringList worshipLists;
    QStringList infoscreens;
    QStringList powerpoints;
    QStringList exported;
    QStringList media;
    QStringList documents;

    int count() const;
};

// The question before a medium's transfer folder is emptied: the overwrite warning of the
// medium, preceded by the date of the set already there.
QString overwriteQuestion(const TransferContext &ctx, const QString &mediumRoot, bool dropbox);

// Copies the ticked material of the data folder into the transfer folder of the medium,
// describes the set in the transfer INI and keeps a second copy in the backup folder.
// The data folder is never changed.
class TransferStore {
public:
    explicit TransferStore(TransferContext ctx, TransferView *view = nullptr);

    // The store button. False when it did not run (no medium, or not confirmed).
    bool run(const StoreSelection &selection);

    // Prepares the transfer folder: a medium that carries a backup folder starts empty.
    void DeleteLDTDirOnStorageDevice(const QString &mediumRoot);

    // One ticked file each; false when the file was rejected or could not be stored.
    bool CopyLDWItem1(const QString &mediumRoot, const QString &name);
    bool CopyLDIItem1(const QString &mediumRoot, const QString &name);
    bool CopyPowerpointItem1(const QString &mediumRoot, const QString &name);
    bool CopyXMLItem1(const QString &mediumRoot, const QString &name);
    bool CopyMediaItem1(const QString &mediumRoot, const QString &name);
    bool CopyInfoItem1(const QString &mediumRoot, const QString &name);
    bool CopyBackupItem1(const QString &name, const QString &fromFolder, const QString &toFolder);

    // Names that could not be stored in this run, in order.
    const QStringList &failures() const { return m_failures; }
    // How many of the ticked files this run put in the transfer folder and left there.
    int storedCount() const { return int(m_stored.size()); }

private:
    enum class IniKeys { None, List, PowerPoint, Media, Document };
    bool copyItem(const QString &mediumRoot, const QString &name, const QString &sourceFolder, IniKeys keys);
    bool storeImage(const QString &mediumRoot, const QString &infoscreen);
    bool writeIni(const QString &mediumRoot, IniKeys keys, const QString &name);
    IniFile &setIni(const QString &mediumRoot);
    files::CopyResult copy(const QString &from, const QString &to, const QString &label);
    bool checkName(const QString &name);
    bool enoughSpace(const QString &mediumRoot, const StoreSelection &selection);
    void failed(const QString &name, const QString &why, const QString &reason = {});
    void reportFailures();

    TransferContext m_ctx;
    TransferView *m_view;
    QStringList m_failures;
    std::optional<IniFile> m_ini; // the transfer INI, read once per store
    QStringList m_summary;        // one line per failure: the name, and the reason where the user can act on it
    QSet<QString> m_stored;       // the ticked files copied into the transfer folder
    int m_step = 0;
};

} // namespace carrivane
