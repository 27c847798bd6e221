#pragma once

#include <QString>

namespace carrivane::documents {

// The FormatData strings the program writes. In each, entry 61 (the background picture)
// is directly followed by entry 62: the transfers find the picture name between "61=" and
// the "&gt;62=" of the file text.

// Of the built-in songlist and reading infoscreen templates.
QString songlistScreenFormatData();
QString readingScreenFormatData();
// Of the built-in worship list template's list header.
QString listHeaderFormatData();
// Of every Bible reading entry of a generated worship list.
QString bibleEntryFormatData();

} // namespace carrivane::documents
