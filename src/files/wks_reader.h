// Reads a worksheet file from memory into the sheet.
//
// Every file is untrusted. ScanWorksheet() checks the framing before
// anything of the current sheet is touched: the first record must be record
// 0 (2 or 26 bytes; the office-suite variant's record FFh of 2 bytes is
// taken too), and every record up to the standard part's record 1 (length
// 0) must lie inside the file. A file that fails is refused whole.
//
// LoadWorksheet() then applies the standard part to a sheet that the caller
// has just reset: records with a nonzero opcode high byte belong to other
// programs and are skipped; cell records, the active area, record 22 of a
// later release and the "G!" pseudo-name are the core's; every other record
// goes to the settings group that owns its opcode (wks_settings.h), or is
// skipped. The cells are stored in bulk-load mode (appended to their rows
// when they come row by row). Each formula's code is walked once as it is
// read: checked, its numbers made sheet numbers, its references turned into
// memory form (a cell not read yet, or never, gets a placeholder of format
// 7Fh) and its dependencies noted; a record 51 gives the formula just
// before it at the same cell its string. What each cell record must hold is
// checked: a cell beyond IV8192, a record too short for its kind, formula
// code that runs past its record or does not verify are counted as damaged
// and skipped (a formula whose code does not verify is kept as @ERR).
// Labels and strings keep up to 240 characters (the longest the sheet
// holds). Record 16 of 255 bytes or more, and a formula code without any end
// opcode, are not loaded.
//
// Then the extension part (after the 1A byte and one more that is not 1A),
// up to an opcode 0, a record 1, a damaged record or the end of the file, is
// handed to its owners; each group's EndLoad() follows. Finally the linking
// step enters the dependencies noted, all at once, of every formula still
// its cell's (a later record for the same cell replaces it).
//
// The memory check runs every 32 records: a failed allocation, the
// out-of-memory flag, or a pool below 9000 free bytes stops reading; what was
// read is kept and linked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "files/settings_name.h"
#include "files/wks_settings.h"
#include "store/cell_ref.h"

namespace planix {

class CellStore;
class FormulaEngine;

enum class WksScanStatus {
  kOk,
  kNotWorksheet,  // empty, or the first record is not a worksheet's first record
  kDamaged,       // a record runs past the end, or the standard part has no end
};

struct WksScan {
  WksScanStatus status = WksScanStatus::kNotWorksheet;
  size_t standard_end = 0;    // offset just after the standard part's record 1
  bool works_layout = false;  // the office-suite variant (first record FFh)
  size_t formula_records = 0;  // in the standard part
  bool ok() const { return status == WksScanStatus::kOk; }
};

WksScan ScanWorksheet(std::span<const uint8_t> bytes);

struct WksLoadInput {
  CellStore& store;
  FormulaEngine& engine;
  WksSettingsRegistry& settings;
  WorksheetFlags& flags;                         // a new worksheet's; the pseudo-name sets them
  bool skip_blanks = false;                      // the blank-cells toggle
  std::function<void(std::string_view)> status;  // status-line texts
  std::function<void(CellRef)> progress;         // every 16th formula linked
};

struct WksLoadReport {
  int records = 0;
  int cells = 0;
  int formulas = 0;
  int damaged = 0;  // cell records skipped or formulas made @ERR
  bool extension_part = false;
  bool memory_stopped = false;  // "Out of Memory/File may be truncated"
  bool unlinked = false;        // dependencies could not all be entered
};

// `scan` must be ScanWorksheet(bytes) with status kOk.
WksLoadReport LoadWorksheet(std::span<const uint8_t> bytes, const WksScan& scan,
                            const WksLoadInput& input);

}  // namespace planix
