// Code page 437, the PC's character set, as Unicode. Every cell byte reaches
// a terminal or a text dump through this table, so no byte (control bytes
// included) can ever reach the host as an escape sequence.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace planix {

// The code point the PC draws for each byte. 0x01..0x1F and 0x7F are the
// PC's pictures (smileys, arrows, ⌂), 0x00 is drawn as a blank and 0xFF as a
// no-break space. No entry is a C0 or C1 control character.
const std::array<char32_t, 256>& Cp437Table();

inline char32_t Cp437ToUnicode(uint8_t byte) {
  return Cp437Table()[byte];
}

// The byte that stands for a code point: the table read backwards, plus the
// raw C0 controls and DEL (typed text may hold them as themselves) and a few
// look-alikes that people type for the Greek letters (β for ß, μ for µ, Ω for
// Ω ...). nullopt when code page 437 has no such character.
std::optional<uint8_t> UnicodeToCp437(char32_t code_point);

// UTF-8 of one code point (U+0000..U+10FFFF; others become U+FFFD).
void AppendUtf8(std::string& out, char32_t code_point);
void AppendCp437AsUtf8(std::string& out, uint8_t byte);
std::string Cp437ToUtf8(std::string_view bytes);

// Decodes UTF-8 and maps it to code page 437. Malformed UTF-8 (overlong
// forms, surrogates, stray continuation bytes, truncated sequences) and code
// points outside the code page become `replacement`.
// Reads one UTF-8 code point at `pos`, advancing it; nullopt for malformed
// input (the offending bytes are skipped: one byte, or the truncated sequence).
std::optional<char32_t> NextUtf8CodePoint(std::string_view s, size_t& pos);
std::string Utf8ToCp437(std::string_view utf8, uint8_t replacement = '?');

}  // namespace planix
