/*
 * Gives formula evaluation its access to the cell store through node handles, with 0 meaning no
 * cell. FormulaCodeOf checks a handle, hands out the code and remembers the node in checked_;
 * StoreResult may then go straight to that node's record. Number and error results branch off to
 * StoreNumberResult, which reaches StoreChangedNumber only when the record does not already hold
 * that result.
 */
#include "formula/store_sheet.h"

#include "formula/formula_code.h"

namespace planix {

NodeHandle StoreSheet::NodeForReference(CellRef cell) {
  if (store_.GetOrCreateCell(cell, kDefaultFormat) == 0) return 0;
  return store_.FindNode(cell);
}

std::optional<CellRef> StoreSheet::PositionOf(NodeHandle node) {
  BlockHandle rec = RecordOf(node);
  if (rec == 0) return std::nullopt;
  return CellRef{static_cast<int16_t>(store_.NodeColumn(node)),
                 static_cast<int16_t>(store_.RecordRow(rec))};
}

bool StoreSheet::ReadNumbers(RangeRef range, std::vector<double>& out) {
  bool ok = true;
  // Nodes met in the row lists are the store's own: no need to check them.
  store_.ForEachInRange(range, [&](CellRef, NodeHandle node) {
    BlockHandle rec = store_.NodeRecord(node);
    if (rec == 0) return true;
    const uint8_t* r = store_.RecordBytes(rec);
    // The error bit stays in the switch value, so a number formula in error misses the first case
    // and reaches its own one below.
    switch (record::Kind(r) & (kKindMask | kKindErrorBit)) {
      case static_cast<uint8_t>(CellKind::kNumberFormula):
      case static_cast<uint8_t>(CellKind::kRealNumber):
        out.push_back(UnpackReal6(r + record::kContents));
        return true;
      case static_cast<uint8_t>(CellKind::kIntegerNumber):
        out.push_back(static_cast<int16_t>(LoadU16(r + record::kContents)));
        return true;
      case static_cast<uint8_t>(CellKind::kNumberFormula) | kKindErrorBit:
        // The assignment both records the failure and makes the callback return false; numbers
        // gathered before it stay in out.
        return ok = false;
      default:
        return true;
    }
  });
  return ok;
}

bool StoreSheet::FormulaCodeOf(NodeHandle node, FormulaCode& code) {
  BlockHandle rec = RecordOf(node);
  if (rec == 0) return false;
  KindByte kb = store_.KindByteOf(rec);
  if (!IsFormulaKind(KindOf(kb)) || (kb & kKindFileFormBit) != 0) return false;
  code.Assign(store_.FormulaCodeOf(rec));
  checked_ = node;
  return true;
}

void StoreSheet::StoreResult(NodeHandle node, const EvalValue& value) {
  if (value.error || !value.is_string()) return StoreNumberResult(node, value.number, value.error);
  // The node was checked when its code was read for this evaluation.
  BlockHandle rec = node == checked_ && node != 0 ? store_.NodeRecord(node) : RecordOf(node);
  // Cleared at once, so the shortcut serves one result and a later store checks its handle anew.
  checked_ = 0;
  if (rec == 0 || !IsFormulaKind(store_.KindOfRecord(rec))) return;
  // Without memory for the string the formula has none; it shows ERR
  // rather than a stale text.
  const bool error = !store_.SetFormulaString(rec, value.text);
  if (error) store_.SetFormulaNumber(rec, 0);
  // Read after the calls above, so any change they make to the kind byte is kept and only the
  // error bit is altered here.
  const KindByte kb = store_.KindByteOf(rec);
  store_.SetKindByte(rec,
                     static_cast<KindByte>(error ? (kb | kKindErrorBit) : (kb & ~kKindErrorBit)));
}

void StoreSheet::StoreChangedNumber(BlockHandle rec, double number, bool error) {
  store_.SetFormulaNumber(rec, number);
  const KindByte kb = store_.KindByteOf(rec);
  store_.SetKindByte(rec,
                     static_cast<KindByte>(error ? (kb | kKindErrorBit) : (kb & ~kKindErrorBit)));
}

}  // namespace planix
