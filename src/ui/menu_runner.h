// The menu interpreter: the menu tree read from the menu file, the table of
// 160 commands its items run, and the state of the open menus. One object
// serves the whole program; commands reach MenuResult, MenuDepth, MenuPath
// and MenuTitle through it, and ask their multiple-choice questions and pick
// lists through it.
//
// A menu runs as a loop: its box offers the items of its menu line; the chosen
// item's command runs one depth deeper; then the submenu the entry names, if
// any, runs. MenuResult, which the interpreter sets to the chosen entry before
// the command runs, decides what follows: a positive value closes all menus,
// 0 shows the current menu again, a negative value returns to the parent.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/menu_choose.h"
#include "ui/menu_command_table.h"
#include "ui/menu_file.h"
#include "ui/menu_settings.h"

namespace planix {

class DosFiles;
class KeyInput;
class TextScreen;

inline constexpr std::string_view kMainMenuTitle = " -Main-";
inline constexpr std::string_view kNotAvailable = "Not available yet";

class MenuRunner {
 public:
  // Item name and status together are cut to this in a box.
  static constexpr size_t kShownMax = 40;

  // Binds the routines the menu system owns, as the command table
  // (commands/command_table.h) lists them: the menu titles (1, 2, 5, 6 and
  // 10, and the title part of 7, 8 and 9, which their own commands replace),
  // the returns to the previous menu (81, 96) and the numbers without a
  // routine.
  MenuRunner(TextScreen& screen, KeyInput& keys, MenuSettings& settings);
  MenuRunner(const MenuRunner&) = delete;
  MenuRunner& operator=(const MenuRunner&) = delete;

  // LoadMenuFile(): reads PLANIX.mnu (PLANIX.mn2 when `alternate`) from
  // home_dir. A missing file leaves no menus; the caller writes the report on
  // the cleared text screen and ends with its exit status (1).
  MenuFileResult LoadMenuFile(DosFiles& files, std::string_view home_dir, bool alternate);
  void SetMenuFile(MenuFile file) { file_ = std::move(file); }
  const MenuFile& menu_file() const { return file_; }

  MenuHooks& hooks() { return hooks_; }
  CommandTable& commands() { return commands_; }
  void Bind(int number, MenuCommand routine) { commands_.Bind(number, std::move(routine)); }
  // Runs command `number`; one that is not built (the command table says
  // so) shows "Not available yet" and keeps its menu open.
  void RunCommand(int number);

  // Opening the main menu from READY mode: waits for the mouse buttons to be
  // released, starts the working box width from MenuWidth, MenuTitle
  // " -Main-", MenuDepth 1, runs menu 1, MenuDepth 1 again. Screen blanking is
  // suppressed while the menus are open.
  void RunMainMenu();
  // RunMenu(line): the menu interpreter on menu line `line`. True when a
  // command was chosen and the menus close; false after ESC (or a return to
  // the parent), and for a line that does not exist or is nested too deep.
  // An entry that opens a submenu and whose routine is not bound goes
  // straight to its submenu.
  bool RunMenu(int line);

  // ChooseOption(choice): the words of `option_text` (blank-separated; "/"
  // before a word starts the second column; a word beginning with C4h is a
  // separator) with one description per word that is not a separator.
  // Returns the chosen word, 1..count, or count + 1 after ESC.
  int ChooseOption(std::string_view option_text, std::span<const std::string_view> descriptions,
                   int choice);
  int ChooseOption(OptionBox box, int choice);
  // PickFromList(items, stride, count, title): the chosen item, 1..count,
  // or -1 after ESC.
  int PickFromList(std::span<const std::string> items, int stride, int count,
                   std::string_view title);

  int MenuResult() const { return state_.result; }
  void SetMenuResult(int result) { state_.result = result; }
  int MenuDepth() const { return state_.depth; }
  void SetMenuDepth(int depth);
  // The word chosen at `depth`, upper-cased; empty outside the kept depths.
  std::string_view MenuPath(int depth) const;
  const std::string& MenuTitle() const { return state_.title; }
  // Sets MenuTitle (cut to 8) and shows it.
  void SetMenuTitle(std::string_view title);
  // Routines for the table: set the title; return to the previous menu.
  MenuCommand TitleCommand(std::string_view title);
  MenuCommand ReturnCommand();

  // The box of menu line `line` as RunMenu shows it, with the entry each
  // word stands for (-1 for a separator). Empty for a line that does not
  // exist.
  OptionBox MenuBox(int line, std::vector<MenuEntry>& entries, std::vector<int>& word_entry) const;

  const MenuState& state() const { return state_; }

 private:
  TextScreen& screen_;
  KeyInput& keys_;
  MenuSettings& settings_;
  MenuFile file_;
  MenuHooks hooks_;
  MenuState state_;
  CommandTable commands_;
};

}  // namespace planix
