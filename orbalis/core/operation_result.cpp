/*
 * Turns a failed operation's result into a message box and prepares file paths for the text of
 * such messages. Upper-casing decodes one- and two-byte UTF-8 sequences into code points, maps
 * them by range arithmetic and encodes them again, so it needs no locale. On Windows a quoted path
 * goes through this mapping; elsewhere it is copied.
 */
#include "orbalis/core/operation_result.h"

#include <cstdint>

namespace orbalis {

void ShowRefusal(Dialogs& dialogs, const OperationResult& result) {
  if (result.ok || result.message.empty()) return;
  dialogs.ShowMessage(kErrorCaption, result.message, MessageIcon::Error, result.buttons);
}

namespace {

// The upper-case partner of a code point among the letters Windows-1251 holds.
char32_t UpperCodePoint(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 32;
  if (c >= 0x0430 && c <= 0x044F) return c - 0x20;  // а..я
  // Subtracting 0x50 takes ё, U+0451, to Ё, U+0401; the offset differs from that of а..я, so the
  // two ranges cannot be merged.
  if (c >= 0x0450 && c <= 0x045F) return c - 0x50;  // ѐ..џ, ё included
  if (c == 0x0491) return 0x0490;                   // ґ
  return c;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string UpperText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<std::uint8_t>(utf8[i]);
    // Only one- and two-byte letters change case here; longer sequences pass through whole.
    if (lead < 0x80) {
      AppendUtf8(out, UpperCodePoint(lead));
      ++i;
    } else if ((lead & 0xE0) == 0xC0 && i + 1 < utf8.size() &&
               (static_cast<std::uint8_t>(utf8[i + 1]) & 0xC0) == 0x80) {
      const char32_t c =
          (char32_t{lead & 0x1Fu} << 6) | (static_cast<std::uint8_t>(utf8[i + 1]) & 0x3Fu);
      AppendUtf8(out, UpperCodePoint(c));
      i += 2;
    } else {
      // A longer sequence, a stray continuation byte or a lead byte cut off at the end of the text
      // is copied one byte at a time, so such bytes come out unchanged.
      out += utf8[i];
      ++i;
    }
  }
  return out;
}

std::string FileNameInMessage(std::string_view path) {
#ifdef _WIN32
  return UpperText(path);
#else
  return std::string(path);
#endif
}

}  // namespace orbalis
