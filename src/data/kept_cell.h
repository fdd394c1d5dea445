// One cell's record taken aside while a command writes trial values into
// the cell, and put back afterwards exactly as it was: an empty position
// stays empty, a blank keeps its format, a label its prefix, a number its
// value and a formula its code (so it names the same cells), each with the
// format the record had. The cell's dependents are recalculated after the
// put-back, as after an entry.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/cell_record.h"
#include "store/cell_ref.h"

namespace planix {

class CellStore;
class FormulaEngine;

class KeptCell {
 public:
  static KeptCell Take(CellStore& store, CellRef cell);

  // False when the store refused (the error state says why); the cell then
  // holds whatever the last trial left.
  bool PutBack(FormulaEngine& engine) const;

  CellRef cell() const { return cell_; }

 private:
  CellRef cell_{};
  bool existed_ = false;
  CellKind kind_ = CellKind::kBlank;
  FormatByte format_ = kDefaultFormat;
  double value_ = 0;
  std::string label_;          // with its prefix
  std::vector<uint8_t> code_;  // the whole counted FormulaCode
};

}  // namespace planix
