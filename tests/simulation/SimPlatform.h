#pragma once

#include "platform/Platform.h"

#include <functional>

namespace carrivane::sim {

// One PC of the simulated world as the program sees it. Files are real; what lies outside
// them (the drives plugged in, the Dropbox client's answers, processes) comes from the world.
class SimPlatform final : public Platform {
public:
    QString programFolderPath; // with trailing separator
    QString trashFolder;       // this PC's recycle bin, on the volume of everything but sticks
    QString tempPath;
    QString computer;
    QString user;
    bool dropboxClient = false;
    std::function<QStringList()> plugged; // roots of the sticks in this PC
    std::function<DropboxQueryResult(const QString &path)> dropboxStatus;
    std::function<qint64(const QString &path)> free;
    QStringList opened;

    QString programFolder() const override { return programFolderPath; }
    QString programBaseName() const override { return QStringLiteral("Carrivane"); }
    QString programVersion() const override { return QStringLiteral("3.1.0.27"); }
    bool isExeRunning(const QString &imageName) const override;
    std::optional<QString> readRegistryString(RegistryRoot, const QString &, const QString &) const override
    {
        return std::nullopt;
    }
    QString fixedPlace(const QString &windowsPath) const override { return programFolderPath + windowsPath.mid(3); }
    QString dropboxHostDbPath() const override { return {}; }
    QStringList dropboxInfoJsonPaths() const override { return {}; }
    DropboxQueryResult queryDropboxStatus(const QString &path, int timeoutMs) override;
    bool shellOpen(const QString &pathOrUrl) override;
    bool shellExplore(const QString &) override { return true; }
    bool startProgram(const QString &) override { return true; }
    // As Windows: a stick has no recycle bin, the rest of the PC has one.
    bool moveToTrash(const QString &path) override;
    QStringList removableDriveRoots() const override { return plugged ? plugged() : QStringList(); }
    bool isRemovableDrive(const QString &root) const override;
    bool isDriveAvailable(const QString &root) const override;
    qint64 freeBytes(const QString &path) const override { return free ? free(path) : -1; }
    QString fileVersion(const QString &) const override { return {}; }
    QString computerName() const override { return computer; }
    QString userName() const override { return user; }
    QString osName() const override { return QStringLiteral("Simulated Windows"); }
    qint64 totalMemory() const override { return 8LL << 30; }
    qint64 availableMemory() const override { return 4LL << 30; }
    QString localeAbbreviation() const override { return QStringLiteral("NLD"); }
    QString tempFolder() const override { return tempPath; }

    int trashed = 0;
};

} // namespace carrivane::sim
