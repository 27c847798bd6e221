#pragma once

#include <QString>

namespace carrivane {

class EventLog;
class Platform;

// What the installed-version text says when ScreenMonkey is not there.
inline constexpr const char *kScreenMonkeyNotInstalled = "Not installed.";

// The executable named by an "open" command line of the registry: the path in double
// quotes before "%1" (itself quoted or not), or an unquoted path up to its ".exe".
QString screenMonkeyExecutable(const QString &commandLine);

// "Version: a.b.c.d" of the installed ScreenMonkey, found through the three registry
// places of its "open" command; "Not installed." when none names an existing file.
// An executable without a version block gives "Version: " alone (installed, version
// unknown).
QString installedScreenMonkeyVersion(const Platform &platform);

// Whether ScreenMonkey must be installed or upgraded: the installed text is empty or
// "Not installed.", or the required version sorts after the installed one at the first
// dot-separated part where they differ. Parts compare as texts (so "10" sorts before
// "9"); a missing part counts as empty. An installed version that is not known asks for
// nothing.
bool screenMonkeyNeedsUpdate(const QString &installedText, const QString &requiredVersion);

// The download address `SMLink` of the shared defaults file, opened in the browser. Only
// a web address is opened: the file is shared, and the shell would run a program named
// there. False when nothing was opened.
bool openScreenMonkeyDownload(Platform &platform, const QString &sharedDefaultsPath, EventLog &log);

} // namespace carrivane
