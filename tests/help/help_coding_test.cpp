/*
 * Pins the byte code of a help line from both sides: tables give exact results for DecodeHelpLine
 * and EncodeHelpLine, and the encode table and a random test also feed the encoded bytes back
 * through the decoder. Text that cannot be coded must give an error and no bytes, while
 * DecodeHelpLine returns just a string, dropping or cutting what it does not show.
 */
#include "help/help_coding.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace planix {
namespace {

std::string Blanks(size_t n) {
  return std::string(n, ' ');
}

struct DecodeCase {
  const char* what;
  std::string coded;
  std::string shown;
};

TEST(DecodeHelpLine, Table) {
  // A hex escape swallows every hex digit after it, so literals are split where text such as "AB"
  // follows. Byte 0xC4 depends on the state: in a run it is itself, but after the "A" that ends
  // the run it is 196 - 128 = 68, a blank and "D".
  const DecodeCase cases[] = {
      {"1..13 are that many blanks",
       "\x05"
       "AB",
       Blanks(5) + "AB"},
      {"13 blanks",
       "\x0D"
       "x",
       Blanks(13) + "x"},
      {"14..31 are byte - 4 blanks", "\x0E|\x1F|", Blanks(10) + "|" + Blanks(27) + "|"},
      {"32..128 stand for themselves", "Az~\x7F\x80", "Az~\x7F\x80"},
      {"129..254 outside a run: blank + byte - 128", "\xC1\xFE", " A ~"},
      {"255 starts a run of high characters", "\xFF\xC4\xC4\xDB", "\xC4\xC4\xDB"},
      {"32..128 end the run",
       "\xFF\xC4"
       "A\xC4",
       "\xC4"
       "A D"},
      {"blank runs leave the run going", "\xFF\xC4\x02\xC4", "\xC4  \xC4"},
      {"255 inside a run shows nothing", "\xFF\xC4\xFF\xC5", "\xC4\xC5"},
      {"0 shows nothing", std::string("A\0B", 3), "AB"},
      {"the run ends with its line", "\xFF", ""},
      {"a line is cut at 80", "\x1F\x1F\x1F\x1F", Blanks(80)},
      {"cut inside a blank + character pair", std::string(79, 'x') + "\xC1",
       std::string(79, 'x') + " "},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DecodeHelpLine(c.coded), c.shown);
  }
}

struct EncodeCase {
  const char* what;
  std::string text;
  std::string coded;
};

TEST(EncodeHelpLine, Table) {
  // Blank counts avoid three byte values: 10 and 13 are line ends, and 22 blanks as 22 + 4 would
  // be 26, the end-of-file mark. So 10 blanks become byte 14, and 22 become 25 and 1, that is 21 +
  // 1. Joined blanks count too: 60 before "|" are 27 + 27 + 5 + 1, the last inside 0xFC = 124 +
  // 128. Character 127 cannot join, since 127 + 128 = 255 starts a run.
  const EncodeCase cases[] = {
      {"the last blank joins the next character", Blanks(5) + "AB",
       "\x04\xC1"
       "B"},
      {"a lone blank before a character", "A B", "A\xC2"},
      {"10 and 13 blanks take the second form", Blanks(10) + "\xC4" + Blanks(13) + "\xC4",
       "\x0E\xFF\xC4\x11\xC4"},
      {"9 blanks before a letter: 8 + joined", Blanks(9) + "x", "\x08\xF8"},
      {"22 blanks never become byte 26", Blanks(22) + "\xC4", "\x19\x01\xFF\xC4"},
      {"23 blanks (22 + the joined one)", Blanks(23) + "x", "\x19\x01\xF8"},
      {"long blank runs", Blanks(60) + "|", "\x1F\x1F\x05\xFC"},
      {"trailing blanks are kept", "A   ", "A\x03"},
      {"high characters need a run", "\xC4\xC4", "\xFF\xC4\xC4"},
      {"a blank in a run cannot be joined", "\xC4 A",
       "\xFF\xC4\x01"
       "A"},
      {"a blank before a high character", "A \xC4", "A\x01\xFF\xC4"},
      {"128 is its own byte", "\x80", "\x80"},
      {"127 cannot be joined to a blank", " \x7F", "\x01\x7F"},
      {"a leading ! is hidden behind an empty run", "!x", "\xFF!x"},
      {"! elsewhere is plain", "x!", "x!"},
      {"80 characters fit", std::string(80, 'x'), std::string(80, 'x')},
  };
  for (const EncodeCase& c : cases) {
    SCOPED_TRACE(c.what);
    HelpLineCode code = EncodeHelpLine(c.text);
    EXPECT_EQ(code.error, "");
    EXPECT_EQ(code.bytes, c.coded);
    EXPECT_EQ(DecodeHelpLine(code.bytes), c.text);
  }
}

TEST(EncodeHelpLine, RefusesWhatHasNoCode) {
  // Characters 1 to 31 are refused because the decoder reads those bytes as blanks, 255 because it
  // starts a run. NUL needs the counted constructor: a plain literal would end there and test an
  // empty line.
  const std::pair<const char*, std::string> cases[] = {
      {"tab", "a\tb"},
      {"CR", "a\rb"},
      {"LF", "a\nb"},
      {"the end-of-file mark",
       "a\x1A"
       "b"},
      {"a smiley (1)", "\x01"},
      {"255", "\xFF"},
      {"NUL", std::string(1, '\0')},
      {"81 characters", std::string(81, 'x')},
  };
  for (const auto& [what, text] : cases) {
    SCOPED_TRACE(what);
    HelpLineCode code = EncodeHelpLine(text);
    EXPECT_NE(code.error, "");
    EXPECT_EQ(code.bytes, "");
  }
}

// Any codable line comes back unchanged, and its code holds no line end, no
// end-of-file mark and no leading "!".
TEST(EncodeHelpLine, RoundTripsRandomLines) {
  std::mt19937 rng(20240601);
  std::uniform_int_distribution<int> length(0, 80);
  std::uniform_int_distribution<int> pick(0, 9);
  // 32 to 254 are the characters that have a code; a wider range would make the encoder refuse
  // some lines.
  std::uniform_int_distribution<int> byte(32, 254);
  for (int n = 0; n < 5000; ++n) {
    std::string text;
    int len = length(rng);
    while (static_cast<int>(text.size()) < len) {
      int p = pick(rng);
      // Blank runs of every length, high and low characters, and "!".
      if (p < 3) {
        // Runs of 1 to 40 go past the 27 blanks one byte can hold, and the minimum keeps the line
        // within len.
        text.append(std::min<size_t>(len - text.size(), 1 + rng() % 40), ' ');
      } else if (p == 3) {
        text.push_back('!');
      } else {
        text.push_back(static_cast<char>(byte(rng)));
      }
    }
    SCOPED_TRACE(n);
    HelpLineCode code = EncodeHelpLine(text);
    ASSERT_EQ(code.error, "");
    EXPECT_EQ(DecodeHelpLine(code.bytes), text);
    EXPECT_EQ(code.bytes.find_first_of(std::string("\r\n\x1A")), std::string::npos);
    // A length of 0 can be drawn, and its code may have no first byte to look at.
    if (!code.bytes.empty()) {
      EXPECT_NE(code.bytes[0], '!');
    }
    // A lone high character takes two bytes, 0xFF and itself, within 2 * 1 + 1 = 3.
    EXPECT_LE(code.bytes.size(), 2 * text.size() + 1);
  }
}

}  // namespace
}  // namespace planix
