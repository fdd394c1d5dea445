// The text editor (Word of the search menu): the 20 cells of the pointer's
// column from the window's top row, edited as lines of up to 78 characters
// with word wrap at the right margin of the ruler. Only the lines that
// changed are written back, as labels with their prefix (the default prefix
// for new lines); an emptied line erases its cell. A wrap that would push
// text off line 20 is refused with a beep.
#pragma once

#include <cstdint>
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

// The editor's lines and their editing, without the screen. A line's
// prefix travels with it when lines move.
class WordEditorText {
 public:
  WordEditorText();
  std::vector<std::string> lines;
  std::vector<char> prefixes;  // 0: a new line (the default prefix)
  int margin = kEditorDefaultMargin;
  bool justify = false;

  // Types `c` at (line, column); at the margin the line is cut at its last
  // blank and the rest goes to a new line below. False, nothing changed,
  // when that needs line 20 while it is in use, or a line past the last.
  bool Type(int& line, int& column, char c);
  // Backspace at column 0: the line joined to the previous one, the joined
  // text wrapped again at the margin. False on the first line.
  bool JoinWithPrevious(int& line, int& column);
  // An empty line inserted below `line`; false when line 20 is in use.
  bool InsertLineBelow(int line);
  // Dots with the digits 1..8 every ten columns, "R" at the margin.
  std::string Ruler() const;

 private:
  bool Wrap(int line, int& cursor_line, int& cursor_column);
  void InsertAt(int line, std::string text, char prefix);
};

void RunWordEditor(CommandContext& context);

}  // namespace planix
