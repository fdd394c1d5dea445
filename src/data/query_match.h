// Matching the records of a database against the condition rows of a
// criteria range.
//
// Both ranges have field names in their first row. A criteria cell (only
// stored cells count) sets a condition on the input column whose name is
// the same as the name above the criteria cell; a record matches a
// condition row when every condition of the row holds (AND), and the rows
// are tried one after another (OR). A name no input column has makes its
// whole condition row match nothing. Names are compared by their text (a
// label without its prefix, a number in General form), case-sensitively.
//
// Conditions by the criteria cell's kind:
//   number   the record cell holds exactly that value
//   formula  written for the first record; run for a record with its
//            relative references moved down to that record's row, it holds
//            when the result is exactly 1
//   label    the pattern test of formula/criteria_match.h against the
//            record cell's text (a label without prefix, a text formula's
//            string, a number's General text)
//   blank    the record cell is blank or absent
// An absent record cell satisfies only a blank condition.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "formula/criteria_match.h"
#include "store/cell_ref.h"

namespace planix {

class FormulaEngine;

// A field name's text, or a record cell's text for the label patterns:
// a label without its prefix, a text formula's string, a number (also of
// a formula) in General form, "ERR" for an error; empty for blank and
// absent cells.
std::string QueryCellText(FormulaEngine& engine, CellRef cell);

class QueryMatcher {
 public:
  // Both ranges must be set.
  QueryMatcher(FormulaEngine& engine, RangeRef input, RangeRef criteria);
  ~QueryMatcher();
  QueryMatcher(const QueryMatcher&) = delete;
  QueryMatcher& operator=(const QueryMatcher&) = delete;

  int condition_count() const { return static_cast<int>(conditions_.size()); }
  int first_record_row() const { return input_.first_row + 1; }
  int last_record_row() const { return input_.last_row; }
  // The input column of a field name, or -1.
  int ColumnOf(std::string_view name) const;

  bool Matches(int condition, int row);
  // The column of the condition row's last condition (the input range's
  // first column when it has none).
  int LastTestedColumn(int condition) const;

 private:
  enum class Kind : uint8_t { kNumber, kFormula, kLabel, kBlank };
  struct Test {
    int column = 0;
    Kind kind = Kind::kBlank;
    double number = 0;
    std::string text;
    std::unique_ptr<ShiftedCriterion> formula;
  };
  struct Condition {
    bool never = false;  // a name the input range lacks
    std::vector<Test> tests;
  };
  bool Holds(Test& test, int row);

  FormulaEngine& engine_;
  RangeRef input_;
  std::vector<std::string> names_;  // by input column offset
  std::vector<Condition> conditions_;
};

}  // namespace planix
