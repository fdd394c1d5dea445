// What the menu boxes and pick lists share: the placement settings the shell
// keeps in its settings block, the callbacks into the layers above, and the
// state of the open menus (depth, path, title, result).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace planix {

// The shell fills this from its settings block and keeps it current (macro
// MENUXY and MENUWIDTH, the DEFAULT "A" option, a display change). The menus
// read it for every box and write back only `menu_col` (the "." move, and
// the pull-back of a box that would pass the right edge). `menu_width` is
// never written: a box wider than it widens only a working copy.
struct MenuSettings {
  int menu_row = 1;         // MenuRow: top frame row of the menu box
  int menu_col = 0;         // MenuCol: left frame column of the menu box
  int menu_width = 10;      // MenuWidth: the least inner width of a box
  int description_row = 0;  // where the current word's description is shown
  int screen_rows = 25;
  int screen_cols = 80;
  uint8_t vscroll_char = 0xB1;  // pick-list scroll bar
  uint8_t point_char = 0x04;    // its thumb
};

// Callbacks into the layers above; any may be empty.
struct MenuHooks {
  // MenuTitle changed: show it in the mode indicator.
  std::function<void(std::string_view title)> show_title;
  // The error box ("Not available yet" for a command without a routine).
  std::function<void(std::string_view message)> show_error;
  // A status shown after an item's name in its menu (the graph type, the
  // print range, "< ON >"...). Counted in the box width, never a hotkey.
  std::function<std::string(int item)> item_suffix;
  // An invalid key in a menu box while a macro runs ("Syntax Error").
  // Empty: the error beep, as for typed keys.
  std::function<void()> macro_syntax_error;
  // The control panel is being updated (macro PANELOFF clears it); boxes
  // are not drawn while it is not. Empty: always.
  std::function<bool()> panel_updating;
};

struct MenuState {
  // Menus nested deeper than this are not opened (the error beep sounds),
  // so menu lines that open each other cannot recurse without end.
  static constexpr int kMaxDepth = 8;
  // Depths whose path names are kept: the menus plus the questions of a
  // command run from the deepest one.
  static constexpr int kPathDepths = 16;
  static constexpr size_t kTitleMax = 8;
  static constexpr size_t kPathMax = 30;

  int depth = 1;      // MenuDepth: 1 for the main menu
  int result = 0;     // MenuResult
  std::string title;  // MenuTitle
  // MenuPath: path[d] is the word chosen at depth d, upper-cased.
  std::array<std::string, kPathDepths + 1> path;
  // The box width in use: starts at MenuWidth when the main menu opens and
  // grows to the widest box seen since.
  int working_width = 10;
  // RunMenu calls in progress (0: a box opened outside the menu tree).
  int tree_level = 0;
};

}  // namespace planix
