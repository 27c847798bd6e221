#pragma once

// The operating-system services of the Windows build, in plain Win32 and standard C++ (no
// Qt), so that they are cross-built and tested under Wine; WindowsPlatform adapts them to
// the program's Qt-typed port. Paths are wide strings with native separators.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace carrivane::win32 {

enum class Hive { CurrentUser, LocalMachine };

// Whether a process with this image name ("Dropbox.exe") runs; without regard to case.
bool isProcessRunning(const std::wstring &imageName);

// A text value of a key opened for reading only; an empty value name reads the key's
// default value. nullopt when the key or value is missing or not text.
std::optional<std::wstring> readRegistryString(Hive hive, const std::wstring &key, const std::wstring &valueName);

// Whether the shell would run this file rather than open it: a program, script, shortcut
// or any other type Windows counts as one, judged by the name as Windows reads it (without
// trailing dots and blanks). A name with a stream (":") counts as one too.
bool isProgramType(const std::wstring &path);

enum class OpenOutcome { Opened, Failed, RefusedProgram, RefusedMissing, RefusedAddress };
// The shell's "open" for an existing document or folder, or an http(s) address. It never
// starts a program: those, and names the shell would have to search for, are refused.
OpenOutcome shellOpen(const std::wstring &target);
// Runs an existing program, in its own folder; where running it is the job.
bool startProgram(const std::wstring &executable);
bool shellExplore(const std::wstring &folder);

// Deletes a folder or file into the recycle bin, without questions or progress window.
// Returns the shell's result code: 0 on success. A path the shell cannot take whole (too
// long) is refused rather than cut, since a cut path names another folder.
int delTree(const std::wstring &path);
// Copies a folder with everything in it into a target folder; the shell asks before it
// replaces a file. Returns the shell's result code: 0 on success.
int copyDir(const std::wstring &source, const std::wstring &targetFolder);

// Roots ("E:\") of the removable drives, whether or not a medium is in.
std::vector<std::wstring> removableDriveRoots();
// Both take the root of a volume only: for a folder on it Windows answers "no such drive".
bool isRemovableDrive(const std::wstring &root);
// Whether the drive holds a readable medium.
bool isMediaPresent(const std::wstring &root);
// The root of the volume a path lies on ("E:\" for "E:\Carrivane\", which need not exist
// yet); the root of its drive letter when the system cannot tell (an empty card reader).
std::wstring volumeRoot(const std::wstring &path);
// Bytes free to the user on the volume of the path; -1 when unknown.
std::int64_t freeBytes(const std::wstring &path);

// "%d.%d.%d.%d" of an executable's version resource; empty when it has none.
std::wstring fileVersion(const std::wstring &path);

// The Authenticode signature of a file as WinVerifyTrust judges it (no window, no network
// fetch for revocation lists).
enum class SignatureState { Unsigned, Signed, Invalid };
struct Signature {
    SignatureState state = SignatureState::Unsigned;
    std::wstring signer; // the signing certificate's display name, when there is one
    long status = 0;     // WinVerifyTrust's result, for the log
};
Signature fileSignature(const std::wstring &path);

// "(Unknown)" when the system does not say.
std::wstring computerName();
std::wstring userName();
std::wstring osName();
struct Memory {
    std::int64_t total = -1;
    std::int64_t available = -1;
};
Memory memory();
// With a trailing backslash.
std::wstring tempFolder();
// The ANSI code page of the system (1252 on the team's PCs).
unsigned ansiCodePage();
// The abbreviated language name of the user ("ENU", "NLD").
std::wstring localeAbbreviation();
// The running executable's full path.
std::wstring programPath();

// The form the file functions accept past 260 characters: "\\?\C:\..." or
// "\\?\UNC\server\share\..."; shorter paths, relative paths and paths already in that
// form are returned unchanged. Forward slashes become backslashes in the long form, where
// the system no longer converts them.
std::wstring longPath(const std::wstring &path);

} // namespace carrivane::win32
