// The text editor (Word of the search menu): the 20 cells of the pointer's
// column from the window's top row, edited as lines of up to 78 characters
// with word wrap at the right margin of the ruler. Only the lines that
// changed are written back, as labels with the default prefix when the entry
// rules would not take them as typed. A wrap that would push text off line
// 20 is refused with a beep.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "commands/command_context.h"

namespace planix {

inline constexpr int kEditorLines = 20;
inline constexpr int kEditorLineMax = 78;
inline constexpr int kEditorDefaultMargin = 72;
inline constexpr uint32_t kEditorMemoryNeeded = 16000;
inline constexpr std::string_view kInsufficientMemory = "Insufficient Memory";
inline constexpr std::string_view kEditorTopLine =
    "                > ESC-Exit                      F2-Ruler  F7-";

// The editor's lines and their editing, without the screen.
class WordEditorText {
 public:
  WordEditorText();
  std::vector<std::string> lines;
  int margin = kEditorDefaultMargin;
  bool justify = false;
  // Types `c` at (line, column); wraps at the margin. False (nothing
  // changed) when the wrap would need a line past the last.
  bool Type(int& line, int& column, char c);
  // Backspace at column 0: the line joined to the previous one and the
  // joined text wrapped again. False on the first line or when no room.
  bool JoinWithPrevious(int& line, int& column);
  // Enter at column 0: an empty line inserted below; false when line 20 is
  // in use.
  bool InsertLineBelow(int line);
  // The ruler: dots with the digits 1..8 every ten columns, "R" at the margin.
  std::string Ruler() const;
};

void RunWordEditor(CommandContext& context);

}  // namespace planix
