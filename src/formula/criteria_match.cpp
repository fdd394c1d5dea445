/*
 * Decides whether a record meets a criterion, by matching a label pattern against text or by
 * testing the number a criterion formula gives. A ShiftedCriterion reads the positions of the
 * formula's references once, at construction. Run then rewrites the relative ones in a working
 * copy for the wanted row distance and has the Evaluator compute that copy, whose result
 * CriterionSelects can judge.
 */
#include "formula/criteria_match.h"

#include <string>

#include "formula/evaluator.h"
#include "formula/reference_adjust.h"
#include "store/cell_record.h"
#include "store/cell_store.h"

namespace planix {

namespace {

std::string CriteriaUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

bool PatternHolds(std::string_view criterion, std::string_view text) {
  std::string pattern(criterion);
  std::string subject(text);
  const size_t star = pattern.find('*');
  if (star != std::string::npos) pattern.resize(star + 1);
  for (size_t i = 0; i < pattern.size() && i < subject.size(); ++i) {
    if (pattern[i] == '?') subject[i] = '?';
  }
  // With "ab*", the text "abcd" is cut to "ab*" and "ab" gains its "*", so both hold; "a" stays as
  // it is and fails.
  if (star != std::string::npos) {
    if (subject.size() > star) {
      subject.resize(star);
      subject.push_back('*');
    } else if (subject.size() + 1 == pattern.size()) {
      subject.push_back('*');
    }
  }
  return pattern == subject;
}

}  // namespace

bool LabelCriterionHolds(std::string_view criterion, std::string_view text) {
  bool negate = false;
  // One "~" is taken off; a second one is matched as an ordinary character.
  if (!criterion.empty() && criterion.front() == '~') {
    negate = true;
    criterion.remove_prefix(1);
  }
  bool holds;
  if (criterion.starts_with("...")) {
    holds = CriteriaUpper(text).find(CriteriaUpper(criterion.substr(3))) != std::string::npos;
  } else {
    holds = PatternHolds(criterion, text);
  }
  return holds != negate;
}

bool CriterionSelects(const EvalValue& value, CriterionRule rule) {
  if (value.error || value.type != ValueType::kNumber) return false;
  return rule == CriterionRule::kExactlyOne ? value.number == 1 : value.number != 0;
}

ShiftedCriterion::ShiftedCriterion(const FormulaCode& code, CellStore& store,
                                   const OpcodeTable& table)
    : code_(code), work_(code), store_(store) {
  ForEachReference(code_, table, [&](int at) {
    const CodeReference ref = ReadReference(code_.data() + at);
    Reference held{at, CellRef{-1, -1}, ref.column_absolute, ref.row_absolute};
    if (ref.node != 0 && store_.memory().IsNodeAllocated(ref.node)) {
      held.cell = store_.NodePosition(ref.node);
    }
    references_.push_back(held);
  });
}

EvalValue ShiftedCriterion::Run(Evaluator& evaluator, int rows) {
  // Targets start from the positions read at construction, so shifts do not add up: Run(3) then
  // Run(5) ends 5 rows down, not 8.
  if (rows != shifted_by_) {
    for (const Reference& ref : references_) {
      if (!ref.cell.IsValid() || ref.row_absolute) continue;
      const CellRef target = ShiftedPosition(ref.cell, true, false, 0, rows);
      NodeHandle node = store_.FindNode(target);
      // If no cell can be had, node 0 is written, the value the constructor takes as invalid.
      if (node == 0 || store_.NodeRecord(node) == 0) {
        node = store_.GetOrCreateCell(target, kUnprotectedDefaultFormat) != 0
                   ? store_.FindNode(target)
                   : 0;
      }
      const CodeReference now{node, ref.column_absolute, ref.row_absolute};
      WriteU32(work_.data() + ref.at, now.Encode());
    }
    shifted_by_ = rows;
  }
  return evaluator.EvaluateCode(work_);
}

}  // namespace planix
