#pragma once

#include "platform/Platform.h"

namespace carrivane {

// Where the Linux implementation looks; tests point these at fixture trees.
struct LinuxPlatformConfig {
    QString programFolder; // with trailing "/"
    QString programBaseName = QStringLiteral("Carrivane");
    QString homeFolder; // $HOME
    QString procRoot = QStringLiteral("/proc");
    QString mountInfoPath = QStringLiteral("/proc/self/mountinfo");
    QString sysRoot = QStringLiteral("/sys");
    // Folders separated by ":" that stand for removable drives (CARRIVANE_REMOVABLE_DRIVES);
    // when set it replaces the detection.
    QString removableOverride;
    bool hasRemovableOverride = false;

    // The settings of the running process: program folder of the executable, $HOME, and
    // the environment override.
    static LinuxPlatformConfig fromEnvironment(const QString &programFolder);
};

class LinuxPlatform final : public Platform {
public:
    explicit LinuxPlatform(LinuxPlatformConfig config);

    QString programFolder() const override;
    QString programBaseName() const override;
    QString programVersion() const override;
    bool isExeRunning(const QString &imageName) const override;
    std::optional<QString> readRegistryString(RegistryRoot root, const QString &key,
                                              const QString &valueName) const override;
    // No registry and no code signatures here.
    bool hasRegistry() const override { return false; }
    QString fixedPlace(const QString &windowsPath) const override;
    QString dropboxHostDbPath() const override;
    QStringList dropboxInfoJsonPaths() const override;
    DropboxQueryResult queryDropboxStatus(const QString &path, int timeoutMs) override;
    bool shellOpen(const QString &pathOrUrl) override;
    bool shellExplore(const QString &folder) override;
    bool startProgram(const QString &executable) override;
    bool moveToTrash(const QString &path) override;
    QStringList removableDriveRoots() const override;
    bool isRemovableDrive(const QString &root) const override;
    bool isDriveAvailable(const QString &root) const override;
    qint64 freeBytes(const QString &path) const override;
    QString fileVersion(const QString &executable) const override;
    QString computerName() const override;
    QString userName() const override;
    QString osName() const override;
    qint64 totalMemory() const override;
    qint64 availableMemory() const override;
    QString localeAbbreviation() const override;
    QString tempFolder() const override;

    const LinuxPlatformConfig &config() const { return m_config; }

private:
    QStringList overrideRoots() const;
    qint64 meminfoValue(const char *key) const;

    LinuxPlatformConfig m_config;
};

// Reads "%d.%d.%d.%d" from the VS_FIXEDFILEINFO block of a Windows executable's bytes;
// empty when there is none.
QString versionFromPeBytes(const QByteArray &bytes);

} // namespace carrivane
