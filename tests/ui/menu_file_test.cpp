/*
 * Checks the reader for coded menu files: splitting the bytes into items and menu lines, parsing
 * one menu line into entries, and loading a file from a DOS directory. Most tests write the
 * decoded text and code it with CodeMenuText before passing it to DecodeMenuFile. The text holds
 * pairs of name and description lines up to a name line "!", then one line per menu. Items and
 * menus are numbered from 1, and a lookup outside the range gives a null pointer.
 */
#include "ui/menu_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "screen_fixture.h"
#include "platform/dos_files.h"

namespace planix {
namespace {

std::string Repeat(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(MenuFileTest, DecodesItemsAndMenus) {
  MenuFile file =
      DecodeMenuFile(CodeMenuText("Save File\nWrite it\nQuit\n@\n!\n1/2,2 ; the main menu\n2\n"));
  ASSERT_EQ(file.ItemCount(), 2);
  // The explicit length 9 is needed because the name contains a NUL, at which a plain literal
  // would be cut to "Save".
  EXPECT_EQ(file.Item(1)->name, std::string("Save\0File", 9));  // the blank kept as NUL
  EXPECT_EQ(file.Item(1)->description, "Write it");
  EXPECT_EQ(file.Item(2)->description, "@");
  ASSERT_EQ(file.LineCount(), 2);
  // The text from ";" on is dropped, but the blank before it stays. ParseMenuLine has to cope with
  // such blanks.
  EXPECT_EQ(file.Line(1)->text, "1/2,2 ");
  EXPECT_EQ(file.Line(1)->current_entry, 1);
  EXPECT_EQ(file.Item(0), nullptr);
  EXPECT_EQ(file.Item(3), nullptr);
  EXPECT_EQ(file.Line(3), nullptr);
}

TEST(MenuFileTest, LineEndsAndEndOfFileMark) {
  // CR alone, LF alone and CR LF each end one line; 1Ah ends the file.
  std::string bytes;
  // The bytes are built by hand because CodeMenuText ends every line with CR LF. Characters are
  // coded one by one, while the line ends and the 1Ah mark are stored as they are.
  for (char c : std::string_view("A")) bytes += static_cast<char>(menu_format::Code(c));
  bytes += '\r';
  for (char c : std::string_view("a")) bytes += static_cast<char>(menu_format::Code(c));
  bytes += '\n';
  bytes += static_cast<char>(menu_format::Code('!'));
  bytes += "\r\n";
  bytes += static_cast<char>(menu_format::Code('1'));
  bytes += '\x1A';
  bytes += static_cast<char>(menu_format::Code('9'));
  bytes += "\r\n";
  MenuFile file = DecodeMenuFile(bytes);
  ASSERT_EQ(file.ItemCount(), 1);
  EXPECT_EQ(file.Item(1)->name, "A");
  EXPECT_EQ(file.Item(1)->description, "a");
  ASSERT_EQ(file.LineCount(), 1);
  // The last line has no line end before 1Ah and still counts; the '9' after the mark must not be
  // joined to it.
  EXPECT_EQ(file.Line(1)->text, "1");
}

TEST(MenuFileTest, EveryLengthAndCountIsBounded) {
  std::string text;
  for (int i = 1; i <= 170; ++i) {
    // Names run to at least 25 characters and descriptions to 300, both past their limits, and
    // there are more items than the table holds.
    text += "Name" + std::to_string(i) + Repeat("x", 20) + "\n" + Repeat("d", 300) + "\n";
  }
  text += "!\n";
  for (int i = 1; i <= 45; ++i) text += Repeat("1,", 200) + "\n";
  MenuFile file = DecodeMenuFile(CodeMenuText(text));
  ASSERT_EQ(file.ItemCount(), menu_format::kMaxItems);
  EXPECT_EQ(file.Item(1)->name.size(), menu_format::kNameMax);
  // Item 160 still begins with "Name160", so the overlong lines before it were cut and not carried
  // over into further lines, which would have shifted the numbering.
  EXPECT_EQ(file.Item(160)->name.substr(0, 7), "Name160");
  EXPECT_EQ(file.Item(1)->description.size(), menu_format::kDescriptionMax);
  // The menu lines are tested the same way: 45 lines of 400 characters each, cut both in number
  // and in length.
  ASSERT_EQ(file.LineCount(), menu_format::kMaxLines);
  EXPECT_EQ(file.Line(1)->text.size(), menu_format::kLineMax);
}

TEST(MenuFileTest, OnlyANameLineCanEndTheItemSection) {
  // The description "!?" belongs to its item; the next name line "!" ends it.
  MenuFile file = DecodeMenuFile(CodeMenuText("One\n!?\n!\n1\n"));
  ASSERT_EQ(file.ItemCount(), 1);
  EXPECT_EQ(file.Item(1)->description, "!?");
  ASSERT_EQ(file.LineCount(), 1);
  // A file without "!" has items and no menus.
  EXPECT_EQ(DecodeMenuFile(CodeMenuText("One\nx\n")).LineCount(), 0);
}

TEST(MenuFileTest, ParsesMenuLines) {
  struct Case {
    const char* text;
    std::vector<std::pair<int, int>> entries;  // item, submenu
  };
  const Case cases[] = {
      {"3/2,-4,5", {{3, 2}, {5, 0}}},
      {"1/-2", {{1, 2}}},                        // a menu number's sign is dropped
      {" 2 / 3 , 4 ", {{2, 3}, {4, 0}}},         // blanks around numbers
      {"1/9,2/0,3/", {{1, 0}, {2, 0}, {3, 0}}},  // no such menu: opens nothing
      {"0,11,x,,1a,5", {{5, 0}}},                // no such item, not numbers, empty
      {"99999,+2", {{2, 0}}},                    // far too large, explicit sign
      {"1/2                    9", {{1, 2}}},    // an entry is read as 20 characters
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // With 10 items and 3 menus as the limits, a bad item number drops its entry, while a bad menu
    // number keeps the entry with submenu 0. So "11" disappears, but "1/9" becomes {1, 0}.
    std::vector<MenuEntry> entries = ParseMenuLine(c.text, 10, 3);
    std::vector<std::pair<int, int>> got;
    for (const MenuEntry& e : entries) got.emplace_back(e.item, e.submenu);
    EXPECT_EQ(got, c.entries);
  }
}

// A temporary directory that serves as DOS drive D:. files_ is held by pointer because it can be
// built only after mkdtemp has supplied the directory's name.
class ScratchHome {
 public:
  ScratchHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "planix-menu-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    files_ = std::make_unique<DosFiles>(DosFiles::DriveMap{{'D', root_}}, root_);
  }
  ~ScratchHome() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(root_ + "/" + name, std::ios::binary) << bytes;
  }
  DosFiles& files() { return *files_; }

 private:
  std::string root_;
  std::unique_ptr<DosFiles> files_;
};

TEST(MenuFileTest, LoadsTheChosenFileOrReportsItMissing) {
  ScratchHome home;
  MenuFile file;
  // A missing file comes back as a status with a message and an exit status of 1, not as an
  // exception, and `file` remains empty.
  MenuFileResult missing = LoadMenuFile(home.files(), "D:\\", false, file);
  EXPECT_EQ(missing.status, MenuFileStatus::kMissing);
  EXPECT_EQ(missing.report, "Menu file not found");
  EXPECT_EQ(missing.exit_status, 1);
  EXPECT_EQ(file.ItemCount(), 0);

  home.Write("PLANIX.mnu", CodeMenuText("First\nd\n!\n1\n"));
  // Both files exist before the first load, so the flag alone decides which is read: false takes
  // PLANIX.mnu, true takes PLANIX.mn2.
  home.Write("PLANIX.mn2", CodeMenuText("Second\nd\n!\n1\n"));
  MenuFileResult loaded = LoadMenuFile(home.files(), "D:\\", false, file);
  EXPECT_EQ(loaded.status, MenuFileStatus::kLoaded);
  EXPECT_EQ(loaded.exit_status, 0);
  EXPECT_EQ(file.Item(1)->name, "First");
  // Loads into the MenuFile that already holds "First"; the new items must replace the old ones,
  // not follow them.
  ASSERT_EQ(LoadMenuFile(home.files(), "D:\\", true, file).status, MenuFileStatus::kLoaded);
  EXPECT_EQ(file.Item(1)->name, "Second");
}

}  // namespace
}  // namespace planix
