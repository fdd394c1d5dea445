/*
 * Checks the way from the bytes of a help file to shown lines: HelpFile reads the index, LoadTopic
 * cuts the text between an entry's offset and the next one's, and SplitTopicLines breaks such text
 * into decoded lines. Damaged indexes must still give usable entries, with empty topics where the
 * offsets make no sense. The last entry has no successor to bound it, so its topic is empty.
 */
#include "help/help_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "help/help_source.h"

namespace planix {
namespace {

using Lines = std::vector<std::string>;

// The source owns the moved string and the HelpFile owns the source, so a test can pass a
// temporary.
HelpFile FileOf(std::string bytes) {
  return HelpFile(std::make_unique<MemoryByteSource>(std::move(bytes)));
}

// Loads the last entry as well, so the result has one element per entry and ends with an empty one
// unless the index itself is empty.
std::vector<Lines> AllTopics(HelpFile& file) {
  std::vector<Lines> topics;
  for (size_t i = 0; i < file.Entries().size(); ++i) topics.push_back(file.LoadTopic(i));
  return topics;
}

// An index line as the format lays it out: the name in 12 columns, an offset.
std::string Entry(std::string name, size_t offset) {
  // Pads short names, but would also cut one longer than 12 characters.
  name.resize(12, ' ');
  return name + " " + std::to_string(offset) + "\r\n";
}

TEST(HelpFile, ThreeEntriesGiveTwoTexts) {
  // Two topics go in and three entries come out: CodeHelpFile adds the end entry that bounds the
  // text of SORT.
  std::string coded = CodeHelpFile({{"SAVE", {"Saves.", "", "  indented"}}, {"SORT", {"Sorts."}}});
  HelpFile file = FileOf(coded);
  ASSERT_EQ(file.Entries().size(), 3u);
  EXPECT_EQ(file.Entries()[0].name, "SAVE");
  EXPECT_EQ(file.Entries()[1].name, "SORT");
  EXPECT_EQ(file.Entries()[2].name, kHelpEndEntryName);
  EXPECT_EQ(AllTopics(file), (std::vector<Lines>{{"Saves.", "", "  indented"}, {"Sorts."}, {}}));
}

TEST(HelpFile, IndexForms) {
  // Blanks anywhere in the 12-column name field are dropped; the offset may
  // follow after any number of blanks; lines may end in LF alone.
  HelpFile file = FileOf("2 entries\nS A V E        0017\r\nABCDEFGHIJKL9\n");
  // The word after the count is ignored, and "0017" is read as decimal 17 despite its leading
  // zeros.
  ASSERT_EQ(file.Entries().size(), 2u);
  EXPECT_EQ(file.Entries()[0].name, "SAVE");
  EXPECT_EQ(file.Entries()[0].offset, 17u);
  EXPECT_EQ(file.Entries()[1].name, "ABCDEFGHIJKL");
  EXPECT_EQ(file.Entries()[1].offset, 9u);
}

struct FaultCase {
  const char* what;
  std::string bytes;
  size_t entries;
  std::vector<Lines> topics;
};

TEST(HelpFile, MendsBadIndexes) {
  // "3\r\n" and three index lines of 12 + 1 + 2 + 2 bytes: texts start at 54.
  const std::string head3 = "3\r\n";
  // The count is only an upper limit, so 9 with two index lines gives two entries. With offsets
  // 56, 54, 58, A would end before it starts and is empty, while B takes bytes 54 to 57, "x", CR,
  // LF, "y". The offset 999 has three digits, which moves that case's text to 55; B at 58 then
  // starts at the end of the file and is empty.
  const FaultCase cases[] = {
      {"empty file", "", 0, {}},
      {"n of 0", "0\r\n" + Entry("A", 0), 0, {}},
      {"n is no number", "many\r\n" + Entry("A", 0), 0, {}},
      {"n larger than the lines present", "9\r\n" + Entry("A", 37) + Entry("B", 37), 2, {{}, {}}},
      {"n beyond any count", "99999999999999999999999\r\n" + Entry("A", 5), 1, {{}}},
      {"offsets going backwards",
       head3 + Entry("A", 56) + Entry("B", 54) + Entry("C", 58) + "x\r\ny\r\n",
       3,
       {{}, {"x", "y"}, {}}},
      {"an offset past the end",
       head3 + Entry("A", 55) + Entry("B", 58) + Entry("C", 999) + "x\r\n",
       3,
       {{"x"}, {}, {}}},
      {"an entry without an offset",
       head3 + Entry("A", 54) + "B\r\n" + Entry("C", 57) + "x\r\n",
       3,
       {{}, {}, {}}},
      {"the end-of-file mark ends the index",
       head3 + Entry("A", 40) + "\x1A" + Entry("B", 43) + Entry("C", 43),
       1,
       {{}}},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.what);
    HelpFile file = FileOf(c.bytes);
    EXPECT_EQ(file.Entries().size(), c.entries);
    EXPECT_EQ(AllTopics(file), c.topics);
  }
}

TEST(HelpFile, RefusesTopicsTooLargeToHold) {
  std::string text(kMaxTopicBytes + 1, 'x');
  std::string index = "2\r\n" + Entry("A", 40) + Entry("B", 40 + text.size());
  // The index is 3 + 17 + 20 bytes only while B's offset has five digits. A different
  // kMaxTopicBytes could change that and shift the text away from 40.
  ASSERT_EQ(index.size(), 40u);
  HelpFile file = FileOf(index + text);
  // One byte over the limit gives no lines at all, not a shortened topic.
  EXPECT_EQ(file.LoadTopic(0), Lines{});
}

struct SplitCase {
  const char* what;
  std::string bytes;
  Lines lines;
};

TEST(SplitTopicLines, Table) {
  // The "!" test looks at the stored byte before decoding: 0xA1 decodes to a blank and "!" but
  // does not end the topic. A line end closes a line without opening another, so "a", "b" with a
  // final CR LF are two lines, not three.
  const SplitCase cases[] = {
      {"CR LF ends lines", "a\r\nb\r\n", {"a", "b"}},
      {"a last line without CR", "a\r\nb", {"a", "b"}},
      {"CR alone ends a line too", "a\rb\r", {"a", "b"}},
      {"a line beginning with ! ends the topic", "a\r\n!\r\nb\r\n", {"a"}},
      {"! hidden behind an empty run is text", "\xFF!\r\n", {"!"}},
      {"! after a blank is text", "\xA1\r\n", {" !"}},
      {"lines are decoded",
       "\x05"
       "AB\r\n",
       {"     AB"}},
      {"empty lines stay", "\r\n\r\nx", {"", "", "x"}},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SplitTopicLines(c.bytes), c.lines);
  }
}

TEST(SplitTopicLines, KeepsAtMost173Lines) {
  std::string bytes;
  for (int i = 0; i < 200; ++i) bytes += std::to_string(i) + "\r\n";
  Lines lines = SplitTopicLines(bytes);
  ASSERT_EQ(lines.size(), kMaxTopicLines);
  // Lines count from 0, so the 173rd is "172"; the surplus is dropped from the end.
  EXPECT_EQ(lines.back(), "172");
}

TEST(SplitTopicLines, CutsLinesThatDecodeTooLong) {
  // 200 bytes of 27 blanks would be 5400 characters. The rest of the cut line must be skipped up
  // to its CR, or it would show up as extra lines before "next".
  Lines lines = SplitTopicLines(std::string(200, '\x1F') + "\r\nnext");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].size(), 80u);
  EXPECT_EQ(lines[1], "next");
}

}  // namespace
}  // namespace planix
