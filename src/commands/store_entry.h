// Storing a text or a number into a cell with the rules of typed entry. Cell
// entry, the data commands, imports, macro LET and READ and the add-in
// exchange all come through here, so protection, date entry, the number and
// formula rules, label prefixes, recalculation of dependents and the error
// report are the same for all of them.
//
// StoreEntry(text, cell), in order:
//   1. The error state is cleared; pictures are marked stale; the memory
//      manager gets its before-command hook.
//   2. The cell's format: its record's, or the global default. Format 7Fh
//      ("default") stands for the pane's default format.
//   3. Protected (bit 7) while protection is on: "Protected Cell".
//   4. Date entry: format 79h or 7Ah (protection bit aside), the text holds
//      "/" and does not start with ( + - @, and the text is a valid date
//      (IsDateEntry): the date serial is stored as a number. A text that is
//      no valid date goes on to the value and label rules.
//   5. Value entry: the first character is a ValueStartChar and the format
//      is not Label (7Eh). A whole-number text ("-3", "1.5E3") is stored as
//      a number, anything else is compiled as a formula; a formula that
//      does not compile stores nothing and reports kParseError (no error
//      box: the caller goes back to editing). A formula given up for want
//      of memory (no cell for a reference, or no room for its dependencies)
//      is kFailed: the cell keeps what it held, and every placeholder,
//      node, row group, link and range entry the entry took is given back,
//      as is the used extent.
//   6. Otherwise a label (the default prefix goes in front of a text that
//      has none).
//   7. After a store the cell's dependents are recalculated (only the cell
//      itself in manual mode).
//   8. A failure or out-of-memory shows the pending message in the error
//      box ("Unable to Allocate Cell" when nobody left a message of its own,
//      and always for an entry that was not stored for want of memory).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "store/cell_ref.h"
#include "store/date_time.h"
#include "store/international.h"

namespace planix {

class CellStore;
class ErrorState;
class FormulaEngine;

inline constexpr std::string_view kUnableToAllocateCell = "Unable to Allocate Cell";
inline constexpr std::string_view kProtectedCellMessage = "Protected Cell";

// ValueStartChars: the digits, the decimal character and ! % ( + - @.
bool IsValueStartChar(uint8_t c, char decimal_char);

// A whole text that is a number as typed: an optional sign, then digits
// with at most one decimal character and an optional exponent ("E", a sign,
// digits). nullopt for anything else, and for numbers the sheet cannot hold.
std::optional<double> ParseEntryNumber(std::string_view text, char decimal_char);

// The date serial of a typed date: blanks removed, two or three groups of
// digits joined by "/", a month 1..12 and a day that exists in that month
// (a missing year is 2000, two-digit years follow the 1950..2049 rule).
// nullopt for anything else, so "N/A" or "13/45" are no dates.
std::optional<double> IsDateEntry(std::string_view text, DateOrder order);

enum class EntryOutcome : uint8_t {
  kStored,      // the cell holds the entry
  kParseError,  // a formula that does not compile; nothing stored, no error box
  kFailed,      // protected, out of range or out of memory; reported
};

// ReadCellNumber's answer: the kind byte's kind (0..5), 255 for no cell.
struct CellNumber {
  double value = 0;
  uint8_t kind = 255;
};

struct EntryStoreHooks {
  // The error box (its message, then ESC). Unset: a beep.
  std::function<void(std::string_view message)> show_error;
  // The pictures over the sheet must be rebuilt.
  std::function<void()> pictures_stale;
  // After an entry that showed an error: the scroll bars.
  std::function<void()> redraw_scroll_bars;
  // The pane's default format, for cells of format 7Fh.
  std::function<uint8_t()> pane_default_format;
  // The error beep when no error box is attached.
  std::function<void()> beep;
  // Day-first dates (/UK) and the thousands separator of StoreTextLine;
  // unset or null: the defaults.
  std::function<const InternationalSettings*()> international;
};

class EntryStore {
 public:
  EntryStore(CellStore& store, FormulaEngine& engine, ErrorState& errors);
  EntryStore(const EntryStore&) = delete;
  EntryStore& operator=(const EntryStore&) = delete;

  EntryStoreHooks& hooks() { return hooks_; }

  EntryOutcome StoreEntry(std::string_view text, CellRef cell);
  // Whether StoreEntry would store `text` at `cell` as a label with the
  // default prefix put in front (so one character less of it fits).
  bool GetsLabelPrefix(std::string_view text, CellRef cell);
  // Stores a number unless the cell is protected under protection (the
  // error state then says so), then recalculates its dependents. No error
  // box: the callers report.
  bool StoreNumber(double value, CellRef cell);
  // As StoreNumber, into a cell that already holds a plain number only.
  bool StoreNumberIfNumeric(double value, CellRef cell);
  CellNumber ReadCellNumber(CellRef cell);
  // Splits a text line into fields and enters them into successive cells of
  // `row` from `first_column` on (ASCII import, data parse):
  //   - blanks before a field are skipped;
  //   - a field ends at a blank, ";" or the thousands character, or before
  //     one of ( + - @ that is not its first character and does not follow
  //     an "E" (an exponent);
  //   - characters between double quotes belong to the field, and a field
  //     with quotes is stored as a label with the "'" prefix;
  //   - an empty field becomes "'", an empty label;
  //   - any other field is entered as typed; one that would be a formula
  //     but does not compile becomes a label with the default prefix;
  //   - one separator after a field is skipped.
  // Fields past column IV are dropped.
  void StoreTextLine(std::string_view line, int row, int first_column);

  // What the last StoreEntry stored (for the display: a new cell or one
  // with dependents needs more than its row redrawn).
  bool last_was_new_cell() const { return last_new_cell_; }
  bool last_had_dependents() const { return last_had_dependents_; }

 private:
  char DecimalChar() const;
  // The cell's format without its protection bit, the pane's default for
  // the default format.
  uint8_t BaseFormat(uint8_t format);
  // StoreEntry's choice for a text that is not a date: a label (not a number
  // or formula) in a cell of base format `base`.
  bool IsLabelEntry(std::string_view text, uint8_t base) const;
  bool IsDateCandidate(std::string_view text, uint8_t base) const;
  DateOrder DateOrderFor(uint8_t base) const;
  const InternationalSettings& International() const;
  // entry_failed: the entry was not stored (or was given up).
  void Report(bool entry_failed = false);
  void Beep();

  CellStore& store_;
  FormulaEngine& engine_;
  ErrorState& errors_;
  EntryStoreHooks hooks_;
  InternationalSettings default_international_;
  bool last_new_cell_ = false;
  bool last_had_dependents_ = false;
};

}  // namespace planix
