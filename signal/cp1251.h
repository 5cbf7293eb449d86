#pragma once
// Conversion between UTF-8 (every text in memory) and Windows-1251 (every text in a file).

#include <cstddef>
#include <string>
#include <string_view>

namespace signalfile {

/// UTF-8 to Windows-1251. A character the code page lacks, or a malformed UTF-8 sequence,
/// becomes "?", so the result has exactly one byte per character of the input.
std::string ToCp1251(std::string_view utf8);

/// Windows-1251 to UTF-8. Every byte maps to one character (0x98, unassigned, to U+0098),
/// so FromCp1251 followed by ToCp1251 gives back the same bytes.
std::string FromCp1251(std::string_view bytes);

/// Number of characters (code points) in a UTF-8 text: its length in Windows-1251 bytes.
std::size_t CharCount(std::string_view utf8);

/// The first `count` characters of a UTF-8 text (all of it when it is shorter).
std::string_view LeftChars(std::string_view utf8, std::size_t count);

}  // namespace signalfile
