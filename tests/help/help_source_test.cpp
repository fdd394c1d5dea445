/*
 * Checks the step from UTF-8 help sources to the coded help file. Sources go through
 * BuildHelpFile, which gives topics, coded bytes and errors; coded bytes are read back through
 * HelpFile and compared with the topics, so writer and reader are held to one format. Refused
 * sources must give an error text and no coded bytes. The last test builds the help text that
 * ships and measures its lines.
 */
#include "help/help_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "help/help_file.h"
#include "help_testlib.h"

namespace planix {
namespace {

// The fixed name help.txt lets the table below expect it, with a line number, in its messages.
HelpBuild Build(const std::string& text) {
  return BuildHelpFile({{"help.txt", text}});
}

TEST(BuildHelpFile, CodesWhatTheSourceSays) {
  HelpBuild build = BuildHelpFile({
      {"a.txt",
       "Notes before the first topic are not shipped.\n"
       "== BASICS\n"
       "Boxes ┌─┐ and Ç, £, ñ    \n"
       "\n"
       "!important\n"
       "  indented\r\n"
       "\n"
       "\n"
       "== EMPTY\n"},
      {"b.txt", "notes again\n== SORT\nSorts.\n"},
  });
  ASSERT_EQ(build.errors, std::vector<std::string>{});
  // Blanks at a line's end, the CR and the blank lines that close a topic are dropped; the blank
  // line inside BASICS and the two leading blanks of "  indented" stay. The notes that open b.txt
  // do not fall to EMPTY, the topic before them.
  const std::vector<HelpTopicSource> expected = {
      {"BASICS", {"Boxes \xDA\xC4\xBF and \x80, \x9C, \xA4", "", "!important", "  indented"}},
      {"EMPTY", {}},
      {"SORT", {"Sorts."}},
  };
  ASSERT_EQ(build.topics.size(), expected.size());
  // The coded file read back as vorda reads it gives the same topics.
  HelpFile file(std::make_unique<MemoryByteSource>(build.coded));
  ASSERT_EQ(file.Entries().size(), expected.size() + 1);
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(build.topics[i].name, expected[i].name);
    EXPECT_EQ(build.topics[i].lines, expected[i].lines);
    EXPECT_EQ(file.Entries()[i].name, expected[i].name);
    EXPECT_EQ(file.LoadTopic(i), expected[i].lines);
  }
  EXPECT_EQ(file.Entries().back().name, kHelpEndEntryName);
  EXPECT_EQ(build.coded.find('\x1A'), std::string::npos);
}

TEST(CodeHelpFile, OffsetsPointPastAGrowingIndex) {
  // Enough text that the offsets need more digits than a first guess gives.
  std::vector<HelpTopicSource> topics;
  for (int i = 0; i < 40; ++i) {
    std::string name = "T";
    name += std::to_string(i);
    // The index stands before the texts, so each digit an offset gains moves the texts it points
    // to. Each topic holds 40 times 70, or 2,800 characters.
    topics.push_back({name, std::vector<std::string>(40, std::string(70, 'x'))});
  }
  std::string coded = CodeHelpFile(topics);
  HelpFile file(std::make_unique<MemoryByteSource>(coded));
  ASSERT_EQ(file.Entries().size(), 41u);
  EXPECT_EQ(file.Entries().back().offset, coded.size());
  for (size_t i = 0; i < 40; ++i) EXPECT_EQ(file.LoadTopic(i), topics[i].lines);
}

struct ErrorCase {
  const char* what;
  std::string source;
  const char* message;  // a part of the one error expected
};

TEST(BuildHelpFile, RefusesWhatCannotBeShipped) {
  std::string many_lines = "== LONG\n";
  for (int i = 0; i < 174; ++i) many_lines += "line\n";
  // Lines and characters count from 1: in "price: 5 €" the € is character 10. What is wrong with a
  // topic as a whole, such as its 174 lines, is reported at its heading.
  const ErrorCase cases[] = {
      {"a name over 12 characters", "== THIRTEEN-CHAR\nx\n",
       "help.txt:1: topic name THIRTEEN-CHAR"},
      {"a name with a blank", "== TWO WORDS\nx\n", "holds a blank"},
      {"no name", "==\nx\n", "help.txt:1: topic without a name"},
      {"a name twice", "== A\n== B\n== A\n", "help.txt:3: topic A is named twice"},
      {"the end entry's name", std::string("== ") + kHelpEndEntryName + "\n", "named twice"},
      {"a line of 81 characters", std::string("== A\n") + std::string(81, 'x') + "\n",
       "help.txt:2: line holds 81"},
      {"174 lines", many_lines, "help.txt:1: topic LONG has 174 lines"},
      {"a tab", "== A\nx\ty\n", "help.txt:2: tab"},
      {"not in code page 437", "== A\nprice: 5 €\n", "help.txt:2: character 10 is not in"},
      {"not UTF-8", "== A\nbad \xC3(\n", "not in code page 437 (or not UTF-8)"},
      {"a character coded as CR (♪)", "== A\nla ♪\n", "line end or the end-of-file mark"},
      {"a character coded as the end-of-file mark (→)", "== A\n→\n", "end-of-file mark"},
      {"a picture character that means blanks (☺)", "== A\n☺\n", "stand for blanks"},
      {"no topic at all", "just notes\n", "no topics"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.what);
    HelpBuild build = Build(c.source);
    // Exactly one: the text under a refused heading must not add a second error.
    ASSERT_EQ(build.errors.size(), 1u);
    EXPECT_NE(build.errors[0].find(c.message), std::string::npos) << build.errors[0];
    EXPECT_EQ(build.coded, "");
  }
}

TEST(BuildHelpFile, ReportsEveryError) {
  HelpBuild build = Build("== A\n\tx\n== B C\n☺\n");
  EXPECT_EQ(build.errors.size(), 3u);
}

// The help that ships: it codes, and every line fits the help window, which
// shows 58 characters.
TEST(ShippedHelp, CodesAndFitsTheWindow) {
  const std::string path = std::string(PLANIX_SOURCE_DIR) + "/data/help/planix.txt";
  HelpBuild build = BuildHelpFile({{path, testing::ReadFileBytes(path)}});
  ASSERT_EQ(build.errors, std::vector<std::string>{});
  for (const HelpTopicSource& topic : build.topics) {
    for (const std::string& line : topic.lines) {
      // Lines are in code page 437 here, one byte a character, so size() counts screen cells.
      EXPECT_LE(line.size(), 58u) << topic.name << ": " << line;
    }
  }
}

}  // namespace
}  // namespace planix
