/*
 * Runs the nested menus: each level builds a box from one line of the menu file, lets the user
 * choose, runs the chosen item's command and then opens the submenu by recursion. Levels and
 * commands talk through state_: RunMenu presets the result, a command may overwrite it, and
 * RunMenu reads it back to close, repeat or return. Depth and title are shared too, so each level
 * keeps its own in locals and puts them back on every pass.
 */
#include "ui/menu_runner.h"

#include <algorithm>

#include "ui/key_input.h"
#include "ui/menu_pick_list.h"
#include "ui/text_screen.h"

namespace planix {

namespace {

// Counts a RunMenu call in progress for as long as it runs.
class TreeLevel {
 public:
  explicit TreeLevel(int& level) : level_(level) { ++level_; }
  ~TreeLevel() { --level_; }
  TreeLevel(const TreeLevel&) = delete;
  TreeLevel& operator=(const TreeLevel&) = delete;

 private:
  int& level_;
};

class BlankingSuppressed {
 public:
  explicit BlankingSuppressed(KeyInput& keys) : keys_(keys) { keys_.SetBlankingSuppressed(true); }
  ~BlankingSuppressed() { keys_.SetBlankingSuppressed(false); }
  BlankingSuppressed(const BlankingSuppressed&) = delete;
  BlankingSuppressed& operator=(const BlankingSuppressed&) = delete;

 private:
  KeyInput& keys_;
};

}  // namespace

MenuRunner::MenuRunner(TextScreen& screen, KeyInput& keys, MenuSettings& settings)
    : screen_(screen), keys_(keys), settings_(settings) {
  // The routines of the menu system itself, from the command table.
  for (const CommandRow& row : kMenuCommands) {
    switch (row.group) {
      case CommandGroup::kNone:
        // An empty routine still counts as bound, so RunCommand reports no error and the result
        // set by RunMenu stands.
        commands_.Bind(row.number, [] {});
        break;
      case CommandGroup::kMenuTitle:
        commands_.Bind(row.number, TitleCommand(row.what));
        break;
      case CommandGroup::kMenuReturn:
        commands_.Bind(row.number, ReturnCommand());
        break;
      default:
        break;
    }
  }
  state_.working_width = settings_.menu_width;
}

MenuFileResult MenuRunner::LoadMenuFile(DosFiles& files, std::string_view home_dir,
                                        bool alternate) {
  return ::planix::LoadMenuFile(files, home_dir, alternate, file_);
}

void MenuRunner::RunCommand(int number) {
  if (commands_.Run(number)) return;
  if (hooks_.show_error) {
    hooks_.show_error(kNotAvailable);
  } else {
    keys_.ErrorBeep();
  }
  // Set after the hook has run, so the menu is shown again instead of closing on the positive
  // result RunMenu put there.
  state_.result = 0;
}

void MenuRunner::SetMenuDepth(int depth) {
  state_.depth = std::clamp(depth, 1, MenuState::kPathDepths);
}

std::string_view MenuRunner::MenuPath(int depth) const {
  if (depth < 1 || depth > MenuState::kPathDepths) return {};
  // Index 0 is unused, so depth 16 is the last of 17 strings. The view points into state_ and
  // lasts only until that string changes.
  return state_.path[static_cast<size_t>(depth)];
}

void MenuRunner::SetMenuTitle(std::string_view title) {
  state_.title = std::string(title.substr(0, MenuState::kTitleMax));
  if (hooks_.show_title) hooks_.show_title(state_.title);
}

// The routine holds its own copy of the title, because the view may not outlive this call.
MenuCommand MenuRunner::TitleCommand(std::string_view title) {
  return [this, text = std::string(title)] { SetMenuTitle(text); };
}

MenuCommand MenuRunner::ReturnCommand() {
  return [this] { state_.result = -1; };
}

// The words of the box and word_entry grow in step, which lets RunMenu turn a chosen word back
// into its entry. A separator takes a word of its own, so entries 0 and 1 with a rule before the
// second give word_entry {0, -1, 1}.
OptionBox MenuRunner::MenuBox(int line, std::vector<MenuEntry>& entries,
                              std::vector<int>& word_entry) const {
  entries.clear();
  word_entry.clear();
  OptionBox box;
  const MenuLine* menu_line = file_.Line(line);
  if (menu_line == nullptr) return box;
  entries = ParseMenuLine(menu_line->text, file_.ItemCount(), file_.LineCount());
  int column_height = -1;
  for (size_t k = 0; k < entries.size() && box.Count() < menu_format::kMaxWords; ++k) {
    const MenuItem* item = file_.Item(entries[k].item);
    std::string_view name = item->name;
    bool separator = false, second_column = false;
    // Two passes take off one mark of each kind in either order; a mark that is repeated stays in
    // the name as text.
    for (int i = 0; i < 2 && !name.empty(); ++i) {
      if (!separator && static_cast<uint8_t>(name.front()) == menu_format::kSeparatorMark) {
        separator = true;
        name.remove_prefix(1);
      } else if (!second_column && name.front() == menu_format::kSecondColumn) {
        second_column = true;
        name.remove_prefix(1);
      }
    }
    // Taken before the rule is added, so a rule in front of the item goes to the second column
    // with it. With three words so far the height is 3; a mark on the first word has no effect.
    if (second_column && column_height < 0 && box.Count() > 0) column_height = box.Count();
    if (separator) {
      if (box.Count() + 2 > menu_format::kMaxWords) break;
      OptionWord rule;
      rule.separator = true;
      box.words.push_back(std::move(rule));
      word_entry.push_back(-1);
    }
    OptionWord word;
    word.text = std::string(name.substr(0, menu_format::kWordMax));
    for (char& c : word.text) {
      if (c == '\0') c = ' ';
      if (c == menu_format::kArrowMark) c = static_cast<char>(menu_format::kArrow);
    }
    if (hooks_.item_suffix) {
      word.suffix = hooks_.item_suffix(entries[k].item);
      if (word.text.size() + word.suffix.size() > kShownMax) {
        word.suffix.resize(kShownMax - word.text.size());
      }
    }
    word.description = item->description;
    box.words.push_back(std::move(word));
    word_entry.push_back(static_cast<int>(k));
  }
  box.column_height = column_height < 0 ? box.Count() : column_height;
  return box;
}

bool MenuRunner::RunMenu(int line) {
  if (file_.Line(line) == nullptr) return false;
  if (state_.depth > MenuState::kMaxDepth) {
    keys_.ErrorBeep();
    return false;
  }
  const int depth = state_.depth;
  TreeLevel level(state_.tree_level);
  // The title this menu was opened under; shown again whenever the menu
  // reappears after a command or a submenu changed it.
  const std::string title = state_.title;
  for (;;) {
    if (state_.title != title) SetMenuTitle(title);
    state_.depth = depth;
    std::vector<MenuEntry> entries;
    std::vector<int> word_entry;
    OptionBox box = MenuBox(line, entries, word_entry);
    const MenuLine* menu_line = file_.Line(line);
    if (menu_line == nullptr) return false;  // a command replaced the menu file
    // Entries are stored from 1 but indexed from 0, and words are counted from 1: a stored 2 with
    // word_entry {0, -1, 1} is index 1 and preselects word 3. Without a match the first word is
    // used.
    const int current_entry = menu_line->current_entry - 1;
    int word = 1;
    for (size_t i = 0; i < word_entry.size(); ++i) {
      if (word_entry[i] == current_entry) {
        word = static_cast<int>(i) + 1;
        break;
      }
    }
    const int choice = ChooseOption(std::move(box), word);
    if (choice < 1 || choice > static_cast<int>(word_entry.size())) return false;
    const int entry_index = word_entry[static_cast<size_t>(choice - 1)];
    if (entry_index < 0) return false;
    const MenuEntry entry = entries[static_cast<size_t>(entry_index)];

    // Preset to a positive value, so a command that leaves the result alone closes the menus.
    state_.result = entry_index + 1;
    // Looked up again, because a command run by a macro during the choice may have replaced the
    // menu file.
    if (MenuLine* chosen_line = file_.Line(line)) chosen_line->current_entry = entry_index + 1;
    state_.depth = depth + 1;
    // An item that opens a submenu runs its routine only to prepare it (a
    // title, the status words of the items below): one not built yet must
    // not stand between the user, or a macro, and the submenu.
    if (entry.submenu == 0 || commands_.Bound(entry.item)) RunCommand(entry.item);
    if (state_.result < 0) {
      // Cleared so that this level uses up the return request and the parent simply shows itself
      // again.
      state_.result = 0;
      state_.depth = depth;
      return false;
    }
    bool chosen = true;
    if (entry.submenu != 0) chosen = RunMenu(entry.submenu);
    state_.depth = depth;
    // A submenu left by ESC gives false and a refused command gives result 0; both show this menu
    // again.
    if (chosen && state_.result != 0) return true;
  }
}

void MenuRunner::RunMainMenu() {
  keys_.WaitButtonsReleased();
  BlankingSuppressed blanking(keys_);
  state_.working_width = settings_.menu_width;
  state_.depth = 1;
  SetMenuTitle(kMainMenuTitle);
  RunMenu(1);
  state_.depth = 1;
}

int MenuRunner::ChooseOption(std::string_view option_text,
                             std::span<const std::string_view> descriptions, int choice) {
  return ChooseOption(ParseOptionText(option_text, descriptions), choice);
}

int MenuRunner::ChooseOption(OptionBox box, int choice) {
  // A chooser of its own for every box: a macro command run while one box
  // waits for its key may open another.
  OptionChooser chooser(screen_, keys_, settings_, state_, hooks_);
  return chooser.ChooseOption(std::move(box), choice);
}

int MenuRunner::PickFromList(std::span<const std::string> items, int stride, int count,
                             std::string_view title) {
  // The qualified name is needed, as this member hides the free function.
  return ::planix::PickFromList(screen_, keys_, settings_, items, stride, count, title);
}

}  // namespace planix
