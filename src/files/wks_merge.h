// Merge (Combine): the cells of a worksheet file applied over the current
// sheet at the pointer, on a second applying path over the same record
// cursor as the reader (wks_reader.h) and the same framing check
// (ScanWorksheet first).
//
// Unlike a retrieve, the sheet is not erased, settings records are not
// applied, the extension part is not read and no macro is started. Only a
// merge of all cells enters the file's range names (shifted by the offset;
// a name already present keeps its range, as the name hook decides) and
// applies the settings pseudo-name to `flags`.
//
// The source window is the whole sheet (all), the given range (by
// address), or empty until the name record of the requested name sets it
// (by name); a cell of the window goes to the cell plus the offset (the
// pointer minus the window's top-left corner; for all, the pointer). A cell
// that would land past the sheet's edge is skipped and counted.
//
// Values: a formula arrives as a number constant of its stored value, or,
// when a string record follows it, as a label of that text. Sum and Diff
// (numbers, integers, formulas as values): the target's numeric value
// (0 for labels, blanks and empty cells) plus the incoming value, or minus
// it for Diff; an ERR on either side gives ERR. Labels and blanks replace
// the target in every mode; formulas (the Formula choice) replace it too,
// stored in file form and linked relative to their new position.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "files/settings_name.h"
#include "files/wks_reader.h"
#include "store/cell_ref.h"

namespace planix {

class CellStore;
class FormulaEngine;

enum class MergeCombine : uint8_t { kReplace, kSum, kDiff };

struct MergeOptions {
  CellRef at;  // the pointer
  bool values_only = false;
  MergeCombine combine = MergeCombine::kReplace;
  std::optional<std::string> name;      // by name (upper-cased)
  std::optional<RangeRef> window;       // by address
};

struct MergeInput {
  CellStore& store;
  FormulaEngine& engine;
  WorksheetFlags& flags;  // the sheet's; a merge of all applies the pseudo-name
  bool skip_blanks = false;
  // A merge of all: a file's name with its shifted range; the hook keeps a
  // name already present as it is.
  std::function<void(std::string_view name, RangeRef range)> enter_name;
  std::function<void(std::string_view)> status;
};

struct MergeReport {
  int cells = 0;
  int outside = 0;  // cells that would have landed past the sheet's edge
  int damaged = 0;
  bool name_found = false;
  bool memory_stopped = false;
  bool unlinked = false;
  RangeRef merged = RangeRef::None();  // from the pointer to the furthest cell written
};

// `scan` must be ScanWorksheet(bytes) with status kOk. The sheet is
// recalculated afterwards.
MergeReport MergeWorksheet(std::span<const uint8_t> bytes, const WksScan& scan,
                           const MergeInput& input, const MergeOptions& options);

}  // namespace planix
