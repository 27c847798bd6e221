#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace carrivane {

enum class RegistryRoot { CurrentUser, LocalMachine };

// Answer of the Dropbox client about one path, before it is turned into a status index.
// `ok` false means the call itself failed (no answer in time, an error reply): the
// caller decides how to report that; `errorText` says why in words for the log.
struct DropboxQueryResult {
    bool ok = false;
    int statusIndex = 0; // 0..5, see dropbox/DropboxStatus.h
    QString errorText;
};

// The code signature of a file as the system judges it.
struct SignatureInfo {
    enum class State {
        NotSupported, // this system has no code signatures
        Unsigned,
        Signed,  // valid and trusted
        Invalid, // present but broken, distrusted, or from an untrusted root
    };
    State state = State::NotSupported;
    QString signer; // the signing certificate's name, when there is one
};

// Everything the program asks of the operating system or of the programs beside it.
// Paths are native, folders carry one trailing separator where the callers say so.
class Platform {
public:
    virtual ~Platform() = default;

    // The folder of the executable, with a trailing separator; the INI and log live here.
    virtual QString programFolder() const = 0;
    // The executable's name without extension ("Carrivane"); INI and log take it.
    virtual QString programBaseName() const = 0;
    // "%d.%d.%d.%d" of the running program.
    virtual QString programVersion() const = 0;

    // Whether a process with this image name runs; names compared without regard to case.
    virtual bool isExeRunning(const QString &imageName) const = 0;

    // Registry text value, read only; nullopt when the key or value is missing.
    virtual std::optional<QString> readRegistryString(RegistryRoot root, const QString &key,
                                                      const QString &valueName) const = 0;

    // A fixed Windows place such as "C:\LumedraData\utils" mapped onto this machine
    // (on Linux below $HOME, resolved without regard to case).
    virtual QString fixedPlace(const QString &windowsPath) const = 0;

    // Where the Dropbox client keeps host.db and info.json (candidates in order).
    virtual QString dropboxHostDbPath() const = 0;
    virtual QStringList dropboxInfoJsonPaths() const = 0;

    // Sync status of a path, asked of the running Dropbox client (at most timeoutMs).
    virtual DropboxQueryResult queryDropboxStatus(const QString &path, int timeoutMs = 1000) = 0;

    // The shell's "open" verb for a document, folder or web address: it goes to the
    // application the desktop associates with it. A program is never run this way (on
    // Windows it is refused and logged). "explore" shows a folder in the file manager.
    virtual bool shellOpen(const QString &pathOrUrl) = 0;
    virtual bool shellExplore(const QString &folder) = 0;
    // Runs a program itself, where running it is the job (the presentation program).
    virtual bool startProgram(const QString &executable) = 0;

    // Copies the folder `source` with everything in it into the folder `targetFolder`
    // through the system's own file operation, which asks before it replaces a file;
    // nullopt where the system has none and the program walks the tree itself.
    virtual std::optional<bool> shellCopyDir(const QString &source, const QString &targetFolder)
    {
        Q_UNUSED(source);
        Q_UNUSED(targetFolder);
        return std::nullopt;
    }

    // Delete a file or folder tree into the recycle bin / trash, without questions.
    // On a removable drive, and where the volume has no usable trash, it is deleted for
    // good (Windows has no recycle bin on removable drives). False when missing or when
    // it could not be removed.
    [[nodiscard]] virtual bool moveToTrash(const QString &path) = 0;

    // Roots (with trailing separator) of removable drives that carry a medium.
    virtual QStringList removableDriveRoots() const = 0;
    // Whether the drive of the path (a root or anything below it) is removable.
    virtual bool isRemovableDrive(const QString &root) const = 0;
    virtual bool isDriveAvailable(const QString &root) const = 0;
    // Free bytes available to the user on the volume of the path, asked of the path
    // itself; -1 when unknown.
    virtual qint64 freeBytes(const QString &path) const = 0;

    // "%d.%d.%d.%d" of another executable's version block, empty when it has none.
    virtual QString fileVersion(const QString &executable) const = 0;

    // Whether programs carry signatures here that fileSignature can check; where they do
    // not, a program from a shared folder is never started, only its folder shown.
    virtual bool checksSignatures() const { return false; }
    virtual SignatureInfo fileSignature(const QString &path) const
    {
        Q_UNUSED(path);
        return {};
    }
    // Whether there is a registry to read (where there is none, every key is missing and
    // programs known only by their registration, such as ScreenMonkey, cannot exist).
    virtual bool hasRegistry() const { return true; }

    virtual QString computerName() const = 0;
    virtual QString userName() const = 0;
    virtual QString osName() const = 0;
    virtual qint64 totalMemory() const = 0;
    virtual qint64 availableMemory() const = 0;
    // The user's abbreviated language name as the system gives it ("ENU", "NLD", ...).
    virtual QString localeAbbreviation() const = 0;
    // The temporary folder, with a trailing separator.
    virtual QString tempFolder() const = 0;

    // Where the platform notes what it refused to do: the program's log.
    void setLogSink(std::function<void(const QString &)> sink) { m_logSink = std::move(sink); }

protected:
    void logLine(const QString &line) const
    {
        if (m_logSink)
            m_logSink(line);
    }

private:
    std::function<void(const QString &)> m_logSink;
};

} // namespace carrivane
