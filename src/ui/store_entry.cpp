/*
 * Turns typed text into a cell's contents and stores it. StoreEntry checks the cell and its
 * protection, then tries the text as a date, a number, a formula and at last a label, with the
 * cell's format steering the choice. StoreTextLine cuts a line into fields and sends each through
 * StoreEntry, while the StoreNumber methods take a ready value and skip the text rules. Failures
 * collect in the shared error state, which StoreEntry clears on entry and shows through the hooks;
 * the StoreNumber methods leave the telling to their caller.
 */
#include "ui/store_entry.h"

#include <cmath>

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

}  // namespace

// Only the first character is judged. Text that passes must then parse as a number or compile as a
// formula, while other text becomes a label.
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

// Takes one sign off before the digits are parsed and puts it back on the result. A value that
// TidyNumber reports as an error counts as no number, so StoreEntry then tries the text as a
// formula.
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
  // Two groups are enough, so a date may come without its year, but text ending in "/" is refused.
  if (groups < 2 || digits == 0) return std::nullopt;
  int month = numbers[0];
  int day = numbers[1];
  if (order == DateOrder::kDayMonthYear) std::swap(month, day);
  if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  const double serial = ParseDateEntry(text, order);
  // A day the month does not have runs on into the next month.
  const std::optional<CalendarDate> date = DateOfSerial(serial);
  // Reading the serial back exposes such days: 2/30 comes back as a day in March, the month
  // differs, and the text is no date.
  if (!date || date->month != month || date->day != day) return std::nullopt;
  return serial;
}

EntryStore::EntryStore(CellStore& store, FormulaEngine& engine, ErrorState& errors)
    : store_(store), engine_(engine), errors_(errors) {}

char EntryStore::DecimalChar() const {
  return engine_.settings().chars.decimal_char();
}

const InternationalSettings& EntryStore::International() const {
  // Without the hook, or when it returns null, the object's own default settings apply.
  const InternationalSettings* intl = hooks_.international ? hooks_.international() : nullptr;
  return intl != nullptr ? *intl : default_international_;
}

void EntryStore::Beep() {
  if (hooks_.beep) hooks_.beep();
}

// An empty message at this point is told as a cell that could not be allocated. Without an error
// display the user gets only the beep.
void EntryStore::Report() {
  const std::string message =
      errors_.message().empty() ? std::string(kUnableToAllocateCell) : errors_.message();
  if (hooks_.show_error) {
    hooks_.show_error(message);
  } else {
    Beep();
  }
  if (hooks_.redraw_scroll_bars) hooks_.redraw_scroll_bars();
}

EntryOutcome EntryStore::StoreEntry(std::string_view text, CellRef cell) {
  errors_.Clear();
  last_new_cell_ = false;
  last_had_dependents_ = false;
  // Marked before any check, so a refused entry also makes the picture list start afresh at the
  // next redraw.
  if (hooks_.pictures_stale) hooks_.pictures_stale();
  store_.memory().BeforeCommand();

  if (!cell.IsValid()) {
    errors_.Fail("Out of Range");
    Report();
    return EntryOutcome::kFailed;
  }
  const BlockHandle old_record = store_.FindCell(cell);
  // Must be noted before storing, because afterwards the cell has a record either way.
  last_new_cell_ = old_record == 0;
  const FormatByte format = store_.FormatAt(cell);
  // The cell's protected bit counts only while protection is on for the whole store.
  if ((format & format_byte::kProtected) != 0 && store_.protection()) {
    errors_.Fail(kProtectedCellMessage);
    Report();
    return EntryOutcome::kFailed;
  }
  uint8_t base = format & format_byte::kFormatBits;
  // A cell without a format of its own takes the pane's, so the same text can be a date in one
  // pane and a formula in another.
  if (base == format_byte::kDefault && hooks_.pane_default_format) {
    base = hooks_.pane_default_format() & format_byte::kFormatBits;
  }

  const uint8_t first = text.empty() ? 0 : static_cast<uint8_t>(text.front());
  StoreResult result;
  bool stored = false;

  // A leading bracket, sign or "@" marks arithmetic: "+6/3" skips the date test and goes to the
  // value branch, while "6/3" is tried as a date first.
  if ((base == format_byte::kMonthDayYear || base == format_byte::kDayMonthYear) &&
      text.find('/') != std::string_view::npos && first != '(' && first != '+' && first != '-' &&
      first != '@') {
    const DateOrder order = base == format_byte::kDayMonthYear || International().day_first_dates
                                ? DateOrder::kDayMonthYear
                                : DateOrder::kMonthDayYear;
    if (std::optional<double> serial = IsDateEntry(text, order)) {
      result = store_.StoreNumber(cell, *serial);
      stored = true;
    }
  }

  // Text in a date format that failed the date test arrives here too. In the label format even
  // "12" is stored as text.
  if (!stored && !text.empty() && IsValueStartChar(first, DecimalChar()) &&
      base != format_byte::kLabel) {
    if (std::optional<double> number = ParseEntryNumber(text, DecimalChar())) {
      result = store_.StoreNumber(cell, *number);
    } else {
      CompileResult compiled = engine_.Compile(text);
      // Leaves before anything is stored and without Report(), so the cell keeps its contents and
      // the caller has to tell of the error.
      if (!compiled.ok()) return EntryOutcome::kParseError;
      result = engine_.StoreFormula(cell, compiled.code);
    }
    stored = true;
  }

  if (!stored) result = store_.StoreLabel(cell, text);

  if (result.ok()) {
    last_had_dependents_ = engine_.HasDependents(result.node);
    engine_.AfterEntry(result.node);
  }
  // A stored entry can still have raised an error in the work after it. That is reported, but the
  // outcome stays kStored because the cell does hold the entry.
  if (!result.ok() || errors_.error() || errors_.out_of_memory()) {
    Report();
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
  // Replaces numbers only: empty cells, labels and formulas are left alone and give false.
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

// Spreads the line over the cells of one row, one field a column, until the text or the columns
// run out. Two separators in a row leave an empty field: "5;;7" puts 5 in the first column, an
// empty label in the second and 7 in the third.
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
      // A sign, bracket or "@" inside a field starts the next one, so "12-5" gives 12 and -5.
      // After E or e it belongs to an exponent, and "1E-5" stays whole.
      if ((c == '(' || c == '+' || c == '-' || c == '@') && i > start) {
        const char before = line[i - 1];
        if (before != 'E' && before != 'e') break;
      }
      field.push_back(c);
    }
    const CellRef cell{static_cast<int16_t>(column), static_cast<int16_t>(row)};
    if (quoted || field.empty()) {
      // The apostrophe is no value start and no date character, so StoreEntry keeps a quoted "12"
      // as a label.
      entry.assign(1, '\'');
      entry += field;
      StoreEntry(entry, cell);
    } else {
      StoreEntry(field, cell);
    }
    ++column;
    // Skips just the one separator that ended the field. A field ended by a sign has none, and
    // that sign opens the next field.
    if (i < line.size() && is_separator(line[i])) ++i;
  }
}

}  // namespace planix
