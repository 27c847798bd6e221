#pragma once

#include <QString>

namespace carrivane {

class Platform;
class MessageService;

// Deletes a folder with everything in it into the recycle bin / trash, without asking.
// True on success; false for a missing folder or any failure. Never throws.
[[nodiscard]] bool DelTree(Platform &platform, const QString &folder);

// Copies the folder `source` with everything in it into the folder `target` (so that
// target + the source's name holds the copy), asking through the message service before
// each existing file is replaced: Yes, Yes to all, No (keep it), Cancel (stop) --
// `replaceQuestion` in the interface language, "%1" the file name (English when empty).
// Entries go in name order; links are left out. Every file is copied whole or not at all.
// True when all went through and nothing was cancelled; false, copying nothing, when the
// source is a link or the target lies inside the source. Where the system has a copy of its
// own (the Windows shell), that copies and asks in its own words, unless the tree holds a link.
[[nodiscard]] bool CopyDir(Platform &platform, MessageService &messages, const QString &source, const QString &target,
                           const QString &replaceQuestion = {});

} // namespace carrivane
