#pragma once

#include <QString>

namespace carrivane::paths {

// The separator folders are composed with on this platform.
QChar separator();

// Adds one native separator unless the text already ends with one ("\" or "/").
QString withTrailingSeparator(const QString &folder);
QString withoutTrailingSeparator(const QString &folder);

// Folder + relative path. The relative part may be written with "\" as on Windows
// ("Admin\WorshipLists\"); it is turned into native separators. Only for paths the
// program composes itself: names from a medium or a shared folder go through
// isBareFileName / isSafeRelativePath first.
QString join(const QString &folder, const QString &relative);

// A configured folder that is empty or only a separator counts as not configured.
bool isConfiguredFolder(const QString &folder);

// A plain file name: not empty, not made of dots and blanks only ("..", "..."), no
// separator, no drive letter.
bool isBareFileName(const QString &name);
// A path below some folder: relative, no part made of dots and blanks only (".."), no
// root, no drive letter. Either separator may be used ("Images\Scenery\a.jpg").
bool isSafeRelativePath(const QString &relative);

// Whether Windows can store the name: not empty, none of \ / : * ? " < > | and no
// control characters.
bool isWindowsFileName(const QString &name);

// The path as Windows writes it ("\" between parts), as documents and the transfer INI
// carry it to the projection PC whatever system wrote them.
QString windowsForm(QString path);

// The last part of a path written with either separator.
QString fileNameOf(const QString &path);
// Everything before the last separator, with that separator; empty when there is none.
QString folderPartOf(const QString &path);

// Resolves a path on a case-sensitive file system as Windows would find it: component
// by component, an exact match wins, else the first entry matching without regard to
// case; from the first missing component on, the given case is kept. Identity on
// Windows. A trailing separator is kept.
QString resolve(const QString &path);

// Compares two names as Windows does (without regard to case).
bool sameName(const QString &a, const QString &b);

} // namespace carrivane::paths
