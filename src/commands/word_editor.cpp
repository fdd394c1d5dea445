/*
 * Edits the labels of one sheet column as lines of text on a full screen. RunWordEditor loads
 * kEditorLines rows into a WordEditorText, handles keys until ESC, and only then stores the lines
 * that differ from the loaded copy. Typing and joining go through Wrap, which breaks a line at the
 * margin and pushes the lines below it down. The lines and prefixes vectors run in parallel and
 * keep kEditorLines entries, so an insertion needs an empty last line to drop.
 */
#include "commands/word_editor.h"

#include <algorithm>

#include "commands/config_block.h"
#include "commands/dialogue.h"
#include "commands/erase_commands.h"
#include "commands/job_services.h"
#include "commands/search_commands.h"
#include "commands/settings_services.h"
#include "commands/sheet_window.h"
#include "commands/store_entry.h"
#include "formula/formula_engine.h"
#include "store/cell_record.h"
#include "store/cell_store.h"

namespace planix {

namespace {

// The program's key codes the editor acts on.
namespace editor_key {
constexpr uint8_t kRight = 4;
constexpr uint8_t kRuler = 5;  // F2
constexpr uint8_t kHome = 7;
constexpr uint8_t kBackspace = 8;
constexpr uint8_t kLeft = 11;
constexpr uint8_t kEnter = 13;
constexpr uint8_t kPgUp = 14;
constexpr uint8_t kEnd = 15;
constexpr uint8_t kDown = 16;
constexpr uint8_t kPgDn = 17;
constexpr uint8_t kDel = 19;
constexpr uint8_t kJustify = 21;  // F7
constexpr uint8_t kUp = 25;
constexpr uint8_t kEsc = 27;
}  // namespace editor_key

}  // namespace

// Both vectors get their full size at once, since the other methods index them unchecked. Prefix 0
// means the line has none of its own.
WordEditorText::WordEditorText() : lines(kEditorLines), prefixes(kEditorLines, 0) {}

void WordEditorText::InsertAt(int line, std::string text, char prefix) {
  lines.insert(lines.begin() + line, std::move(text));
  prefixes.insert(prefixes.begin() + line, prefix);
  lines.resize(kEditorLines);
  prefixes.resize(kEditorLines);
}

bool WordEditorText::InsertLineBelow(int line) {
  if (line < 0 || line + 1 >= kEditorLines || !lines.back().empty()) return false;
  InsertAt(line + 1, {}, 0);
  return true;
}

// True also when the line already fits; false, with nothing changed, when there is no room for
// another line.
bool WordEditorText::Wrap(int line, int& cursor_line, int& cursor_column) {
  std::string& text = lines[static_cast<size_t>(line)];
  const size_t m = static_cast<size_t>(margin);
  if (text.size() <= m) return true;
  if (line + 1 >= kEditorLines || !lines.back().empty()) return false;
  // Takes the last blank at or before index margin, so a word ending right at the margin stays.
  // With margin 10, "hello world foo" breaks at 5 into "hello" and "world foo". Without a usable
  // blank the line is cut at the margin itself.
  size_t cut = text.rfind(' ', m);
  if (cut == std::string::npos || cut == 0) cut = m;
  std::string rest = text.substr(cut);
  std::string head = text.substr(0, cut);
  while (!head.empty() && head.back() == ' ') head.pop_back();
  const size_t lead = std::min(rest.find_first_not_of(' '), rest.size());
  rest.erase(0, lead);
  if (justify) head = PadJustifiedLine(std::move(head), margin);
  // The cursor follows its character: in the example above column 8 becomes 8 - (5 + 1) = 2 on the
  // next line. One standing on a dropped blank goes to column 0.
  if (cursor_line == line && static_cast<size_t>(cursor_column) >= cut) {
    cursor_line = line + 1;
    cursor_column = std::max(0, cursor_column - static_cast<int>(cut + lead));
  }
  // Must come before InsertAt, whose insertion invalidates the reference held in text.
  text = std::move(head);
  InsertAt(line + 1, std::move(rest), 0);
  return true;
}

bool WordEditorText::Type(int& line, int& column, char c) {
  std::string& text = lines[static_cast<size_t>(line)];
  column = std::clamp(column, 0, static_cast<int>(text.size()));
  // Wrapping can fail after the character is in, so the full state is kept to undo the insertion.
  const WordEditorText before = *this;
  text.insert(static_cast<size_t>(column), 1, c);
  int new_line = line, new_column = column + 1;
  if (!Wrap(line, new_line, new_column)) {
    *this = before;
    return false;
  }
  line = new_line;
  column = new_column;
  return true;
}

bool WordEditorText::JoinWithPrevious(int& line, int& column) {
  if (line <= 0) return false;
  const int previous = line - 1;
  // The cursor goes to the seam: "abc" and "def" joined give "abcdef" with column 3. The previous
  // line's prefix stays, the removed line's is lost.
  const int join_at = static_cast<int>(lines[static_cast<size_t>(previous)].size());
  std::string joined = lines[static_cast<size_t>(previous)] + lines[static_cast<size_t>(line)];
  lines.erase(lines.begin() + line);
  prefixes.erase(prefixes.begin() + line);
  lines.emplace_back();
  prefixes.push_back(0);
  lines[static_cast<size_t>(previous)] = std::move(joined);
  int new_line = previous, new_column = join_at;
  // The removed line left an empty last line, so the wrap has its room.
  Wrap(previous, new_line, new_column);
  line = new_line;
  column = new_column;
  return true;
}

std::string WordEditorText::Ruler() const {
  std::string ruler;
  for (int d = 1; d <= 8; ++d) ruler += "........." + std::to_string(d);
  ruler.resize(kEditorLineMax, '.');
  if (margin >= 1 && margin <= kEditorLineMax) ruler[static_cast<size_t>(margin - 1)] = 'R';
  return ruler;
}

namespace {

struct EditorScreen {
  SettingsServices& services;
  const WordEditorText& text;
  int top_row;

  void Draw(int line, int column) {
    std::string top = std::string(kEditorTopLine) + (text.justify ? "JUSTIFY" : "RAGGED");
    const std::string position =
        "Row " + std::to_string(top_row + line + 1) + " Col " + std::to_string(column + 1);
    // Overwrites the start of the top line in place, so the mode word at its end does not shift.
    // "Row 8192 Col 80" just fills the 15 characters.
    top.replace(0, std::min(position.size(), size_t{15}), position.substr(0, 15));
    services.WriteRow(0, top);
    services.WriteRow(1, text.Ruler());
    for (int i = 0; i < kEditorLines; ++i) {
      services.WriteRow(2 + i, text.lines[static_cast<size_t>(i)]);
    }
  }
};

// Moves a local margin and stores it on Enter only, so ESC keeps the old one. Lines already there
// are not wrapped anew.
void EditRuler(SettingsServices& services, WordEditorText& text, EditorScreen& screen, int line) {
  int margin = text.margin;
  for (;;) {
    WordEditorText shown = text;
    shown.margin = margin;
    services.WriteRow(1, shown.Ruler());
    const uint8_t key = services.ReadKey();
    if (key == editor_key::kLeft) margin = std::max(1, margin - 1);
    if (key == editor_key::kRight) margin = std::min(kEditorLineMax, margin + 1);
    if (key == editor_key::kEnter) {
      text.margin = margin;
      break;
    }
    if (key == editor_key::kEsc) break;
  }
  screen.Draw(line, 0);
}

}  // namespace

void RunWordEditor(CommandContext& context) {
  SettingsServices* services = context.hooks.settings;
  if (services == nullptr) return;
  const MemoryFigures memory = services->Memory();
  if (uint64_t{memory.conventional_free} + memory.pool_free <= kEditorMemoryNeeded) {
    context.dialogue.ShowError(kInsufficientMemory);
    return;
  }
  const int column = context.window.CurrentCell().column;
  const int top_row = std::clamp(services->WindowTopRow(), 0, kRowCount - kEditorLines);
  CellStore& store = context.store;
  WordEditorText text;
  for (int i = 0; i < kEditorLines; ++i) {
    const CellRef cell{static_cast<int16_t>(column), static_cast<int16_t>(top_row + i)};
    const BlockHandle record = store.FindCell(cell);
    // Numbers, formulas and blanks show as empty lines; they are left alone as long as their line
    // does not change.
    if (record == 0 || store.KindOfRecord(record) != CellKind::kLabel) continue;
    std::string_view label = store.LabelText(record);
    if (!label.empty() && IsLabelPrefix(static_cast<uint8_t>(label.front()))) {
      text.prefixes[static_cast<size_t>(i)] = label.front();
      label.remove_prefix(1);
    }
    text.lines[static_cast<size_t>(i)] = std::string(label.substr(0, kEditorLineMax));
  }
  // Taken after long labels were cut to kEditorLineMax, so one that is not edited counts as
  // unchanged and keeps its full text.
  const WordEditorText loaded = text;

  int line = std::clamp(context.window.CurrentCell().row - top_row, 0, kEditorLines - 1);
  int col = 0;
  {
    FullScreenView view(context.window);
    EditorScreen screen{*services, text, top_row};
    for (;;) {
      // Fetched anew for each key, since inserting and joining lines move the strings.
      std::string& current = text.lines[static_cast<size_t>(line)];
      // Right may step past the end, and Up from column 30 may reach a line of 12 characters; both
      // are brought back here.
      col = std::clamp(col, 0, static_cast<int>(current.size()));
      screen.Draw(line, col);
      const uint8_t key = services->ReadKey();
      if (key == editor_key::kEsc) break;
      switch (key) {
        case editor_key::kUp: line = std::max(0, line - 1); break;
        case editor_key::kDown: line = std::min(kEditorLines - 1, line + 1); break;
        case editor_key::kLeft: col = std::max(0, col - 1); break;
        case editor_key::kRight: ++col; break;
        case editor_key::kHome: col = 0; break;
        case editor_key::kEnd: col = static_cast<int>(current.size()); break;
        case editor_key::kPgUp:
        case editor_key::kPgDn: break;
        case editor_key::kEnter:
          // Enter does not split a line: at column 0 of a filled line it opens an empty one below,
          // elsewhere it moves down.
          if (col == 0 && !current.empty()) {
            if (!text.InsertLineBelow(line)) context.jobs.Beep();
          } else if (line + 1 < kEditorLines) {
            ++line;
            col = 0;
          }
          break;
        case editor_key::kRuler: EditRuler(*services, text, screen, line); break;
        case editor_key::kJustify: text.justify = !text.justify; break;
        case editor_key::kBackspace:
          if (col > 0) {
            current.erase(static_cast<size_t>(col - 1), 1);
            --col;
          } else if (!text.JoinWithPrevious(line, col)) {
            context.jobs.Beep();
          }
          break;
        case editor_key::kDel:
          if (col < static_cast<int>(current.size())) current.erase(static_cast<size_t>(col), 1);
          break;
        default:
          if (key >= 32 && key != 127) {
            if (!text.Type(line, col, static_cast<char>(key))) context.jobs.Beep();
          }
          break;
      }
    }
  }

  // Only what changed goes back to the sheet.
  const char default_prefix = static_cast<char>(store.default_label_prefix());
  for (int i = 0; i < kEditorLines; ++i) {
    const size_t k = static_cast<size_t>(i);
    if (text.lines[k] == loaded.lines[k] && text.prefixes[k] == loaded.prefixes[k]) continue;
    const CellRef cell{static_cast<int16_t>(column), static_cast<int16_t>(top_row + i)};
    // An emptied line erases its cell instead of storing a label with a prefix alone.
    if (text.lines[k].empty()) {
      if (store.FindCell(cell) != 0) EraseRange(context.engine, RangeRef::Of(cell, cell));
      continue;
    }
    // The prefix in front makes StoreEntry take the line as a label, so a line reading 12 is not
    // stored as a number.
    const char prefix = text.prefixes[k] != 0 ? text.prefixes[k] : default_prefix;
    if (context.entry.StoreEntry(std::string(1, prefix) + text.lines[k], cell) !=
        EntryOutcome::kStored) {
      break;  // refused (protection, memory): reported; the rest stays
    }
  }
  context.window.GoTo(CellRef{static_cast<int16_t>(column), static_cast<int16_t>(top_row + line)});
  context.window.RedrawScreen();
}

}  // namespace planix
