// ChooseOption: the box of words that serves every menu and every question
// with a few answers. The words stand in one or two columns, each with a
// hotkey and a one-line description; the box is drawn under the path of the
// words chosen at the earlier menu depths.
//
//   ┌──────────────┐   MenuRow
//   │ WORKSHEET    │   path rows, one per earlier depth
//   ╞══════════════╡   (depth > 1 only)
//   │ Global       │   words; a separator word is ├────┤
//   └──────────────┘
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/menu_settings.h"

namespace planix {

class KeyInput;
class TextScreen;

struct OptionWord {
  std::string text;         // as shown (code page 437; a NUL of a name is a blank)
  std::string suffix;       // status shown after the text, never searched for hotkeys
  std::string description;  // "@": "Exit this menu"
  bool separator = false;   // a ├──┤ row that cannot be chosen
  int hotkey = -1;          // index into text of the hotkey character, -1 for none
};

struct OptionBox {
  std::vector<OptionWord> words;  // at most 24
  // Words in the first column; the rest form the second.
  int column_height = 0;
  int Columns() const { return column_height < static_cast<int>(words.size()) ? 2 : 1; }
  int Count() const { return static_cast<int>(words.size()); }
  // Number of word rows: the taller column.
  int Rows() const;
};

// Splits an option text: words separated by blanks, a "/" before a word
// starts the second column, a word beginning with C4h is a separator. At most
// 24 words of at most 30 characters. `descriptions` go to the words that are
// not separators, in order.
OptionBox ParseOptionText(std::string_view option_text,
                          std::span<const std::string_view> descriptions);

// Each word's hotkey is its first character (upper-cased) that is not already
// the hotkey of an earlier word; a blank (or a NUL standing for one) ends the
// search, and separators get none.
void AssignHotkeys(OptionBox& box);

// Where a box stands on the screen (0-based, frame included).
struct OptionBoxLayout {
  int left = 0, top = 0;     // frame corner
  int width = 0;             // inner width (the working MenuWidth)
  int bottom = 0;            // bottom frame row
  int first_path_depth = 1;  // the earliest depth whose path row is shown
  int path_rows = 0;
  bool depth_separator = false;
  int first_word_row = 0;
  int column_width = 0;  // of the first column; the second takes the rest

  int Right() const { return left + width + 1; }
  int Height() const { return bottom - top + 1; }
  // Screen position of word i (0-based): the cell's first column and row.
  int WordCol(const OptionBox& box, int i) const;
  int WordRow(const OptionBox& box, int i) const;
  int CellWidth(const OptionBox& box, int i) const;
  // The word under a screen position, -1 for none.
  int WordAt(const OptionBox& box, int col, int row) const;
};

class OptionChooser {
 public:
  OptionChooser(TextScreen& screen, KeyInput& keys, MenuSettings& settings, MenuState& state,
                const MenuHooks& hooks);

  // Shows the box with word `choice` (1-based) current and returns the word
  // chosen, 1..count, or count + 1 after ESC (the same for every caller; an
  // empty box beeps and gives 1). Sets the path at the current depth.
  int ChooseOption(OptionBox box, int choice);

  // The widths a box needs: the longest text and suffix plus a blank on each
  // side, per column.
  static int NeededWidth(const OptionBox& box);
  // Places the box: one column too tall for the screen is folded into two;
  // the working width grows to the box and the box is pulled in from the
  // right edge (which moves MenuCol); on a short screen it moves up and the
  // oldest path rows give way. Exposed for tests.
  OptionBoxLayout PlaceBox(OptionBox& box);

 private:
  struct Event;

  void Open(const OptionBox& box, const OptionBoxLayout& layout);
  void Close();
  void DrawWord(const OptionBox& box, const OptionBoxLayout& layout, int i, bool current);
  void ShowCurrent(const OptionBox& box, const OptionBoxLayout& layout, int i);
  Event NextEvent(const OptionBox& box, const OptionBoxLayout& layout, int current, bool drawn);
  void InvalidKey(bool from_macro);

  TextScreen& screen_;
  KeyInput& keys_;
  MenuSettings& settings_;
  MenuState& state_;
  const MenuHooks& hooks_;
  int saved_rects_ = 0;
  bool description_shown_ = false;
  int last_mouse_col_ = -1, last_mouse_row_ = -1;
};

}  // namespace planix
