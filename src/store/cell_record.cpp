/*
 * Works out a cell record's size from its kind and, for labels and formulas, its length byte.
 */
#include "store/cell_record.h"

namespace planix {

uint32_t RecordSize(const uint8_t* r) {
  switch (KindOf(record::Kind(r))) {
    case CellKind::kRealNumber:
      return kRealRecordSize;
    case CellKind::kIntegerNumber:
      return kIntegerRecordSize;
    case CellKind::kLabel:
      return kRecordHeaderSize + 1 + r[record::kContents];
    case CellKind::kBlank:
      return kBlankRecordSize;
    case CellKind::kNumberFormula:
    case CellKind::kStringFormula:
      // The base of 15 includes the length byte itself: n = 10 gives 25.
      return kFormulaRecordBase + r[kFormulaCodeOffset];
  }
  return kBlankRecordSize;  // kinds 6 and 7 are never stored
}

}  // namespace planix
