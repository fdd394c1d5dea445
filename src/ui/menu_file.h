// The menu file, read once at start-up: the items (a name and a one-line
// description for each command number) and the menu lines that say which
// items each menu shows and which item opens which menu. The stored form is in
// ui/menu_file_format.h. The file is outside input: every length and number in
// it is bounded here or where it is used, so no file can make a menu overflow.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/menu_file_format.h"

namespace planix {

class DosFiles;

struct MenuItem {
  // At most 16 characters; every blank is stored as NUL so the name stays
  // one word of a menu, and is shown as a blank.
  std::string name;
  std::string description;  // at most 240 characters; "@" means "Exit this menu"
};

struct MenuLine {
  std::string text;       // the entry list as written, comment removed, at most 255
  int current_entry = 1;  // the entry chosen last time, 1-based
};

// One entry of a menu line after checking: an item that exists and, when it
// opens one, a menu that exists.
struct MenuEntry {
  int item = 0;     // 1..item count
  int submenu = 0;  // 0 for none, else 1..line count
};

struct MenuFile {
  std::vector<MenuItem> items;  // item n is items[n - 1]; at most 160
  std::vector<MenuLine> lines;  // menu n is lines[n - 1]; at most 40

  int ItemCount() const { return static_cast<int>(items.size()); }
  int LineCount() const { return static_cast<int>(lines.size()); }
  // Null outside 1..count.
  const MenuItem* Item(int number) const;
  MenuLine* Line(int number);
  const MenuLine* Line(int number) const;
};

// Decodes a coded menu file fed in pieces of any size. Lines are cut at 255
// characters, names at 16, descriptions at 240; items past 160 and menu lines
// past 40 are dropped.
class MenuFileReader {
 public:
  void Feed(std::string_view bytes);
  // Ends a last line that had no line end.
  void Finish();
  // True once nothing further in the file can be kept (40 menu lines read,
  // or the end-of-file mark seen).
  bool Done() const { return done_; }
  MenuFile Take() { return std::move(file_); }

 private:
  void EndLine();
  void TakeLine(std::string line);

  MenuFile file_;
  std::string current_;
  size_t line_length_ = 0;
  bool in_line_ = false;
  bool after_cr_ = false;
  bool done_ = false;
  bool in_menus_ = false;
  bool want_description_ = false;
  size_t items_seen_ = 0;  // including those past 160, whose lines are skipped
};

// The whole file from its bytes.
MenuFile DecodeMenuFile(std::string_view bytes);

// The entries of a menu line. Each entry is read as at most 20 characters;
// an entry whose item number is not a number of an existing item (negative,
// 0, too large, or not a number) is left out; a menu number is taken as its
// absolute value and ignored (the item opens nothing) when no such menu
// exists. Blanks around the numbers are allowed.
std::vector<MenuEntry> ParseMenuLine(std::string_view text, int item_count, int line_count);

enum class MenuFileStatus : uint8_t { kLoaded, kMissing };

struct MenuFileResult {
  MenuFileStatus status = MenuFileStatus::kMissing;
  // For a missing file: "Menu file not found", to be written on the cleared
  // text screen before the program ends with exit_status 1.
  std::string report;
  int exit_status = 0;
};

// LoadMenuFile(): reads home_dir + "PLANIX.mnu" (or "PLANIX.mn2" when
// `alternate`, the "/P" start option) into `file`. `file` is left empty when
// the file cannot be opened.
MenuFileResult LoadMenuFile(DosFiles& files, std::string_view home_dir, bool alternate,
                            MenuFile& file);

}  // namespace planix
