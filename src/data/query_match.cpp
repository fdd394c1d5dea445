/*
 * Turns the rows of a criteria range into lists of typed tests once, in the constructor, and then
 * checks single records against them. The input range's field names are read first, because each
 * criteria heading is resolved to an input column through them. Matches takes one condition row
 * and one sheet row and asks Holds about each test until one fails. The tests keep their own
 * numbers and label patterns, while record cells are read from the store at each call.
 */
#include "data/query_match.h"

#include "formula/formula_engine.h"
#include "store/cell_record.h"
#include "store/cell_store.h"
#include "store/number_text.h"

namespace planix {

namespace {

// Gives a view into the caller's text, so it must not outlive that text. At most one prefix
// character goes; an empty label stays empty.
std::string_view WithoutPrefix(std::string_view label) {
  if (!label.empty() && IsLabelPrefix(static_cast<uint8_t>(label.front()))) label.remove_prefix(1);
  return label;
}

}  // namespace

std::string QueryCellText(FormulaEngine& engine, CellRef cell) {
  CellStore& store = engine.store();
  const BlockHandle record = store.FindCell(cell);
  if (record == 0) return {};
  const KindByte kind_byte = store.KindByteOf(record);
  switch (KindOf(kind_byte)) {
    case CellKind::kLabel:
      return std::string(WithoutPrefix(store.LabelText(record)));
    case CellKind::kRealNumber:
    case CellKind::kIntegerNumber:
      return GeneralText(store.ValueOf(record));
    case CellKind::kNumberFormula:
      // The error bit is tested before the value is fetched, so a failed formula compares as the
      // text ERR and not as a stale number.
      if (kind_byte & kKindErrorBit) return "ERR";
      return GeneralText(store.FormulaValue(record));
    case CellKind::kStringFormula:
      if (kind_byte & kKindErrorBit) return "ERR";
      return std::string(store.FormulaString(record));
    case CellKind::kBlank:
      return {};
  }
  return {};
}

QueryMatcher::QueryMatcher(FormulaEngine& engine, RangeRef input, RangeRef criteria)
    : engine_(engine), input_(input.Normalized()) {
  CellStore& store = engine_.store();
  // Each column gets an entry, also one with an empty heading, so that the index stays the column
  // offset: with an input range starting at column 3, names_[2] belongs to column 5.
  for (int c = input_.first_column; c <= input_.last_column; ++c) {
    names_.push_back(QueryCellText(engine_, CellRef{static_cast<int16_t>(c), input_.first_row}));
  }
  const RangeRef crit = criteria.Normalized();
  // A criteria range of one row gives no conditions at all. A row without stored cells gives a
  // condition without tests, which every record meets.
  for (int row = crit.first_row + 1; row <= crit.last_row; ++row) {
    Condition condition;
    store.ForEachInRange(RangeRef{crit.first_column, static_cast<int16_t>(row), crit.last_column,
                                  static_cast<int16_t>(row)},
                         [&](CellRef cell, NodeHandle node) {
                           const BlockHandle record = store.NodeRecord(node);
                           if (record == 0) return true;
                           const int column = ColumnOf(QueryCellText(
                               engine_, CellRef{cell.column, crit.first_row}));
                           // One unknown name settles the whole row, so its other cells need no
                           // test.
                           if (column < 0) {
                             condition.never = true;
                             return false;
                           }
                           Test test;
                           test.column = column;
                           switch (store.KindOfRecord(record)) {
                             case CellKind::kIntegerNumber:
                             case CellKind::kRealNumber:
                               test.kind = Kind::kNumber;
                               test.number = store.ValueOf(record);
                               break;
                             case CellKind::kNumberFormula:
                             case CellKind::kStringFormula:
                               // A formula record with this bit set is not made into a criterion;
                               // its row matches nothing instead.
                               if (store.KindByteOf(record) & kKindFileFormBit) {
                                 condition.never = true;
                                 return false;
                               }
                               test.kind = Kind::kFormula;
                               test.formula = std::make_unique<ShiftedCriterion>(
                                   FormulaCode::FromBytes(store.FormulaCodeOf(record)), store,
                                   engine_.opcodes());
                               break;
                             case CellKind::kLabel:
                               test.kind = Kind::kLabel;
                               test.text = WithoutPrefix(store.LabelText(record));
                               break;
                             case CellKind::kBlank:
                               test.kind = Kind::kBlank;
                               break;
                           }
                           condition.tests.push_back(std::move(test));
                           return true;
                         });
    // Added even when it can match nothing, so that condition n stays the criteria row first_row +
    // 1 + n.
    conditions_.push_back(std::move(condition));
  }
}

QueryMatcher::~QueryMatcher() = default;

// Of input columns with the same name the leftmost is found.
int QueryMatcher::ColumnOf(std::string_view name) const {
  for (size_t i = 0; i < names_.size(); ++i) {
    if (names_[i] == name) return input_.first_column + static_cast<int>(i);
  }
  return -1;
}

int QueryMatcher::LastTestedColumn(int condition) const {
  const Condition& c = conditions_[static_cast<size_t>(condition)];
  return c.tests.empty() ? input_.first_column : c.tests.back().column;
}

bool QueryMatcher::Matches(int condition, int row) {
  Condition& c = conditions_[static_cast<size_t>(condition)];
  if (c.never) return false;
  for (Test& test : c.tests) {
    if (!Holds(test, row)) return false;
  }
  return true;
}

bool QueryMatcher::Holds(Test& test, int row) {
  CellStore& store = engine_.store();
  const CellRef cell{static_cast<int16_t>(test.column), static_cast<int16_t>(row)};
  const BlockHandle record = store.FindCell(cell);
  // Decided before the kinds are told apart, so a formula criterion is not run either when the
  // record has no cell in the tested column, even if its references lie in other columns.
  if (record == 0) return test.kind == Kind::kBlank;
  const KindByte kind_byte = store.KindByteOf(record);
  const CellKind kind = KindOf(kind_byte);
  switch (test.kind) {
    case Kind::kBlank:
      return kind == CellKind::kBlank;
    case Kind::kNumber:
      if (!IsNumericKind(kind) || (kind_byte & kKindErrorBit) != 0) return false;
      return (kind == CellKind::kNumberFormula ? store.FormulaValue(record)
                                               : store.ValueOf(record)) == test.number;
    case Kind::kLabel:
      return LabelCriterionHolds(test.text, QueryCellText(engine_, cell));
    case Kind::kFormula:
      // The shift is 0 for the first record. With field names in row 4 the records start at row 5,
      // so row 8 runs the formula moved down by 3.
      return CriterionSelects(test.formula->Run(engine_.evaluator(), row - first_record_row()),
                              CriterionRule::kExactlyOne);
  }
  return false;
}

}  // namespace planix
