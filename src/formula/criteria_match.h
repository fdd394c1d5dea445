// What the query commands and the database @functions share about
// criteria: when a criterion formula's value selects, a criterion formula
// run for one record after another, and the label patterns.
//
// Label patterns (a criterion label's text without its prefix, against a
// record cell's text without its prefix):
//   - a leading "~" negates the test and is removed;
//   - a text beginning "..." holds when the rest occurs anywhere in the
//     record text, both upper-cased;
//   - otherwise, case-sensitive: wherever the criterion has "?" the record
//     text's character counts as "?"; the criterion's first "*" ends it and
//     the record text is cut there with "*" in its place (a record text one
//     character shorter than the criterion gains a "*"), so "*" stands for
//     any rest, also none; the test holds when the two are then equal.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "formula/formula_code.h"
#include "formula/opcode_table.h"
#include "formula/sheet_view.h"
#include "store/cell_ref.h"

namespace planix {

class CellStore;
class Evaluator;

bool LabelCriterionHolds(std::string_view criterion, std::string_view text);

// How a criterion formula's value selects a record: the query's condition
// wants exactly 1, a database @function's criterion any number but 0. An
// error or a text never selects.
enum class CriterionRule : uint8_t { kExactlyOne, kNonZero };
bool CriterionSelects(const EvalValue& value, CriterionRule rule);

// A criterion formula written for one record (its relative references
// naming that record's row) and run for others: for a record `rows` below,
// each relative row part moves down by `rows` (wrapping as a copy does;
// absolute parts stay). A moved reference to a position without a cell gets
// a blank placeholder there, as a typed reference would.
class ShiftedCriterion {
 public:
  ShiftedCriterion(const FormulaCode& code, CellStore& store, const OpcodeTable& table);
  EvalValue Run(Evaluator& evaluator, int rows);

 private:
  struct Reference {
    int at = 0;
    CellRef cell;  // invalid: the reference stays invalid
    bool column_absolute = false;
    bool row_absolute = false;
  };
  FormulaCode code_;
  FormulaCode work_;
  CellStore& store_;
  std::vector<Reference> references_;
  int shifted_by_ = 0;
};

}  // namespace planix
