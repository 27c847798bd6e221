/*
 * Runs the Win32 helpers against the real system and checks their answers: processes, registry,
 * folder trees, version and signature data, drives, path forms and the starting of programs. The
 * registry and shell cases write real keys under HKEY_LOCAL_MACHINE through their fixture's put,
 * so the run needs the right to do so, and TearDown deletes those keys. File cases build their
 * files in a WinTemp and read them back to see what happened. The shell cases take the opener.log
 * that opener.exe leaves in its own folder as the sign that a program was started. Both opener.exe
 * and versioned.exe have to lie beside the test program.
 */
#include "WinTemp.h"

#include "platform/windows/Win32Services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>

using namespace carrivane::win32;

namespace {
// Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so a bare name comes back
// whole.
std::wstring baseName(const std::wstring &path) { return path.substr(path.find_last_of(L"\\/") + 1); }

std::wstring upper(std::wstring s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](wchar_t c) { return wchar_t(std::towupper(c)); });
    return s;
}

// Registry keys the test writes, removed again afterwards.
class RegistryKeys : public ::testing::Test {
protected:
    // Also runs after a case stopped by a failed ASSERT. The results are ignored because a case
    // writes only some of these trees, and deleting a missing key just returns an error.
    void TearDown() override
    {
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Lumedra");
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Classes\\Screen Monkey Show");
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Classes\\ScreenMonkey.smx");
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Classes\\Applications\\ScreenMonkey.exe");
    }

    // A null name writes the key's default value. The ASSERTs need a void function and leave only
    // put, not the case that called it.
    static void put(HKEY hive, const std::wstring &key, const wchar_t *name, const std::wstring &value,
                    DWORD type = REG_SZ)
    {
        HKEY k = nullptr;
        ASSERT_EQ(RegCreateKeyExW(hive, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr), ERROR_SUCCESS);
        // The size is in bytes and takes in the closing zero: C:\LumedraData has 14 characters, so
        // 15 * 2 = 30 bytes.
        ASSERT_EQ(RegSetValueExW(k, name, 0, type, reinterpret_cast<const BYTE *>(value.c_str()),
                                 DWORD((value.size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
        RegCloseKey(k);
    }
};
} // namespace

TEST(ProcessLookup, FindsTheRunningTestWithoutRegardToCase)
{
    const std::wstring self = baseName(programPath());
    ASSERT_FALSE(self.empty());
    EXPECT_TRUE(isProcessRunning(self));
    EXPECT_TRUE(isProcessRunning(upper(self)));
    EXPECT_FALSE(isProcessRunning(L"no-such-program-carrivane.exe"));
    EXPECT_FALSE(isProcessRunning(self.substr(0, self.size() - 4))); // the image name has its extension
}

TEST_F(RegistryKeys, PresentationProgramRootAndMissingKeys)
{
    put(HKEY_CURRENT_USER, L"Software\\Lumedra\\config", L"root_directory", L"C:\\LumedraData");
    EXPECT_EQ(readRegistryString(Hive::CurrentUser, L"Software\\Lumedra\\config", L"root_directory"),
              std::wstring(L"C:\\LumedraData"));
    // Windows compares key and value names without regard to case, and the reader has to keep it
    // that way.
    EXPECT_EQ(readRegistryString(Hive::CurrentUser, L"software\\LUMEDRA\\Config", L"ROOT_DIRECTORY"),
              std::wstring(L"C:\\LumedraData"));
    // The same key exists under the current user, so a value here would mean that the reader falls
    // back from one hive to the other.
    EXPECT_EQ(readRegistryString(Hive::LocalMachine, L"Software\\Lumedra\\config", L"root_directory"), std::nullopt);
    EXPECT_EQ(readRegistryString(Hive::CurrentUser, L"Software\\Lumedra\\config", L"other"), std::nullopt);
    EXPECT_EQ(readRegistryString(Hive::CurrentUser, L"Software\\Lumedra\\gone", L"root_directory"), std::nullopt);
    // A key without a default value, and a number where text is expected.
    EXPECT_EQ(readRegistryString(Hive::CurrentUser, L"Software\\Lumedra\\config", L""), std::nullopt);
    HKEY k = nullptr;
    // Opens the key instead of creating it, since put has already made it above.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Lumedra\\config", 0, KEY_WRITE, &k), ERROR_SUCCESS);
    const DWORD number = 5;
    RegSetValueExW(k, L"count", 0, REG_DWORD, reinterpret_cast<const BYTE *>(&number), sizeof(number));
    RegCloseKey(k);
    // The value exists, but as REG_DWORD: it has to count as absent, not come back as "5" or as
    // raw bytes read as text.
    EXPECT_EQ(readRegistryString(Hive::CurrentUser, L"Software\\Lumedra\\config", L"count"), std::nullopt);
}

TEST_F(RegistryKeys, ScreenMonkeyCommandLinesAsDefaultValues)
{
    // The three places ScreenMonkey's installers register it, each with its own form.
    const struct {
        // Listed with a leading backslash, a form readRegistryString has to accept; put gets the
        // key without it.
        const wchar_t *key;
        const wchar_t *command;
    } places[] = {
        {L"\\SOFTWARE\\Classes\\Screen Monkey Show\\shell\\open\\command",
         L"\"C:\\Program Files (x86)\\ScreenMonkey\\ScreenMonkey.exe\" %1"},
        {L"\\SOFTWARE\\Classes\\ScreenMonkey.smx\\shell\\openSMX\\command",
         L"\"C:\\Program Files\\ScreenMonkey\\ScreenMonkey.exe\" \"%1\""},
        {L"\\SOFTWARE\\Classes\\Applications\\ScreenMonkey.exe\\shell\\open\\command",
         L"\"D:\\Apps\\Screen Monkey\\ScreenMonkey.exe\" \"%1\""},
    };
    for (const auto &p : places) {
        // The distance from the start of the array, plus one, numbers the places from 1 in a
        // failure message.
        SCOPED_TRACE(::testing::Message() << "place " << (&p - places + 1));
        // Must be empty before put, so that the value read next is known to be the one written
        // here. A PC where ScreenMonkey is registered under this key fails at this line.
        EXPECT_EQ(readRegistryString(Hive::LocalMachine, p.key, L""), std::nullopt);
        put(HKEY_LOCAL_MACHINE, std::wstring(p.key).substr(1), nullptr, p.command);
        EXPECT_EQ(readRegistryString(Hive::LocalMachine, p.key, L""), std::wstring(p.command));
        EXPECT_EQ(readRegistryString(Hive::CurrentUser, p.key, L""), std::nullopt);
    }
    // Expandable text reads as written.
    put(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Classes\\ScreenMonkey.smx\\shell\\openSMX\\command", nullptr,
        L"\"%ProgramFiles%\\ScreenMonkey\\ScreenMonkey.exe\" \"%1\"", REG_EXPAND_SZ);
    EXPECT_EQ(readRegistryString(Hive::LocalMachine, L"\\SOFTWARE\\Classes\\ScreenMonkey.smx\\shell\\openSMX\\command",
                                 L""),
              std::wstring(L"\"%ProgramFiles%\\ScreenMonkey\\ScreenMonkey.exe\" \"%1\""));
}

TEST(ShellFolders, DelTreeRemovesATreeAndFailsOnAMissingOne)
{
    WinTemp t;
    t.write(L"set\\Carrivane\\list.ldw", "list");
    t.write(L"set\\Carrivane\\backup\\deep\\song.xml", "song");
    t.write(L"keep.txt", "keep");
    // Zero means success; any other result is a failure.
    EXPECT_EQ(delTree(t.path(L"set")), 0);
    EXPECT_FALSE(WinTemp::exists(t.path(L"set")));
    EXPECT_EQ(WinTemp::read(t.path(L"keep.txt")), "keep");

    // The same path as above, now gone: a second delete reports failure instead of passing as
    // already done.
    EXPECT_NE(delTree(t.path(L"set")), 0);
    EXPECT_NE(delTree(t.path(L"never\\there")), 0);
    EXPECT_EQ(WinTemp::read(t.path(L"keep.txt")), "keep");
}

TEST(ShellFolders, DelTreeRefusesAPathItWouldHaveToCut)
{
    // Cut to 255 characters the path would name a parent folder: nothing may be deleted.
    WinTemp t;
    std::wstring relative = L"parent";
    t.write(relative + L"\\sibling.txt", "sibling");
    // A pass adds 27 characters, a separator and 26 letters, so the path ends at 300 or more, well
    // past the 255 at which it could be cut.
    while ((t.path(relative)).size() < 300)
        relative += L"\\abcdefghijklmnopqrstuvwxyz";
    t.write(relative + L"\\file.txt", "deep");
    EXPECT_NE(delTree(t.path(relative)), 0);
    // A path cut at a folder boundary would delete one of the folders above this file, and the
    // file with it.
    EXPECT_EQ(WinTemp::read(t.path(relative + L"\\file.txt")), "deep");
    EXPECT_EQ(WinTemp::read(t.path(L"parent\\sibling.txt")), "sibling");
    // An empty path must not be taken for the current folder.
    EXPECT_NE(delTree(L""), 0);
}

TEST(ShellFolders, CopyDirCopiesEveryFileOfTheTree)
{
    WinTemp t;
    t.write(L"member\\Carrivane\\list.ldw", "list");
    t.write(L"member\\Carrivane\\backup\\song.xml", "song");
    // The target has to exist first: copyDir puts the source folder itself into it, giving
    // own\Carrivane\list.ldw and not own\list.ldw.
    CreateDirectoryW(t.path(L"own").c_str(), nullptr);
    EXPECT_EQ(copyDir(t.path(L"member\\Carrivane"), t.path(L"own")), 0);
    EXPECT_EQ(WinTemp::read(t.path(L"own\\Carrivane\\list.ldw")), "list");
    EXPECT_EQ(WinTemp::read(t.path(L"own\\Carrivane\\backup\\song.xml")), "song");
    // The source is still there, so this is a copy and not a move.
    EXPECT_EQ(WinTemp::read(t.path(L"member\\Carrivane\\list.ldw")), "list");
    EXPECT_NE(copyDir(t.path(L"nobody\\Carrivane"), t.path(L"own")), 0);
}

TEST(FileVersion, FromTheVersionResource)
{
    const std::wstring self = programPath();
    // The + 1 keeps the trailing backslash, so file names can be appended directly.
    const std::wstring folder = self.substr(0, self.find_last_of(L'\\') + 1);
    EXPECT_EQ(fileVersion(folder + L"versioned.exe"), L"3.1.4.1592");
    EXPECT_EQ(fileVersion(self), L""); // built without one
    // A missing file gives the same empty text as a file without a version, so a caller cannot
    // tell the two apart.
    EXPECT_EQ(fileVersion(folder + L"missing.exe"), L"");
}

// An installer from the shared folder is offered with its signer; without a signature it
// must never pass as signed.
TEST(FileSignature, UnsignedFilesAreNamedSo)
{
    const std::wstring self = programPath();
    const std::wstring folder = self.substr(0, self.find_last_of(L'\\') + 1);
    const Signature program = fileSignature(folder + L"versioned.exe");
    EXPECT_EQ(program.state, SignatureState::Unsigned) << std::hex << program.status;
    EXPECT_EQ(program.signer, L"");

    WinTemp t;
    // Named like a program but holding plain text: the name alone must not lead to another state
    // than Unsigned.
    const Signature text = fileSignature(t.write(L"CarrivaneInstall.exe", "not a program"));
    EXPECT_EQ(text.state, SignatureState::Unsigned) << std::hex << text.status;

    // Leaves open which state a missing file gets, as long as it is not Signed.
    EXPECT_NE(fileSignature(t.path(L"missing.exe")).state, SignatureState::Signed);
}

TEST(Drives, RemovableDrivesMediaAndFreeSpace)
{
    // On a PC without removable drives the list is empty and the loop checks nothing.
    for (const std::wstring &root : removableDriveRoots()) {
        EXPECT_TRUE(isRemovableDrive(root));
        EXPECT_EQ(root.back(), L'\\');
    }
    const std::wstring temp = tempFolder();
    const std::wstring drive = temp.substr(0, 3);
    EXPECT_FALSE(isRemovableDrive(drive));
    EXPECT_TRUE(isMediaPresent(drive));
    EXPECT_GT(freeBytes(temp), 0);
    // A drive letter nothing is mapped to.
    wchar_t letter = 0;
    const DWORD used = GetLogicalDrives();
    // Searches from Z (25) down to D (3), leaving out A to C, and stops at the first clear bit.
    // With Z in use and Y free, i is 24 and 'A' + 24 gives Y.
    for (int i = 25; i >= 3 && !letter; --i)
        if (!(used & (1u << i)))
            letter = wchar_t(L'A' + i);
    // Stops here when D to Z are all in use, since the root built below would then start with a
    // null character.
    ASSERT_NE(letter, 0);
    const std::wstring none = std::wstring(1, letter) + L":\\";
    EXPECT_FALSE(isMediaPresent(none));
    EXPECT_FALSE(isRemovableDrive(none));
    // Failure is -1, which keeps it apart from a full drive with 0 bytes free.
    EXPECT_EQ(freeBytes(none), -1);
}

TEST(SystemFacts, NamesMemoryTemporaryFolderAndCodePage)
{
    const std::wstring computer = computerName();
    EXPECT_FALSE(computer.empty());
    // A NetBIOS computer name has at most 15 characters.
    EXPECT_LE(computer.size(), 15u);
    EXPECT_FALSE(userName().empty());
    // The placeholder text would pass the check for an empty name, so it is ruled out separately.
    EXPECT_NE(userName(), L"(Unknown)");
    EXPECT_FALSE(osName().empty());
    const Memory m = memory();
    EXPECT_GT(m.total, 0);
    EXPECT_GT(m.available, 0);
    EXPECT_LE(m.available, m.total);
    const std::wstring temp = tempFolder();
    EXPECT_EQ(temp.back(), L'\\');
    EXPECT_NE(GetFileAttributesW(temp.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    // Holds only where the system's ANSI code page is 1252; a PC set to another one fails here.
    EXPECT_EQ(ansiCodePage(), 1252u);
    EXPECT_EQ(localeAbbreviation().size(), 3u);
}

TEST(LongPaths, FormPastTheLimit)
{
    const std::wstring shortPath = L"C:\\LumedraData\\utils";
    EXPECT_EQ(longPath(shortPath), shortPath);
    // 8 + 300 = 308 characters, past the classic limit of 260.
    const std::wstring deep = L"C:\\data\\" + std::wstring(300, L'a');
    EXPECT_EQ(longPath(deep), L"\\\\?\\" + deep);
    // A path that already has the prefix comes back unchanged, so applying longPath twice does no
    // harm.
    EXPECT_EQ(longPath(L"\\\\?\\" + deep), L"\\\\?\\" + deep);
    EXPECT_EQ(longPath(L"C:/data/" + std::wstring(300, L'a')), L"\\\\?\\" + deep);
    const std::wstring unc = L"\\\\server\\share\\" + std::wstring(300, L'b');
    EXPECT_EQ(longPath(unc), L"\\\\?\\UNC\\server\\share\\" + std::wstring(300, L'b'));
    const std::wstring relative = L"data\\" + std::wstring(300, L'c');
    // The prefix works only with full paths, so a relative one stays as it is, however long.
    EXPECT_EQ(longPath(relative), relative);
}

TEST(LongPaths, FilesPastTheLimitAreWrittenAndRead)
{
    WinTemp t;
    std::wstring relative = L"Carrivane";
    while (t.path(relative).size() < 320)
        relative += L"\\Een map met een lange naam";
    const std::wstring file = t.write(relative + L"\\Psalm 23.mp3", "psalm");
    ASSERT_GT(file.size(), 260u);
    EXPECT_EQ(WinTemp::read(file), "psalm");
    EXPECT_GT(freeBytes(file), 0);
    // A folder still to be made gets an answer too, unlike a drive that is not there, which gives
    // -1.
    EXPECT_GT(freeBytes(t.path(relative + L"\\not yet made")), 0);
}

TEST(ProgramTypes, ByTheNameWindowsReads)
{
    // Windows drops trailing dots and blanks, so "setup.exe . ." still names setup.exe, and the
    // part after a colon names a stream that can hold a program. Only the last extension of the
    // last path part counts: Kerst.exe.pdf is a document, and the dot in the folder Stick.exe does
    // not matter.
    const struct {
        const wchar_t *name;
        bool program;
    } cases[] = {{L"C:\\Stick\\setup.exe", true},
                 {L"C:\\Stick\\RUN.BAT", true},
                 {L"C:\\Stick\\run.cmd", true},
                 {L"C:\\Stick\\tool.com", true},
                 {L"C:\\Stick\\Kerst.scr", true},
                 {L"C:\\Stick\\Liturgie.lnk", true},
                 {L"C:\\Stick\\install.msi", true},
                 {L"C:\\Stick\\macro.vbs", true},
                 {L"C:\\Stick\\setup.exe.", true},
                 {L"C:\\Stick\\setup.exe . .", true},
                 {L"C:\\Stick\\rooster.txt:run.exe", true},
                 {L"C:/Stick/setup.Exe", true},
                 {L"C:\\Stick\\Sermon.pptx", false},
                 {L"C:\\Stick\\Kerst.exe.pdf", false},
                 {L"C:\\Stick\\rooster", false},
                 {L"C:\\Stick.exe\\rooster.txt", false}};
    for (const auto &c : cases)
        EXPECT_EQ(isProgramType(c.name), c.program) << std::string(c.name, c.name + std::wcslen(c.name));
}

namespace {
// Keeps the trailing backslash; a path without a backslash gives an empty text.
std::wstring folderOf(const std::wstring &path) { return path.substr(0, path.find_last_of(L'\\') + 1); }

std::wstring readWide(const std::wstring &path)
{
    const std::string bytes = WinTemp::read(path);
    // Passed on as wide text, because the marker's 9 bytes would otherwise be read as 4
    // meaningless wide characters.
    if (bytes == "<missing>")
        return L"<missing>";
    return std::wstring(reinterpret_cast<const wchar_t *>(bytes.data()), bytes.size() / sizeof(wchar_t));
}

// Waits for what the started opener notes, at most five seconds.
std::wstring waitForLog(const std::wstring &log)
{
    // 50 rounds of 100 ms make the five seconds. If the log does not come, readWide returns
    // "<missing>", which the caller's check then prints.
    for (int i = 0; i < 50 && !WinTemp::exists(log); ++i)
        Sleep(100);
    // The file exists before its text is complete, so the opener gets a moment to finish writing.
    Sleep(200);
    return readWide(log);
}

// A document type of the test's own, opened by the opener program. Registered for the
// machine, as the registry tests above write: Wine's HKEY_CLASSES_ROOT does not take in the
// user's own classes (HKCU\Software\Classes), which Windows does.
class ShellOpen : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_opener = folderOf(programPath()) + L"opener.exe";
        // A log left by an earlier case would end waitForLog at once and pass for a new start.
        DeleteFileW((folderOf(m_opener) + L"opener.log").c_str());
        // The extension names the document type, and that type's open command names the program.
        // The command puts quotes around both paths because they may contain blanks.
        put(L"Software\\Classes\\.cvdoc", L"CarrivaneTest.Document");
        put(L"Software\\Classes\\CarrivaneTest.Document\\shell\\open\\command", L"\"" + m_opener + L"\" \"%1\"");
    }
    void TearDown() override
    {
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"Software\\Classes\\.cvdoc");
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"Software\\Classes\\CarrivaneTest.Document");
    }
    // A null value name sets the key's default value, where the shell looks up both the type and
    // the command.
    static void put(const std::wstring &key, const std::wstring &value)
    {
        HKEY k = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(k, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE *>(value.c_str()),
                       DWORD((value.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(k);
    }
    std::wstring m_opener;
};

bool copyOpener(const std::wstring &opener, const std::wstring &to)
{
    // Makes one folder level; when the folder is already there the call fails, which does not
    // matter.
    CreateDirectoryW(folderOf(to).c_str(), nullptr);
    return CopyFileW(opener.c_str(), to.c_str(), FALSE) != FALSE;
}
} // namespace

TEST_F(ShellOpen, DocumentsGoToTheirProgram)
{
    WinTemp t;
    const std::wstring doc = t.write(L"Liturgie kerst.cvdoc", "doc");
    EXPECT_EQ(shellOpen(doc), OpenOutcome::Opened);
    const std::wstring log = waitForLog(folderOf(m_opener) + L"opener.log");
    EXPECT_NE(log.find(doc), std::wstring::npos) << std::string(log.begin(), log.end());
}

TEST_F(ShellOpen, ProgramsAndUnknownNamesAreNeverRun)
{
    WinTemp t;
    for (const wchar_t *name : {L"setup.exe", L"run.bat", L"run.cmd", L"tool.com", L"Kerst.scr"}) {
        const std::wstring program = t.path(name);
        // These are copies of the opener, so one that gets started could give itself away by its
        // log.
        ASSERT_TRUE(copyOpener(m_opener, program));
        EXPECT_EQ(shellOpen(program), OpenOutcome::RefusedProgram);
    }
    // Windows reads "setup.exe." as setup.exe.
    EXPECT_EQ(shellOpen(t.path(L"setup.exe.")), OpenOutcome::RefusedProgram);
    // A name the shell would have to search for could find a program.
    EXPECT_EQ(shellOpen(t.path(L"setup")), OpenOutcome::RefusedMissing);
    // opener.exe lies beside the test program, where a search for the bare name could find it.
    EXPECT_EQ(shellOpen(L"opener"), OpenOutcome::RefusedMissing);
    EXPECT_EQ(shellOpen(L"file:///" + t.path(L"setup.exe")), OpenOutcome::RefusedAddress);
    // A missing log proves something only after a wrongly started program has had time to write
    // it.
    Sleep(500);
    EXPECT_FALSE(WinTemp::exists(t.path(L"opener.log")));
    EXPECT_FALSE(WinTemp::exists(folderOf(m_opener) + L"opener.log"));
}

TEST_F(ShellOpen, StartProgramRunsItInItsFolder)
{
    WinTemp t;
    const std::wstring program = t.path(L"Lumidra\\Lumidra.exe");
    ASSERT_TRUE(copyOpener(m_opener, program));
    EXPECT_TRUE(startProgram(program));
    const std::wstring log = waitForLog(t.path(L"Lumidra\\opener.log"));
    EXPECT_NE(log.find(L"Lumidra.exe"), std::wstring::npos) << std::string(log.begin(), log.end());
    // The line break ties the match to the start of a line, where the log has the working folder.
    // Without it the program's own path, which begins with the same text, would match too.
    EXPECT_NE(log.find(L"\n" + t.path(L"Lumidra")), std::wstring::npos) << std::string(log.begin(), log.end());
    EXPECT_FALSE(startProgram(t.path(L"Lumidra\\Missing.exe")));
    // The folder exists, but it is not a program.
    EXPECT_FALSE(startProgram(t.path(L"Lumidra")));
}
