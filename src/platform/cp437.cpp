/*
 * Converts between code page 437 bytes, Unicode code points and UTF-8. The forward direction is a
 * plain 256-entry table. The backward direction is a sorted array built from that table during
 * compilation, widened with control codes and look-alikes, and searched by halving. The string
 * conversions go one character at a time through these two, and input that cannot be decoded or
 * mapped becomes a replacement byte.
 */
#include "platform/cp437.h"

#include <algorithm>
#include <utility>

namespace planix {
namespace {

// clang-format off
constexpr std::array<char32_t, 256> kTable = {
    // 0x00..0x1F: the PC draws control bytes as pictures; 0x00 as a blank.
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
    // 0x20..0x7E: ASCII; 0x7F is the house.
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂',
    // 0x80..0xFF
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',
};
// clang-format on

using Entry = std::pair<char32_t, uint8_t>;

// Look-alikes that map to a byte besides its own table entry.
constexpr Entry kAliases[] = {
    {U'\u03B2', 0xE1},  // Greek beta for the sharp s, which the PC draws as a beta
    {U'\u03BC', 0xE6},  // Greek mu for the micro sign
    {U'\u2126', 0xEA},  // ohm sign
    {U'\u2205', 0xED},  // empty set, drawn like phi
    {U'\u03D5', 0xED},  // phi symbol
    {U'\u2208', 0xEE},  // element of, drawn like epsilon
    {U'\u2211', 0xE4},  // n-ary summation
};

// Bytes 0x01..0xFF by their pictures, the 32 raw C0 controls and DEL, the aliases.
constexpr size_t kReverseSize = 255 + 33 + std::size(kAliases);

// Fills exactly kReverseSize entries, so a new group of entries must also be added to that sum, or
// the writes run past the array and compilation fails.
constexpr std::array<Entry, kReverseSize> BuildReverse() {
  std::array<Entry, kReverseSize> out{};
  size_t n = 0;
  // Starts at 1 because byte 0 is drawn as a blank, and the space must map back to 0x20 alone.
  for (int b = 1; b < 256; ++b) out[n++] = {kTable[b], static_cast<uint8_t>(b)};
  for (int b = 0; b < 32; ++b) out[n++] = {static_cast<char32_t>(b), static_cast<uint8_t>(b)};
  // The table shows byte 0x7F as the house, so the raw DEL code needs an entry of its own.
  out[n++] = {U'\x7F', 0x7F};
  for (const Entry& e : kAliases) out[n++] = e;
  std::sort(out.begin(), out.end());
  return out;
}

constexpr std::array<Entry, kReverseSize> kReverse = BuildReverse();

// Relies on the sort, which puts equal code points next to each other.
constexpr bool EachCodePointOnce() {
  for (size_t i = 1; i < kReverse.size(); ++i) {
    if (kReverse[i].first == kReverse[i - 1].first) return false;
  }
  return true;
}
// Stops the build when a new alias repeats a code point that is already mapped, since the lookup
// would then silently choose the lower byte.
static_assert(EachCodePointOnce(), "a code point maps to two bytes");

}  // namespace

const std::array<char32_t, 256>& Cp437Table() {
  return kTable;
}

std::optional<uint8_t> UnicodeToCp437(char32_t code_point) {
  // Pairs compare by code point first and then by byte; with byte 0 as the lowest value, the
  // search cannot step past the wanted entry.
  auto it = std::lower_bound(kReverse.begin(), kReverse.end(), Entry{code_point, 0});
  if (it == kReverse.end() || it->first != code_point) return std::nullopt;
  return it->second;
}

void AppendUtf8(std::string& out, char32_t cp) {
  // Surrogates and values above U+10FFFF have no valid UTF-8 form.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    // U+00E9 becomes C3 A9: the top bits 3 go into the lead byte, the low six bits 29 hex into the
    // second.
    out.push_back(static_cast<char>(0xC0 | cp >> 6));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    // U+2592 becomes E2 96 92.
    out.push_back(static_cast<char>(0xE0 | cp >> 12));
    out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | cp >> 18));
    out.push_back(static_cast<char>(0x80 | (cp >> 12 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

void AppendCp437AsUtf8(std::string& out, uint8_t byte) {
  AppendUtf8(out, kTable[byte]);
}

std::string Cp437ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char c : bytes) AppendCp437AsUtf8(out, static_cast<uint8_t>(c));
  return out;
}

// `pos` must be below s.size(), as the lead byte is read without a test. At least one byte is
// consumed on each call, so a loop over the text comes to an end.
std::optional<char32_t> NextUtf8CodePoint(std::string_view s, size_t& pos) {
  const auto lead = static_cast<unsigned char>(s[pos++]);
  if (lead < 0x80) return lead;
  int len = 0;
  char32_t cp = 0;
  char32_t min = 0;
  // C0 and C1 are left out because they could start only overlong forms; F5 and above would pass
  // U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    len = 1, cp = lead & 0x1F, min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    len = 2, cp = lead & 0x0F, min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    len = 3, cp = lead & 0x07, min = 0x10000;
  } else {
    return std::nullopt;
  }
  for (int k = 0; k < len; ++k) {
    if (pos >= s.size()) return std::nullopt;
    const auto c = static_cast<unsigned char>(s[pos]);
    if ((c & 0xC0) != 0x80) return std::nullopt;  // leave it for the next call
    cp = cp << 6 | (c & 0x3F);
    ++pos;
  }
  // The smallest value allowed for each length catches overlong forms: E0 80 AF decodes to 2F,
  // which is below 0x800.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  return cp;
}

// The bytes C3 A9 give the single byte 0x82. C3 followed by 'A' gives the replacement and then
// 'A', as the decoder leaves the 'A' unread.
std::string Utf8ToCp437(std::string_view utf8, uint8_t replacement) {
  std::string out;
  out.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    std::optional<char32_t> cp = NextUtf8CodePoint(utf8, pos);
    std::optional<uint8_t> byte = cp ? UnicodeToCp437(*cp) : std::nullopt;
    out.push_back(static_cast<char>(byte.value_or(replacement)));
  }
  return out;
}

}  // namespace planix
