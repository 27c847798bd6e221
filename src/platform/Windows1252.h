#pragma once

// Plain C++ (no Qt): the Windows build and its tests under Wine use it as well.

#include <string>
#include <string_view>

namespace carrivane::cp1252 {

// Every byte decodes to one UTF-16 unit; the five bytes the code page leaves unassigned
// map to the C1 control of the same value, as MultiByteToWideChar does.
std::u16string decode(std::string_view bytes);

// A character the code page lacks becomes its closest form exactly as Windows' own
// conversion writes it ("ř" -> "r", "Ω" -> "O", a dash -> "-"), so a name keeps its letters;
// what has no close form becomes "?".
std::string encode(std::u16string_view text);

} // namespace carrivane::cp1252
