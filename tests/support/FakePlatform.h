#pragma once

#include "platform/Platform.h"

#include <QHash>
#include <QMap>
#include <QStringList>

#include <functional>

namespace carrivane {

// A platform whose outside world is set by the test: the processes that run, the registry,
// the drives, the Dropbox client's answers. Files stay real: the test gives real folders.
class FakePlatform final : public Platform {
public:
    struct Drive {
        bool removable = true;
        bool available = true;
        qint64 freeBytes = 0;
    };

    QString programFolderPath; // with trailing separator
    QString baseName = QStringLiteral("Carrivane");
    QString version = QStringLiteral("1.0.0.0");
    QStringList runningProcesses;     // image names, e.g. "Dropbox.exe"
    QHash<QString, QString> registry; // "HKCU\key\value" -> text (key without a leading "\")
    QString fixedRoot;                // "C:\" maps here (with trailing separator)
    QString hostDbPath;
    QStringList infoJsonPaths;
    QMap<QString, Drive> drives; // root (with trailing separator) -> drive
    // Answers of the Dropbox client per path; paths not listed get `defaultDropboxStatus`.
    QHash<QString, DropboxQueryResult> dropboxStatus;
    DropboxQueryResult defaultDropboxStatus{true, 3, {}};
    std::function<DropboxQueryResult(const QString &)> dropboxHandler; // overrides the table
    int dropboxQueries = 0;
    QHash<QString, QString> fileVersions;     // executable -> version
    bool registryPresent = false;             // as on Linux unless a test says otherwise
    bool signaturesChecked = false;           // as on Windows when true
    QHash<QString, SignatureInfo> signatures; // file name -> signature; others unsigned
    mutable QStringList signatureChecks;      // paths checked, in order
    QString computer = QStringLiteral("CHURCHPC");
    QString user = QStringLiteral("anna");
    QString os = QStringLiteral("Test OS");
    qint64 memTotal = 8LL << 30;
    qint64 memAvailable = 4LL << 30;
    QString locale = QStringLiteral("ENU");
    QString temp; // with trailing separator
    bool trashWorks = true;

    // What the program asked the shell to do, in order.
    QStringList opened;
    QStringList started; // programs run themselves
    QStringList explored;
    QStringList trashed;

    QString programFolder() const override { return programFolderPath; }
    QString programBaseName() const override { return baseName; }
    QString programVersion() const override { return version; }
    bool isExeRunning(const QString &imageName) const override;
    std::optional<QString> readRegistryString(RegistryRoot root, const QString &key,
                                              const QString &valueName) const override;
    QString fixedPlace(const QString &windowsPath) const override;
    QString dropboxHostDbPath() const override { return hostDbPath; }
    QStringList dropboxInfoJsonPaths() const override { return infoJsonPaths; }
    DropboxQueryResult queryDropboxStatus(const QString &path, int timeoutMs) override;
    bool shellOpen(const QString &pathOrUrl) override;
    bool shellExplore(const QString &folder) override;
    bool startProgram(const QString &executable) override
    {
        started.append(executable);
        return true;
    }
    bool moveToTrash(const QString &path) override;
    QStringList removableDriveRoots() const override;
    bool isRemovableDrive(const QString &root) const override;
    bool isDriveAvailable(const QString &root) const override;
    qint64 freeBytes(const QString &path) const override;
    QString fileVersion(const QString &executable) const override { return fileVersions.value(executable); }
    bool checksSignatures() const override { return signaturesChecked; }
    SignatureInfo fileSignature(const QString &path) const override;
    bool hasRegistry() const override { return registryPresent; }
    QString computerName() const override { return computer; }
    QString userName() const override { return user; }
    QString osName() const override { return os; }
    qint64 totalMemory() const override { return memTotal; }
    qint64 availableMemory() const override { return memAvailable; }
    QString localeAbbreviation() const override { return locale; }
    QString tempFolder() const override { return temp; }

    static QString registryPath(RegistryRoot root, const QString &key, const QString &valueName);
};

} // namespace carrivane
