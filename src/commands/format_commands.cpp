/*
 * Asks for a display format and writes it into a range's cells or the window's global setting, and
 * sets or clears cell protection. ChooseFormat turns the menu answers into one byte;
 * ApplyRangeFormat joins its format bits with each existing cell's own protected bit, so
 * formatting does not unlock a cell, and protecting leaves the format bits alone. A format or an
 * unlocked state needs a cell record to hold it, so empty positions get blanks. If memory runs out
 * there, the work stops, cells already changed stay changed, and the command shows the error.
 */
#include "commands/format_commands.h"

#include <algorithm>
#include <array>
#include <string>

#include "commands/dialogue.h"
#include "commands/questions.h"
#include "commands/sheet_window.h"
#include "store/cell_record.h"
#include "store/cell_store.h"
#include "store/display_format.h"

namespace planix {

namespace {

struct FormatItem {
  std::string_view word;  // as the menu shows it; upper-cased in the digits prompt
  int code;
  // For an item with digits only the high four bits count and the digits go below them; for the
  // others this is the finished byte.
  uint8_t base;
  bool digits;
};

// Item 6 (Date) takes its byte from the date menu.
constexpr std::array<FormatItem, kFormatItems> kItems{{
    {"Fixed", 1, 0x00, true},
    {"Science", 2, 0x10, true},
    {",", 3, 0x40, true},
    {"Currency", 4, 0x20, true},
    {"General", 5, 0x71, false},
    {"Date", 6, 0x72, false},
    {"Percent", 7, 0x30, true},
    {"+/-", 8, 0x70, false},
    {"Text", 9, 0x75, false},
    {"Hide", 10, 0x76, false},
    {"Reset", 11, 0x7F, false},
    {"Eng", 14, 0x10, true},
    {"Label", 16, 0x7E, false},
    {"Box", 18, 0x7D, false},
}};

// In the order of the date menu's words. The bytes do not run in sequence, so they are looked up:
// item 3 gives 0x74, but item 4 gives 0x79.
constexpr std::array<uint8_t, kDateItems> kDateBytes{0x72, 0x73, 0x74, 0x79, 0x7A, 0x77, 0x78};

constexpr int kProgressStep = 64;

// Changes only the letters a to z, so the "," item goes through as it is.
std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// Corners are ordered first, then cut to the sheet. A range wholly outside ends up with a first
// column or row greater than its last, which callers treat as empty.
RangeRef ClippedRange(RangeRef range) {
  RangeRef r = range.Normalized();
  r.first_column = static_cast<int16_t>(std::max<int>(r.first_column, 0));
  r.first_row = static_cast<int16_t>(std::max<int>(r.first_row, 0));
  r.last_column = static_cast<int16_t>(std::min<int>(r.last_column, kColumnCount - 1));
  r.last_row = static_cast<int16_t>(std::min<int>(r.last_row, kRowCount - 1));
  return r;
}

CellRef Cell(int column, int row) {
  return CellRef{static_cast<int16_t>(column), static_cast<int16_t>(row)};
}

// Calls f(row) for the rows a format takes: the range's rows, or with
// panels the rows between the range's first and last row-within-panel in
// every panel from its first to its last. f returns false to stop.
template <class F>
bool ForEachFormatRow(RangeRef r, int page_length, F&& f) {
  // Without a page length, or with one as tall as the sheet, there are no panels to repeat over
  // and the rows are taken straight through.
  if (page_length <= 0 || page_length >= kRowCount) {
    for (int row = r.first_row; row <= r.last_row; ++row) {
      if (!f(row)) return false;
    }
    return true;
  }
  const int first_panel = r.first_row / page_length;
  const int last_panel = r.last_row / page_length;
  const int a = r.first_row % page_length;
  const int b = r.last_row % page_length;
  // The offsets are ordered because the last row can sit higher in its panel than the first does
  // in its own. With a page length of 20, rows 5 to 43 give offsets 5 and 3 in panels 0 to 2, so f
  // gets rows 3-5, 23-25 and 43-45.
  const int low = std::min(a, b);
  const int high = std::max(a, b);
  for (int panel = first_panel; panel <= last_panel; ++panel) {
    for (int i = low; i <= high; ++i) {
      const int row = panel * page_length + i;
      // The sheet's bottom can cut the last panel short. That ends the walk as a success, while
      // false is kept for a stop asked for by f.
      if (row >= kRowCount) return true;
      if (!f(row)) return false;
    }
  }
  return true;
}

}  // namespace

uint8_t FormatItemByte(int item, int digits) {
  if (item < 1 || item > kFormatItems) return format_byte::kGeneral;
  const FormatItem& entry = kItems[static_cast<size_t>(item - 1)];
  if (!entry.digits) return entry.base;
  // The digits, clamped to the allowed range, fill the low bits: Currency with 2 digits gives 0x20
  // | 2 = 0x22.
  uint8_t byte =
      static_cast<uint8_t>((entry.base & 0xF0) | std::clamp(digits, 0, kMaxFormatDigits));
  // Eng shares the base 0x10 with Science, and bit 0x08 tells them apart: with 2 digits Science is
  // 0x12 and Eng is 0x1A.
  if (entry.code == 12 || entry.code == 14 || entry.code == 17) byte |= 0x08;
  return byte;
}

bool FormatItemTakesDigits(int item) {
  return item >= 1 && item <= kFormatItems && kItems[static_cast<size_t>(item - 1)].digits;
}

// An item outside the menu is clamped, so it gives the first or last date byte instead of reading
// past the table.
uint8_t DateItemByte(int item) {
  return kDateBytes[static_cast<size_t>(std::clamp(item, 1, kDateItems) - 1)];
}

std::optional<uint8_t> ChooseFormat(Dialogue& dialogue, CommandState& state) {
  const std::vector<std::string> descriptions =
      QuestionDescriptions(dialogue, OptionQuestion::kFormat);
  // Backing out of the date or digits question returns to the format menu; only leaving that menu
  // itself gives no format.
  while (true) {
    const int item = dialogue.ChooseOption(kFormatOptionText, descriptions,
                                           std::clamp(state.format_choice, 1, kFormatItems));
    if (item < 1 || item > kFormatItems) return std::nullopt;
    // Remembered before the second question, so the menu comes up again on this item even if that
    // question is cancelled. The digits are remembered only once they have been answered.
    state.format_choice = item;
    if (item == 6) {
      const int date = AskQuestion(dialogue, OptionQuestion::kDateFormat, kDateOptionText, 1);
      if (date < 1 || date > kDateItems) continue;
      return DateItemByte(date);
    }
    if (!FormatItemTakesDigits(item)) return FormatItemByte(item, 0);
    int digits = std::clamp(state.format_digits, 0, kMaxFormatDigits);
    const std::string prompt =
        Upper(kItems[static_cast<size_t>(item - 1)].word) + ": Digits after Decimal ";
    if (!dialogue.AskInteger(0, kMaxFormatDigits, prompt, digits)) continue;
    state.format_digits = digits;
    return FormatItemByte(item, digits);
  }
}

bool ApplyRangeFormat(CellStore& store, RangeRef range, uint8_t format, int page_length,
                      const std::function<void(CellRef)>& progress) {
  if (!range.IsSet()) return true;
  const RangeRef r = ClippedRange(range);
  if (r.first_column > r.last_column || r.first_row > r.last_row) return true;
  // The protected bit is left out here, since each cell supplies its own below.
  const uint8_t low = format & format_byte::kFormatBits;
  const bool box = low == format_byte::kBox;
  int visited = 0;
  return ForEachFormatRow(r, page_length, [&](int row) {
    for (int column = r.first_column; column <= r.last_column; ++column) {
      const CellRef cell = Cell(column, row);
      // The count goes up for every position, empty ones included, so progress appears every 64
      // positions even where no cells exist yet.
      if (++visited % kProgressStep == 0 && progress) progress(cell);
      const BlockHandle record = store.FindCell(cell);
      if (record == 0) {
        // A new blank is created locked, with the chosen format. If it cannot be stored, false
        // ends the whole walk and becomes the function's result.
        if (!store.StoreBlank(cell, kProtectedBit | low).ok()) return false;
        continue;
      }
      // Box goes only onto blanks; a cell with contents keeps its present format.
      if (box && store.KindOfRecord(record) != CellKind::kBlank) continue;
      store.SetFormat(record,
                      static_cast<FormatByte>((store.FormatOf(record) & kProtectedBit) | low));
    }
    return true;
  });
}

bool ApplyRangeProtection(CellStore& store, RangeRef range, bool protect) {
  if (!range.IsSet()) return true;
  const RangeRef r = ClippedRange(range);
  // Locking visits only cells that exist and creates none, so it always reports success.
  if (protect) {
    store.ForEachInRange(r, [&](CellRef, NodeHandle node) {
      const BlockHandle record = store.NodeRecord(node);
      if (record != 0) store.SetFormat(record, store.FormatOf(record) | kProtectedBit);
      return true;
    });
    return true;
  }
  // Unlocking has to visit every position, because a cleared bit needs a record to hold it.
  // Unlocking a large empty range therefore fills it with blanks and can run out of memory
  // part-way.
  for (int row = r.first_row; row <= r.last_row; ++row) {
    for (int column = r.first_column; column <= r.last_column; ++column) {
      const CellRef cell = Cell(column, row);
      BlockHandle record = store.FindCell(cell);
      if (record == 0) {
        const StoreResult made = store.StoreBlank(cell, kDefaultFormat);
        if (!made.ok()) return false;
        record = made.record;
      }
      store.SetFormat(record, static_cast<FormatByte>(store.FormatOf(record) & ~kProtectedBit));
    }
  }
  return true;
}

MenuAfter RangeFormatCommand(CommandContext& context) {
  const std::optional<uint8_t> format = ChooseFormat(context.dialogue, context.state);
  if (!format) return MenuAfter::kClose;
  RangeRef range;
  if (!context.dialogue.AskRange("FORMAT", range)) return MenuAfter::kClose;
  SheetWindow& window = context.window;
  const bool ok = ApplyRangeFormat(context.store, range, *format, window.PageLength(),
                                   [&window](CellRef cell) { window.ShowProgress(cell); });
  // Progress is ended and the window redrawn after a failure too, because the cells reached before
  // it already show the new format.
  window.EndProgress();
  window.RedrawWindow();
  if (!ok) {
    context.dialogue.ShowError(kOutOfMemoryMessage);
    context.store.errors().Clear();
  }
  return MenuAfter::kClose;
}

MenuAfter GlobalFormatCommand(CommandContext& context) {
  const std::optional<uint8_t> format = ChooseFormat(context.dialogue, context.state);
  if (!format) return MenuAfter::kClose;
  // The global format is what format 7Fh stands for, so Reset cannot be it:
  // it gives the window back the General format of a new sheet.
  const uint8_t byte = *format == format_byte::kDefault ? format_byte::kGeneral : *format;
  context.window.SetGlobalFormat(byte);
  context.window.RedrawWindow();
  return MenuAfter::kClose;
}

MenuAfter RangeProtectionCommand(CommandContext& context) {
  const int choice = AskQuestion(context.dialogue, OptionQuestion::kRangeProtect, "Yes No ", 1);
  // Word 1 locks and word 2 unlocks; ESC gives neither and closes the menu before a range is asked
  // for.
  if (choice != 1 && choice != 2) return MenuAfter::kClose;
  const bool protect = choice == 1;
  RangeRef range;
  if (!context.dialogue.AskRange(protect ? "LOCK" : "UNLOCK", range)) return MenuAfter::kClose;
  const bool ok = ApplyRangeProtection(context.store, range, protect);
  context.window.RedrawWindow();
  if (!ok) {
    context.dialogue.ShowError(kOutOfMemoryMessage);
    context.store.errors().Clear();
  }
  return MenuAfter::kClose;
}

// Sets only the sheet-wide switch; each cell's own protected bit stays as it is and decides which
// cells the switch covers.
MenuAfter ProtectionOnCommand(CommandContext& context) {
  context.store.set_protection(true);
  context.window.RedrawScreen();
  return MenuAfter::kClose;
}

// The cells keep their protected bits, so switching protection on again covers the same cells as
// before.
MenuAfter ProtectionOffCommand(CommandContext& context) {
  context.store.set_protection(false);
  context.window.RedrawScreen();
  return MenuAfter::kClose;
}

}  // namespace planix
