/*
 * Drives the help viewer by key scripts and reads the result off the dumped screen. Two tests call
 * ParseHelpCommandLine and QuickSearch directly; the rest run the whole viewer, mostly on a help
 * file written to a scratch directory. The status tells how a run ended: 3 when the keys ran out
 * while it waited, 0 after Esc, 1 when it had no file to show. The dump has the screen from before
 * the viewer cleared it, so the clearing and the cursor are checked through separate flags.
 */
#include "help/help_viewer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "help_testlib.h"

namespace planix {
namespace {

using testing::AttrAt;
using testing::CellAt;
using testing::RunViewer;
using testing::ScratchDir;
using testing::TextAt;
using testing::ViewerRun;

struct CommandLineCase {
  const char* what;
  std::vector<std::string> args;
  bool has_file;
  std::string directory;
  std::string file_name;
  bool quick;
};

TEST(ParseHelpCommandLine, Table) {
  const std::string long_name(300, 'N');
  // A /F= name takes in the parameters after it, joined by a blank. "/D=/usr/foo/Qbar/" holds /f
  // and /Q in its middle, and neither may count as an option. A directory gets a closing separator
  // in its own style, but "B:" gets none, since "B:\" would mean the root and not the drive's
  // current directory.
  const CommandLineCase cases[] = {
      {"nothing: not started by planix", {}, false, "", "", false},
      {"planix's call",
       {"/D=C:\\PLANIX\\", "/F=PLANIX.hlp"},
       true,
       "C:\\PLANIX\\",
       "PLANIX.hlp",
       false},
      {"planix's call with /Q",
       {"/Q", "/D=C:\\P\\", "/F=PLANIX.hlp"},
       true,
       "C:\\P\\",
       "PLANIX.hlp",
       true},
      {"a directory gets its separator", {"/D=C:\\P", "/F=X"}, true, "C:\\P\\", "X", false},
      {"... in the spelling it uses", {"/D=/tmp/p", "/F=X"}, true, "/tmp/p/", "X", false},
      {"a drive alone stays", {"/D=B:", "/F=X"}, true, "B:", "X", false},
      {"/f takes the three characters too", {"/f=x.hlp"}, true, "", "x.hlp", false},
      {"the name runs to the end", {"/F=MY", "HELP.HLP"}, true, "", "MY HELP.HLP", false},
      {"the name is cut at 255", {"/F=" + long_name}, true, "", long_name.substr(0, 255), false},
      {"a long directory is kept whole",
       {"/D=C:\\" + long_name.substr(0, 60), "/F=X"},
       true,
       "C:\\" + long_name.substr(0, 60) + "\\",
       "X",
       false},
      {"options are found where a parameter begins",
       {"/D=/usr/foo/Qbar/"},
       false,
       "/usr/foo/Qbar/",
       "",
       false},
      {"an empty name is still a name", {"/F="}, true, "", "", false},
  };
  for (const CommandLineCase& c : cases) {
    SCOPED_TRACE(c.what);
    HelpOptions o = ParseHelpCommandLine(c.args);
    EXPECT_EQ(o.has_file, c.has_file);
    EXPECT_EQ(o.directory, c.directory);
    EXPECT_EQ(o.file_name, c.file_name);
    EXPECT_EQ(o.quick_video, c.quick);
  }
}

std::vector<HelpIndexEntry> Names(std::vector<std::string> names) {
  std::vector<HelpIndexEntry> entries;
  for (std::string& n : names) entries.push_back(HelpIndexEntry{std::move(n), 0});
  return entries;
}

TEST(QuickSearch, StartsAfterTheSelectedEntry) {
  // ABOUT stands before ZAP, so {3, 'A', 3} shows that the search does not wrap round. The empty
  // last name is there for key 0, which must not match a name without a first letter.
  const auto entries = Names({"ABOUT", "SAVE", "SORT", "ZAP", ""});
  struct Case {
    size_t from;
    uint8_t key;
    size_t to;
  };
  const Case cases[] = {
      {0, 'S', 1}, {1, 'S', 2}, {2, 'S', 2},  // SAVE, then SORT, then stays
      {0, 's', 1},                            // small letters search too
      {3, 'A', 3},                            // nothing after: the selection stays
      {0, 'Z', 3}, {0, 0, 0},                 // an empty name never matches
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, static_cast<char>(c.key)) + " from " + std::to_string(c.from));
    EXPECT_EQ(QuickSearch(entries, c.from, c.key), c.to);
  }
}

// Counts from 1, so a line carries its own line number: "save 9" in the top row means the text is
// scrolled down by 8.
std::vector<std::string> Numbered(const std::string& stem, int n) {
  std::vector<std::string> lines;
  for (int i = 1; i <= n; ++i) lines.push_back(stem + " " + std::to_string(i));
  return lines;
}

// ABOUT, SAVE (30 lines), SORT, ZAP (empty), and the end entry.
class ViewerTest : public ::testing::Test {
 protected:
  ViewerTest() {
    // Lines are given in code page 437; \xC4 comes out as ─ in the UTF-8 dump. The tests below
    // count on texts of 3, 30, 1 and 0 lines.
    dir_.Write("T.HLP", CodeHelpFile({{"ABOUT", {"About this help.", "", "\xC4\xC4 end"}},
                                      {"SAVE", Numbered("save", 30)},
                                      {"SORT", {"Sorting."}},
                                      {"ZAP", {}}}));
  }
  ViewerRun Run(const std::string& keys, VideoKind video = VideoKind::kVga) {
    return RunViewer({"/D=" + dir_.path(), "/F=T.HLP"}, keys, video);
  }
  ScratchDir dir_;
};

// The frames, titles, scroll bars and the two bottom rows, cell by cell.
TEST_F(ViewerTest, DrawsBothWindows) {
  ViewerRun run = Run("");
  ASSERT_EQ(run.status, 3);  // the script ran out while waiting for a key
  ASSERT_EQ(run.screen.size(), 25u);
  EXPECT_EQ(TextAt(run.screen, 1, 1, 20), "┌── TOPIC───[ 01 ]─┬");
  EXPECT_EQ(TextAt(run.screen, 20, 1, 61),
            "┬── HELP─────────────────────────────────────────────[ 03 ]─┐");
  EXPECT_EQ(
      TextAt(run.screen, 1, 23, 80), "└" + [] {
        // Built in a loop, since std::string(n, c) repeats a single byte and ─ has three. The row
        // comes to 1 + 18 + 1 + 59 + 1 = 80 cells.
        std::string s;
        for (int i = 0; i < 18; ++i) s += "─";
        s += "┴";
        for (int i = 0; i < 59; ++i) s += "─";
        return s;
      }() + "┘");
  for (int col : {1, 80}) {
    SCOPED_TRACE(col);
    EXPECT_EQ(CellAt(run.screen, col, 2), "↑");
    EXPECT_EQ(CellAt(run.screen, col, 22), "↓");
    // With the first entry and the first line current, both marks sit in row 3, so row 12 shows
    // the bare track.
    EXPECT_EQ(CellAt(run.screen, col, 12), "▒");
  }
  EXPECT_EQ(CellAt(run.screen, 20, 12), "│");
  EXPECT_EQ(run.screen[23],
            " ███ HOME-Top ██ END-Bot ██ UP-Last ██ DN-Next ██ LT/RT- Window ██ ESC-Exit ███ ");
  EXPECT_EQ(run.screen[24],
            "           . . . Press First Letter of Topic for Quick-Search . . ."
            "             ");
  // The list, and the first topic shown from its top.
  EXPECT_EQ(TextAt(run.screen, 2, 2, 18), " ABOUT            ");
  EXPECT_EQ(TextAt(run.screen, 2, 6, 18), " (END)            ");
  EXPECT_EQ(TextAt(run.screen, 2, 7, 18), std::string(18, ' '));
  EXPECT_EQ(TextAt(run.screen, 21, 2, 20), " About this help.   ");
  EXPECT_EQ(TextAt(run.screen, 21, 4, 7), " ── end");
}

TEST_F(ViewerTest, ColoursFollowTheEquipmentWord) {
  struct Case {
    VideoKind video;
    const char* normal;
  };
  for (const Case& c : {Case{VideoKind::kVga, "03"}, Case{VideoKind::kCga, "03"},
                        Case{VideoKind::kMda, "07"}, Case{VideoKind::kHercules, "07"}}) {
    SCOPED_TRACE(c.normal);
    ViewerRun run = Run("", c.video);
    EXPECT_EQ(AttrAt(run, 1, 1), c.normal);
    EXPECT_EQ(AttrAt(run, 30, 3), c.normal);  // text
    EXPECT_EQ(AttrAt(run, 3, 2), "70");       // the selected topic
    EXPECT_EQ(AttrAt(run, 3, 3), c.normal);
    // Column 5 is the blank before HOME-Top; it belongs to the text and takes its colour.
    EXPECT_EQ(AttrAt(run, 5, 24), "70");      // key help text
    EXPECT_EQ(AttrAt(run, 2, 24), c.normal);  // block between
  }
}

struct KeyCase {
  const char* keys;
  const char* topic_box;  // " TOPIC" title box
  const char* lines_box;  // " HELP" title box
  const char* first_row;  // what row 2 of the help window shows (after the margin)
  bool list_focused;
};

TEST_F(ViewerTest, Keys) {
  // The top text line is the current one. A page moves it by 8 lines, so {PgDn} goes from save 1
  // to save 9, while {PgDn 5} would reach 41 and stops at 30. Home and End leave the text where it
  // is. In the list a page is longer than the five entries, so PgDn and PgUp land on the last and
  // the first.
  const KeyCase cases[] = {
      {"{Down}", "[ 02 ]", "[ 30 ]", "save 1", true},
      {"{Down}{Down}{Up}", "[ 02 ]", "[ 30 ]", "save 1", true},
      {"{Up}", "[ 01 ]", "[ 03 ]", "About this help.", true},
      {"{End}", "[ 05 ]", "[ 00 ]", "", true},  // the end entry shows nothing
      {"{End}{Home}", "[ 01 ]", "[ 03 ]", "About this help.", true},
      {"{PgDn}", "[ 05 ]", "[ 00 ]", "", true},
      {"{End}{PgUp}", "[ 01 ]", "[ 03 ]", "About this help.", true},
      {"S", "[ 02 ]", "[ 30 ]", "save 1", true},
      {"SS", "[ 03 ]", "[ 01 ]", "Sorting.", true},
      {"SSS", "[ 03 ]", "[ 01 ]", "Sorting.", true},
      {"z", "[ 04 ]", "[ 00 ]", "", true},
      {"{Down}{Enter}{Down}{Down}", "[ 02 ]", "[ 30 ]", "save 3", false},
      {"{Down}{Enter}{PgDn}", "[ 02 ]", "[ 30 ]", "save 9", false},
      {"{Down}{Enter}{PgDn 5}", "[ 02 ]", "[ 30 ]", "save 30", false},
      {"{Down}{Enter}{PgDn}{PgUp}{Up}", "[ 02 ]", "[ 30 ]", "save 1", false},
      {"{Down}{Enter}{Down}{Home}{End}", "[ 02 ]", "[ 30 ]", "save 2", false},
      {"{Down}{Right}{Down}{Left}", "[ 02 ]", "[ 30 ]", "save 2", true},
      {"{Down}{Ctrl+B}{Down}{Ctrl+G}", "[ 02 ]", "[ 30 ]", "save 2", true},
      // Searching from the text moves the selection; the text follows once
      // the list has the focus again.
      {"{Enter}S", "[ 02 ]", "[ 03 ]", "About this help.", false},
      {"{Enter}S{Enter}", "[ 02 ]", "[ 30 ]", "save 1", true},
      // A text shown again after the list had the focus starts at its top.
      {"{Down}{Enter}{Down}{Enter}{Enter}", "[ 02 ]", "[ 30 ]", "save 1", false},
      {"{F1}{Tab}{BS}", "[ 01 ]", "[ 03 ]", "About this help.", true},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.keys);
    ViewerRun run = Run(c.keys);
    ASSERT_EQ(run.status, 3);
    EXPECT_EQ(TextAt(run.screen, 13, 1, 6), c.topic_box);
    EXPECT_EQ(TextAt(run.screen, 73, 1, 6), c.lines_box);
    std::string row(c.first_row);
    // Padded to the full 58 cells, so that letters left over from a longer text fail: "save 1" has
    // to wipe out all of "About this help."
    row.resize(58, ' ');
    EXPECT_EQ(TextAt(run.screen, 22, 2, 58), row);
    // The quick-search hint in row 25 goes blank while the text has the focus, though letters
    // still search then. The hint itself starts with 11 blanks, so fewer than 12 characters would
    // tell nothing.
    EXPECT_EQ(run.screen[24].substr(0, 20) == std::string(20, ' '), !c.list_focused);
    // The current text line is marked while the text has the focus.
    EXPECT_EQ(AttrAt(run, 30, 2), c.list_focused ? "03" : "70");
  }
}

TEST_F(ViewerTest, ScrollBarMarks) {
  // Entry 4 of 5: row 3 + 3 * 19 / 5 = 14; text line 9 of 30: 3 + 8 * 19 / 30 = 8;
  // entry 2 of 5: 3 + 1 * 19 / 5 = 6.
  ViewerRun run = Run("{Down}{Enter}{PgDn}{Enter}{Down}{Down}");
  // The track is the 19 rows from 3 to 21. For n entries (n - 1) * 19 / n stays below 19, so the
  // mark cannot land on the arrow in row 22.
  EXPECT_EQ(CellAt(run.screen, 1, 14), "█");
  // Row 3, where the mark began, must have gone back to track.
  EXPECT_EQ(CellAt(run.screen, 1, 3), "▒");
  run = Run("{Down}{Enter}{PgDn}");
  EXPECT_EQ(CellAt(run.screen, 80, 8), "█");
  EXPECT_EQ(CellAt(run.screen, 80, 3), "▒");
  EXPECT_EQ(CellAt(run.screen, 1, 6), "█");
}

TEST(Viewer, ScrollsALongList) {
  ScratchDir dir;
  std::vector<HelpTopicSource> topics;
  for (int i = 1; i <= 30; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "T%02d", i);
    topics.push_back({name, {std::string("text of ") + name}});
  }
  dir.Write("L.HLP", CodeHelpFile(topics));
  const std::vector<std::string> args = {"/D=" + dir.path(), "/F=L.HLP"};
  struct Case {
    const char* keys;
    const char* top;  // first name in the list
    const char* box;
  };
  // The end entry makes it 31 entries for 21 rows. PgDn goes from 1 to 22, which pulls the top to
  // 22 - 20 = 2, and End gives 31 - 20 = 11. From there Up 20 reaches entry 11, still in view; the
  // 21st Up scrolls to T10.
  const Case cases[] = {
      {"{PgDn}", "T02", "[ 22 ]"},       {"{PgDn}{PgDn}", "T11", "[ 31 ]"},
      {"{End}", "T11", "[ 31 ]"},        {"{End}{Up 20}", "T11", "[ 11 ]"},
      {"{End}{Up 21}", "T10", "[ 10 ]"}, {"{End}{PgUp}", "T10", "[ 10 ]"},
      {"{End}{Home}", "T01", "[ 01 ]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ViewerRun run = RunViewer(args, c.keys);
    EXPECT_EQ(TextAt(run.screen, 3, 2, 3), c.top);
    EXPECT_EQ(TextAt(run.screen, 13, 1, 6), c.box);
  }
}

struct BadFileCase {
  const char* what;
  std::string bytes;
  const char* topic_box;
  const char* first_name;
};

// A damaged help file never stops the viewer: a bad topic shows empty.
TEST(Viewer, SurvivesDamagedFiles) {
  // In the last case the offsets are right: the index takes 3 + 17 + 18 = 38 bytes, where A
  // begins, and 62 bytes with CR LF end at 102, where B begins. It is the decoded line that grows
  // too long. A count of 7 over a single entry must give one entry.
  const BadFileCase cases[] = {
      {"no entries", "0\r\n", "[ 00 ]", ""},
      {"an empty file", "", "[ 00 ]", ""},
      {"n larger than the entries", "7\r\nA            9999\r\n", "[ 01 ]", "A"},
      {"offsets backwards", "3\r\nA            50\r\nB            40\r\nC            0\r\n",
       "[ 01 ]", "A"},
      {"a line that decodes too long",
       "2\r\nA            38\r\nB            102\r\n" + std::string(62, '\x1F') + "\r\n", "[ 01 ]",
       "A"},
  };
  for (const BadFileCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    dir.Write("BAD.HLP", c.bytes);
    // The keys pass through list and text. Home then brings the list back to entry 1, and no name
    // begins with x, y or z, so the box has to show 01, or 00 without entries.
    ViewerRun run = RunViewer({"/D=" + dir.path(), "/F=BAD.HLP"},
                              "{Down}{End}{Enter}{PgDn}{Down}{Enter}{Up}{Home}xyz");
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(TextAt(run.screen, 13, 1, 6), c.topic_box);
    EXPECT_EQ(TextAt(run.screen, 3, 2, 1), c.first_name[0] ? c.first_name : " ");
  }
}

TEST(Viewer, UnreadableFile) {
  ScratchDir dir;
  const std::vector<std::string> args = {"/D=" + dir.path(), "/F=NONE.HLP"};
  // Written from column 30 of row 18 on; what passes the screen's edge goes
  // on in the next row.
  const std::string message = "Unable to Read> " + dir.path() + "/NONE.HLP";
  // Columns 30 to 80 are 51 cells; only a longer message runs on into row 19, which is what this
  // test looks at.
  ASSERT_GT(message.size(), 51u);
  auto shown = [](const ViewerRun& run) {
    return TextAt(run.screen, 30, 18, 51) + TextAt(run.screen, 1, 19, 80);
  };
  // Waiting for the key: the script ends the run there.
  ViewerRun waiting = RunViewer(args, "");
  EXPECT_EQ(waiting.status, 3);
  EXPECT_EQ(shown(waiting).substr(0, message.size()), message);
  EXPECT_EQ(TextAt(waiting.screen, 1, 1, 8), "┌── TOPI");
  // A key ends it with status 1, the screen cleared and the cursor back.
  for (const char* key : {"x", "{F1}"}) {
    SCOPED_TRACE(key);
    ViewerRun run = RunViewer(args, key);
    EXPECT_EQ(run.status, 1);
    // The dump still has the message, while the next two checks look at the video after the viewer
    // has ended.
    EXPECT_EQ(shown(run).substr(0, message.size()), message);
    EXPECT_TRUE(run.cleared_after);
    EXPECT_TRUE(run.cursor_visible_after);
  }
}

TEST(Viewer, ChildProcessOnly) {
  // A directory alone does not count as a call from planix: without /F= has_file stays false, and
  // the viewer stops with its banner.
  ViewerRun run = RunViewer({"/D=C:\\"}, "{Esc}");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(TextAt(run.screen, 1, 1, 45), "VORDA  Help Viewer for the PLANIX Spreadsheet");
  EXPECT_EQ(TextAt(run.screen, 1, 2, 19), "Child Process Only!");
}

TEST_F(ViewerTest, EscapeEndsAndRestoresTheScreen) {
  // Esc has to end the viewer from the list and from the text alike.
  for (const char* keys : {"{Esc}", "{Down}{Enter}{Esc}"}) {
    SCOPED_TRACE(keys);
    ViewerRun run = Run(keys);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(TextAt(run.screen, 1, 1, 9), "┌── TOPIC");  // the screen before it was cleared
    EXPECT_TRUE(run.cleared_after);
    EXPECT_TRUE(run.cursor_visible_after);
  }
}

}  // namespace
}  // namespace planix
