/*
 * Declares the Windows implementation of the Platform interface, which the rest of the program can
 * use without seeing Win32 types. Apart from two strings fixed at construction it holds no state,
 * so its answers are fetched from the system at each call.
 */
#pragma once

#include "platform/Platform.h"

namespace carrivane {

// The port on Windows: a thin adapter from Qt types to the Win32 services.
class WindowsPlatform final : public Platform {
public:
    // The folder of the executable (either separator, with or without a trailing one).
    explicit WindowsPlatform(const QString &programFolder);

    QString programFolder() const override;
    QString programBaseName() const override;
    QString programVersion() const override;
    bool isExeRunning(const QString &imageName) const override;
    // nullopt means missing or not text; an empty text is a real value.
    std::optional<QString> readRegistryString(RegistryRoot root, const QString &key,
                                              const QString &valueName) const override;
    QString fixedPlace(const QString &windowsPath) const override;
    QString dropboxHostDbPath() const override;
    QStringList dropboxInfoJsonPaths() const override;
    DropboxQueryResult queryDropboxStatus(const QString &path, int timeoutMs) override;
    bool shellOpen(const QString &pathOrUrl) override;
    bool shellExplore(const QString &folder) override;
    bool startProgram(const QString &executable) override;
    // On Windows the result always holds a value: true for a finished copy, false for one that was
    // refused, failed or cancelled.
    std::optional<bool> shellCopyDir(const QString &source, const QString &targetFolder) override;
    bool moveToTrash(const QString &path) override;
    QStringList removableDriveRoots() const override;
    // Despite the parameter's name, this and isDriveAvailable take any path on the drive.
    bool isRemovableDrive(const QString &root) const override;
    bool isDriveAvailable(const QString &root) const override;
    qint64 freeBytes(const QString &path) const override;
    QString fileVersion(const QString &executable) const override;
    bool checksSignatures() const override { return true; }
    SignatureInfo fileSignature(const QString &path) const override;
    QString computerName() const override;
    QString userName() const override;
    QString osName() const override;
    qint64 totalMemory() const override;
    qint64 availableMemory() const override;
    QString localeAbbreviation() const override;
    QString tempFolder() const override;

private:
    // Stored with native separators and a trailing one, so a file name can be appended directly.
    QString m_programFolder;
    // Never empty: the constructor puts in a fixed name when the executable's is unknown.
    QString m_baseName;
};

} // namespace carrivane
