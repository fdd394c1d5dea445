// Sorting the rows of a range by up to four key columns.
//
// The order of one key, ascending: numbers by value, then keys whose
// formula is ERR, then empty keys (no cell, or a blank), then texts (a
// label without its prefix, a text formula's string) by their bytes, a
// shorter text first when it is the start of a longer one. Descending is
// the exact reverse. Rows whose keys are all equal keep their order (the
// sort is stable), so a second key only orders rows whose first keys are
// equal; a key is used only when every key before it is set.
//
// Whole rows of the range move and no cell is copied: the nodes of each
// row's run of range cells are relinked into their new rows, so formulas in
// the moved rows keep naming the cells they named. Formulas outside the
// range that name cells inside it are bound again to the addresses they
// named, so they still read the same places of the sheet.
#pragma once

#include <cstdint>
#include <string_view>

#include "data/data_settings.h"

namespace planix {

class FormulaEngine;
class JobServices;

enum class SortOutcome : uint8_t {
  kSorted,
  kStopped,      // ESC: the rows are in the order the last finished pass reached
  kNotReady,     // no data range or no first key: nothing happens
  kKeyOutside,   // a key's column lies outside the data range; nothing moved
  kOutOfMemory,  // no room for the row index; nothing moved
  kTooLarge,     // no room for the key and row arrays; nothing moved
};

inline constexpr std::string_view kSortOutOfMemoryMessage = "Out of Memory";
inline constexpr std::string_view kSortTooLargeMessage = "Data Range To Large - Unsorted ";
inline constexpr std::string_view kSortKeyOutsideMessage = "Sort Key Column Outside Data Range";

// Sorts settings.data. `jobs` (may be null) is polled for ESC between
// passes. Does not recalculate.
SortOutcome SortRows(FormulaEngine& engine, const SortSettings& settings, JobServices* jobs);

}  // namespace planix
