#include "commands/store_entry.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "formula/compiler.h"
#include "formula/formula_code.h"
#include "formula/formula_engine.h"
#include "formula/number_syntax.h"
#include "store/cell_record.h"
#include "store/cell_store.h"
#include "store/date_serial.h"
#include "store/display_format.h"
#include "store/error_state.h"
#include "store/real_number.h"

namespace planix {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A cell as it was before an entry, to be put back when the entry is given
// up.
struct CellBefore {
  bool existed = false;
  CellKind kind = CellKind::kBlank;
  FormatByte format = kDefaultFormat;
  double value = 0;
  std::string label;
  std::vector<uint8_t> code;
};

CellBefore Remember(CellStore& store, BlockHandle record) {
  CellBefore before;
  if (record == 0) return before;
  before.existed = true;
  before.kind = store.KindOfRecord(record);
  before.format = store.FormatOf(record);
  switch (before.kind) {
    case CellKind::kLabel:
      before.label = std::string(store.LabelText(record));
      break;
    case CellKind::kNumberFormula:
    case CellKind::kStringFormula: {
      const std::span<const uint8_t> code = store.FormulaCodeOf(record);
      before.code.assign(code.begin(), code.end());
      break;
    }
    case CellKind::kBlank:
      break;
    default:
      before.value = store.ValueOf(record);
      break;
  }
  return before;
}

// The positions a formula's code names: single cells (range corners among
// them) and ranges.
struct CodeCells {
  std::vector<CellRef> cells;
  std::vector<RangeRef> ranges;
};

CodeCells CellsOfCode(CellStore& store, const OpcodeTable& table, const FormulaCode& code) {
  CodeCells out;
  auto position = [&](int operand) {
    const NodeHandle node = ReadReference(code.data() + operand).node;
    return node != 0 ? store.NodePosition(node) : CellRef{-1, -1};
  };
  WalkCode(code, table, [&](const CodeStep& s) {
    if (s.op_class == OpClass::kCell) {
      out.cells.push_back(position(s.operand));
    } else if (s.op_class == OpClass::kRange) {
      const CellRef first = position(s.operand);
      const CellRef last = position(s.operand + kReferenceBytes);
      out.cells.push_back(first);
      out.cells.push_back(last);
      if (first.IsValid() && last.IsValid()) out.ranges.push_back(RangeRef::Of(first, last));
    } else if (s.op_class == OpClass::kUserCall) {
      for (int i = 0; i < code[s.operand]; ++i) {
        out.cells.push_back(position(s.operand + 1 + i * kReferenceBytes));
      }
    }
    return true;
  });
  std::erase_if(out.cells, [](CellRef c) { return !c.IsValid(); });
  return out;
}

uint32_t Packed(CellRef cell) {
  return static_cast<uint32_t>(cell.row) << 8 | static_cast<uint32_t>(cell.column);
}

bool EmptyBlank(CellStore& store, BlockHandle record) {
  return record != 0 && store.KindOfRecord(record) == CellKind::kBlank &&
         store.DependentsWord(record) == 0;
}

// The formula is stored but its dependencies could not all be entered: the
// cell gets back what it held, and the placeholders the entry made (blank,
// no dependents) go with their nodes, so the memory the entry took returns.
bool Inside(const CodeCells& named, CellRef at) {
  for (CellRef c : named.cells) {
    if (c == at) return true;
  }
  for (const RangeRef& r : named.ranges) {
    if (r.Contains(at)) return true;
  }
  return false;
}

// The formula is stored but its dependencies could not all be entered: its
// edges go, the placeholders it made (blank, no dependents) go with their
// nodes, so that the memory it took returns, and then the cell gets back what
// it held. `spared`: what the cell's old formula names, whose placeholders it
// needs again.
void GiveUpFormula(CellStore& store, FormulaEngine& engine, StoreResult stored,
                   const CellBefore& before, const CodeCells& named, const CodeCells& spared,
                   const std::vector<uint32_t>& kept) {
  const CellRef cell = store.NodePosition(stored.node);
  const bool protection = store.protection();
  store.set_protection(false);  // placeholders are protected blanks
  engine.RemoveDependencies(stored.node);
  auto release = [&](CellRef at, FormatByte format) {
    if (!(at == cell) && !Inside(spared, at)) store.ReleasePlaceholder(at, format);
  };
  for (const RangeRef& range : named.ranges) {
    std::vector<CellRef> made;
    store.ForEachInRange(range, [&](CellRef at, NodeHandle node) {
      if (EmptyBlank(store, store.NodeRecord(node)) &&
          !std::binary_search(kept.begin(), kept.end(), Packed(at))) {
        made.push_back(at);
      }
      return true;
    });
    for (CellRef at : made) release(at, kUnprotectedDefaultFormat);
  }
  // Cells the code names directly got a default blank when they were empty;
  // such a blank holds nothing, whoever made it.
  for (CellRef at : named.cells) release(at, kDefaultFormat);

  StoreResult back;
  switch (before.existed ? before.kind : CellKind::kBlank) {
    case CellKind::kBlank:
      back = store.StoreBlank(cell, before.format);
      break;
    case CellKind::kLabel:
      back = store.StoreLabel(cell, before.label, before.format);
      break;
    case CellKind::kNumberFormula:
    case CellKind::kStringFormula:
      back = store.StoreFormula(cell, before.code, FormulaInit{}, before.format);
      if (back.ok()) engine.AddDependencies(back.node);
      break;
    default:
      back = store.StoreNumber(cell, before.value, before.format);
      break;
  }
  if (!back.ok()) {
    store.FreeCell(cell);  // at the least the formula goes
  } else if (!before.existed) {
    store.ReleasePlaceholder(cell, kDefaultFormat);
  } else {
    engine.AfterEntry(back.node);
  }
  store.set_protection(protection);
}

// After a given-up entry the used extent is what it was before, raised only
// for the cells the entry named that are still there (a placeholder that
// could not be taken back).
void RestoreExtent(CellStore& store, CellRef before, const std::vector<CellRef>& named,
                   CellRef cell) {
  CellRef extent = before;
  auto keep = [&](CellRef at) {
    if (store.FindNode(at) == 0) return;
    extent.column = std::max(extent.column, at.column);
    extent.row = std::max(extent.row, at.row);
  };
  for (CellRef at : named) keep(at);
  keep(cell);
  store.set_used_extent(extent);
}

}  // namespace

bool IsValueStartChar(uint8_t c, char decimal_char) {
  if (c >= '0' && c <= '9') return true;
  if (c == static_cast<uint8_t>(decimal_char)) return true;
  switch (c) {
    case '!':
    case '%':
    case '(':
    case '+':
    case '-':
    case '@':
      return true;
    default:
      return false;
  }
}

std::optional<double> ParseEntryNumber(std::string_view text, char decimal_char) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  std::optional<double> value = ParseNumberSyntax(text, decimal_char);
  if (!value) return std::nullopt;
  const TidyResult tidy = TidyNumber(negative ? -*value : *value);
  if (tidy.error) return std::nullopt;
  return tidy.value;
}

std::optional<double> IsDateEntry(std::string_view text, DateOrder order) {
  // Groups of at most five digits: enough for any year the calendar holds,
  // and no group can overflow.
  int numbers[3] = {0, 0, 0};
  int groups = 0;
  int digits = 0;
  for (char c : text) {
    if (c == ' ') continue;
    if (IsDigit(c)) {
      if (groups == 0) groups = 1;
      if (++digits > 5) return std::nullopt;
      numbers[groups - 1] = numbers[groups - 1] * 10 + (c - '0');
    } else if (c == '/' && digits > 0 && groups < 3) {
      ++groups;
      digits = 0;
    } else {
      return std::nullopt;
    }
  }
  if (groups < 2 || digits == 0) return std::nullopt;
  int month = numbers[0];
  int day = numbers[1];
  if (order == DateOrder::kDayMonthYear) std::swap(month, day);
  if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  const double serial = ParseDateEntry(text, order);
  // A day the month does not have runs on into the next month.
  const std::optional<CalendarDate> date = DateOfSerial(serial);
  if (!date || date->month != month || date->day != day) return std::nullopt;
  return serial;
}

EntryStore::EntryStore(CellStore& store, FormulaEngine& engine, ErrorState& errors)
    : store_(store), engine_(engine), errors_(errors) {}

char EntryStore::DecimalChar() const {
  return engine_.settings().chars.decimal_char();
}

const InternationalSettings& EntryStore::International() const {
  const InternationalSettings* intl = hooks_.international ? hooks_.international() : nullptr;
  return intl != nullptr ? *intl : default_international_;
}

void EntryStore::Beep() {
  if (hooks_.beep) hooks_.beep();
}

void EntryStore::Report(bool entry_failed) {
  // An entry given up for want of memory says so in the entry's words, not
  // in those of the heap charge that happened to fail first.
  const std::string message = errors_.message().empty() || (entry_failed && errors_.out_of_memory())
                                  ? std::string(kUnableToAllocateCell)
                                  : errors_.message();
  if (hooks_.show_error) {
    hooks_.show_error(message);
  } else {
    Beep();
  }
  if (hooks_.redraw_scroll_bars) hooks_.redraw_scroll_bars();
}

uint8_t EntryStore::BaseFormat(uint8_t format) {
  uint8_t base = format & format_byte::kFormatBits;
  if (base == format_byte::kDefault && hooks_.pane_default_format) {
    base = hooks_.pane_default_format() & format_byte::kFormatBits;
  }
  return base;
}

DateOrder EntryStore::DateOrderFor(uint8_t base) const {
  return base == format_byte::kDayMonthYear || International().day_first_dates
             ? DateOrder::kDayMonthYear
             : DateOrder::kMonthDayYear;
}

bool EntryStore::IsDateCandidate(std::string_view text, uint8_t base) const {
  const uint8_t first = text.empty() ? 0 : static_cast<uint8_t>(text.front());
  return (base == format_byte::kMonthDayYear || base == format_byte::kDayMonthYear) &&
         text.find('/') != std::string_view::npos && first != '(' && first != '+' &&
         first != '-' && first != '@';
}

bool EntryStore::IsLabelEntry(std::string_view text, uint8_t base) const {
  return text.empty() || !IsValueStartChar(static_cast<uint8_t>(text.front()), DecimalChar()) ||
         base == format_byte::kLabel;
}

bool EntryStore::GetsLabelPrefix(std::string_view text, CellRef cell) {
  if (!text.empty() && IsLabelPrefix(static_cast<uint8_t>(text.front()))) return false;
  if (!cell.IsValid()) return false;
  const uint8_t base = BaseFormat(store_.FormatAt(cell));
  // A date candidate that is no date goes on as any other text would.
  if (IsDateCandidate(text, base) && IsDateEntry(text, DateOrderFor(base))) return false;
  return IsLabelEntry(text, base);
}

EntryOutcome EntryStore::StoreEntry(std::string_view text, CellRef cell) {
  errors_.Clear();
  last_new_cell_ = false;
  last_had_dependents_ = false;
  if (hooks_.pictures_stale) hooks_.pictures_stale();
  store_.memory().BeforeCommand();

  if (!cell.IsValid()) {
    errors_.Fail("Out of Range");
    Report();
    return EntryOutcome::kFailed;
  }
  const BlockHandle old_record = store_.FindCell(cell);
  last_new_cell_ = old_record == 0;
  const CellRef extent = store_.used_extent();
  const FormatByte format = store_.FormatAt(cell);
  if ((format & format_byte::kProtected) != 0 && store_.protection()) {
    errors_.Fail(kProtectedCellMessage);
    Report();
    return EntryOutcome::kFailed;
  }
  const uint8_t base = BaseFormat(format);
  StoreResult result;
  bool stored = false;

  if (IsDateCandidate(text, base)) {
    if (std::optional<double> serial = IsDateEntry(text, DateOrderFor(base))) {
      result = store_.StoreNumber(cell, *serial);
      stored = true;
    }
  }

  if (!stored && !IsLabelEntry(text, base)) {
    if (std::optional<double> number = ParseEntryNumber(text, DecimalChar())) {
      result = store_.StoreNumber(cell, *number);
    } else {
      CompileResult compiled = engine_.Compile(text);
      if (compiled.error == CompileError::kNoCell || (!compiled.ok() && errors_.out_of_memory())) {
        // No memory for a cell the formula names: no typing error, and the
        // compile has taken its placeholders back.
        Report(true);
        return EntryOutcome::kFailed;
      }
      if (!compiled.ok()) return EntryOutcome::kParseError;
      const CellBefore before = Remember(store_, old_record);
      const CodeCells named = CellsOfCode(store_, engine_.opcodes(), compiled.code);
      const CodeCells spared =
          before.code.empty()
              ? CodeCells{}
              : CellsOfCode(store_, engine_.opcodes(), FormulaCode::FromBytes(before.code));
      // Blanks inside the ranges that were there before: entering the
      // dependencies makes more of them, and only those go with the entry.
      std::vector<uint32_t> kept;
      for (const RangeRef& range : named.ranges) {
        store_.ForEachInRange(range, [&](CellRef at, NodeHandle node) {
          if (EmptyBlank(store_, store_.NodeRecord(node))) kept.push_back(Packed(at));
          return true;
        });
      }
      result = engine_.StoreFormula(cell, compiled.code);
      if (!result.ok()) {
        // No record for the formula: the placeholders it made hold nothing.
        for (CellRef at : compiled.placeholders) store_.ReleasePlaceholder(at, kDefaultFormat);
        RestoreExtent(store_, extent, named.cells, cell);
        Report(true);
        return EntryOutcome::kFailed;
      }
      if (errors_.out_of_memory()) {
        std::sort(kept.begin(), kept.end());
        GiveUpFormula(store_, engine_, result, before, named, spared, kept);
        RestoreExtent(store_, extent, named.cells, cell);
        Report(true);
        return EntryOutcome::kFailed;
      }
    }
    stored = true;
  }

  if (!stored) result = store_.StoreLabel(cell, text);

  if (result.ok()) {
    last_had_dependents_ = engine_.HasDependents(result.node);
    engine_.AfterEntry(result.node);
  }
  if (!result.ok() || errors_.error() || errors_.out_of_memory()) {
    Report(!result.ok());
    return result.ok() ? EntryOutcome::kStored : EntryOutcome::kFailed;
  }
  return EntryOutcome::kStored;
}

bool EntryStore::StoreNumber(double value, CellRef cell) {
  if (!cell.IsValid()) {
    errors_.Fail("Out of Range");
    return false;
  }
  if ((store_.FormatAt(cell) & format_byte::kProtected) != 0 && store_.protection()) {
    errors_.Fail(kProtectedCellMessage);
    return false;
  }
  return engine_.StoreNumber(cell, value).ok();
}

bool EntryStore::StoreNumberIfNumeric(double value, CellRef cell) {
  const BlockHandle record = store_.FindCell(cell);
  if (record == 0) return false;
  const CellKind kind = store_.KindOfRecord(record);
  if (kind != CellKind::kRealNumber && kind != CellKind::kIntegerNumber) return false;
  return StoreNumber(value, cell);
}

CellNumber EntryStore::ReadCellNumber(CellRef cell) {
  const BlockHandle record = store_.FindCell(cell);
  if (record == 0) return CellNumber{};
  return CellNumber{store_.ValueOf(record), static_cast<uint8_t>(store_.KindOfRecord(record))};
}

void EntryStore::StoreTextLine(std::string_view line, int row, int first_column) {
  const char thousands = International().thousands_char;
  auto is_separator = [&](char c) { return c == ' ' || c == ';' || c == thousands; };
  size_t i = 0;
  int column = first_column;
  std::string field;
  std::string entry;
  while (column < kColumnCount && column >= 0) {
    while (i < line.size() && line[i] == ' ') ++i;
    if (i >= line.size()) break;
    field.clear();
    bool quoted = false;
    bool in_quotes = false;
    size_t start = i;
    for (; i < line.size(); ++i) {
      const char c = line[i];
      if (c == '"') {
        quoted = true;
        in_quotes = !in_quotes;
        continue;
      }
      if (in_quotes) {
        field.push_back(c);
        continue;
      }
      if (is_separator(c)) break;
      if ((c == '(' || c == '+' || c == '-' || c == '@') && i > start) {
        const char before = line[i - 1];
        if (before != 'E' && before != 'e') break;
      }
      field.push_back(c);
    }
    const CellRef cell{static_cast<int16_t>(column), static_cast<int16_t>(row)};
    if (quoted || field.empty()) {
      entry.assign(1, '\'');
      entry += field;
      StoreEntry(entry, cell);
    } else if (StoreEntry(field, cell) == EntryOutcome::kParseError) {
      // No editor to go back to: a field that starts like a formula but is
      // none ("1.2.3", "@FOO", "+") is kept as a label, so no text is lost.
      entry.assign(1, static_cast<char>(store_.default_label_prefix()));
      entry += field;
      StoreEntry(entry, cell);
    }
    ++column;
    if (i < line.size() && is_separator(line[i])) ++i;
  }
}

}  // namespace planix
