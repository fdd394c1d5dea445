/*
 * Checks the conversions between code page 437 bytes, Unicode code points and UTF-8 text. Single
 * characters are tested first, in both directions, and whole strings then build on them. Drawing a
 * byte gives a picture even for control values, while reading text back accepts several code
 * points for one byte, so the two directions are not exact inverses. Malformed or unmappable input
 * has to come out as a replacement and not stop the conversion.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace planix {
namespace {

bool IsControl(char32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}

TEST(Cp437, NoByteIsDrawnAsAControlCharacter) {
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    char32_t cp = Cp437ToUnicode(static_cast<uint8_t>(b));
    EXPECT_FALSE(IsControl(cp));
    // Surrogates are not characters and have no valid UTF-8 form.
    EXPECT_FALSE(cp >= 0xD800 && cp <= 0xDFFF);
  }
  // The UTF-8 of every byte holds no C0 byte, no DEL and no C1 encoding.
  std::string all;
  // The string includes a zero byte, so the conversion must go by length and not stop at a
  // terminator.
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  std::string utf8 = Cp437ToUtf8(all);
  for (size_t i = 0; i < utf8.size(); ++i) {
    auto c = static_cast<unsigned char>(utf8[i]);
    EXPECT_FALSE(c < 0x20 || c == 0x7F) << "at " << i;
    // U+0080 to U+009F are encoded as C2 80 to C2 9F. Byte FFh becomes C2 A0, the no-break space,
    // which is just outside that range.
    if (c == 0xC2 && i + 1 < utf8.size()) {
      EXPECT_FALSE(static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) << "C1 at " << i;
    }
  }
}

TEST(Cp437, DrawsThePcPictures) {
  const std::pair<uint8_t, char32_t> cases[] = {
      {0x00, U' '}, {0x01, U'☺'}, {0x0D, U'♪'}, {0x10, U'►'},      {0x1B, U'←'},
      {0x1F, U'▼'}, {0x41, U'A'}, {0x7F, U'⌂'}, {0x80, U'Ç'},      {0x9E, U'₧'},
      {0xB3, U'│'}, {0xC9, U'╔'}, {0xDB, U'█'}, {0xE1, U'ß'},      {0xE6, U'µ'},
      {0xF9, U'∙'}, {0xFA, U'·'}, {0xFE, U'■'}, {0xFF, U'\u00A0'},
  };
  for (auto [byte, cp] : cases) {
    SCOPED_TRACE(byte);
    EXPECT_EQ(Cp437ToUnicode(byte), cp);
  }
}

TEST(Cp437, MapsBackBothWays) {
  std::set<char32_t> seen;
  // Byte 0 is left out because it draws the same blank as 20h and would fail the uniqueness check.
  for (int b = 1; b < 256; ++b) {
    SCOPED_TRACE(b);
    char32_t cp = Cp437ToUnicode(static_cast<uint8_t>(b));
    EXPECT_TRUE(seen.insert(cp).second) << "drawn like another byte";
    EXPECT_EQ(UnicodeToCp437(cp), b);
  }
  const std::pair<char32_t, std::optional<uint8_t>> cases[] = {
      {U' ', 0x20},   // the blank of byte 0x00 reads back as a space
      {U'\0', 0x00},  // raw controls stand for themselves
      {U'\t', 0x09},        {U'\x1b', 0x1B},
      {U'\x7f', 0x7F},      {U'β', 0xE1},
      {U'μ', 0xE6},         {U'\u2126', 0xEA},  // look-alikes
      {U'€', std::nullopt}, {U'\u0080', std::nullopt},
      {U'😀', std::nullopt}, {U'\u00C0', std::nullopt},
  };
  for (auto [cp, byte] : cases) {
    SCOPED_TRACE(static_cast<uint32_t>(cp));
    EXPECT_EQ(UnicodeToCp437(cp), byte);
  }
}

TEST(Cp437, Utf8RoundTripAndMalformedInput) {
  std::string bytes;
  // A zero byte would come back as 20h, so the round trip starts at 1.
  for (int b = 1; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(bytes)), bytes);

  // The number of replacements matters as well as their presence. C0 can't begin a valid sequence,
  // so C0 AF gives two marks, whereas E0 80 AF gives one for all three bytes. After a truncated
  // sequence the "A" must survive, since it starts a character of its own.
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "plain"},
      {"\xC3\xA9t\xC3\xA9", "\x82t\x82"},
      {"\xC0\xAF", "??"},         // overlong '/'
      {"\xE0\x80\xAF", "?"},      // overlong in three bytes
      {"\xED\xA0\x80", "?"},      // surrogate
      {"\xF4\x90\x80\x80", "?"},  // beyond U+10FFFF
      {"\x80z", "?z"},            // stray continuation
      {"\xE2\x94", "?"},          // truncated at the end
      {"\xE2\x94"
       "A",
       "?A"},                 // truncated, then a fresh character
      {"\xE2\x82\xAC", "?"},  // euro: not in the code page
  };
  for (const auto& [in, out] : cases) {
    SCOPED_TRACE(in);
    EXPECT_EQ(Utf8ToCp437(in), out);
  }
  // The second argument replaces the default question mark.
  EXPECT_EQ(Utf8ToCp437("\xE2\x82\xAC", '#'), "#");
}

TEST(Cp437, AppendUtf8EncodesEveryPlaneAndRejectsNonCharacters) {
  // The first four values need one, two, three and four bytes. A surrogate or a value above
  // U+10FFFF is written as EF BF BD, the encoding of U+FFFD.
  const std::pair<char32_t, std::string> cases[] = {
      {U'A', "A"},
      {U'\u00E9', "\xC3\xA9"},
      {U'\u2500', "\xE2\x94\x80"},
      {U'\U0001F600', "\xF0\x9F\x98\x80"},
      {static_cast<char32_t>(0xD800), "\xEF\xBF\xBD"},
      {static_cast<char32_t>(0x110000), "\xEF\xBF\xBD"},
  };
  for (const auto& [cp, utf8] : cases) {
    std::string out;
    AppendUtf8(out, cp);
    EXPECT_EQ(out, utf8);
  }
}

}  // namespace
}  // namespace planix
