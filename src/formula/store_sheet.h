// SheetView over the cell store. The class is final and its reading,
// code and result paths are inline: the evaluator calls them through a
// StoreSheet pointer when it has one, without a virtual call per cell.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "formula/sheet_view.h"
#include "store/cell_store.h"
#include "store/real_number.h"

namespace planix {

class StoreSheet final : public SheetView {
 public:
  explicit StoreSheet(CellStore& store) : store_(store) {}

  // Placeholders made for typed references are blank, protected cells
  // (format 0xFF).
  NodeHandle NodeForReference(CellRef cell) override;
  std::optional<CellRef> PositionOf(NodeHandle node) override;
  NodeHandle FindNode(CellRef cell) override { return store_.FindNode(cell); }
  CellReading Read(NodeHandle node) override;
  // The number a cell reference pushes, when the cell holds one: a number,
  // or a number formula (an error one gives NaN). False for any other cell
  // or a handle that names none.
  bool ReadNumber(NodeHandle node, double& number, CellKind& kind);
  // A number result (error: the value 0 with the error bit). Nothing is
  // written when the cell already holds exactly that: a recalculation
  // mostly finds the value it had, and the record (and its swap page)
  // stays clean.
  void StoreNumberResult(NodeHandle node, double number, bool error);
  bool ForEachInRange(RangeRef range, const std::function<bool(CellRef, NodeHandle)>& f) override {
    return store_.ForEachInRange(range, f);
  }
  bool ReadNumbers(RangeRef range, std::vector<double>& out) override;
  bool FormulaCodeOf(NodeHandle node, FormulaCode& code) override;
  const uint8_t* FormulaCodeBytes(NodeHandle node) override;
  // FormulaCodeBytes with the formula's record, for StoreNumberAt.
  const uint8_t* FormulaRecordCode(NodeHandle node, BlockHandle& record);
  // A number result (NaN: an error) into the record FormulaRecordCode gave, with
  // no other change to the store between the two.
  void StoreNumberAt(BlockHandle record, double number);
  void StoreResult(NodeHandle node, const EvalValue& value) override;
  CellStore* store() override { return &store_; }

 private:
  // Handles come out of formula code; one that names no node is treated as
  // an invalid reference rather than followed.
  BlockHandle RecordOf(NodeHandle node) {
    if (node == 0 || !store_.memory().IsNodeAllocated(node)) return 0;
    return store_.NodeRecord(node);
  }

  // Whether packing the number would give the stored bytes again. A nonzero
  // 6-byte real unpacks to a tidied double that packs back to the same
  // bytes; zero packs as six zero bytes.
  static bool SameReal6(const uint8_t* stored, double number) {
    if (number == 0) {
      for (int i = 0; i < kReal6Bytes; ++i) {
        if (stored[i] != 0) return false;
      }
      return true;
    }
    return std::bit_cast<uint64_t>(UnpackReal6(stored)) == std::bit_cast<uint64_t>(number);
  }
  void StoreChangedNumber(BlockHandle rec, double number, bool error);

  CellStore& store_;
  NodeHandle checked_ = 0;  // the node whose code was just read
};

inline CellReading StoreSheet::Read(NodeHandle node) {
  CellReading c;
  BlockHandle rec = RecordOf(node);
  if (rec == 0) return c;
  const uint8_t* r = store_.RecordBytes(rec);
  KindByte kb = record::Kind(r);
  c.exists = true;
  c.kind = KindOf(kb);
  switch (c.kind) {
    case CellKind::kNumberFormula:
      c.error = (kb & kKindErrorBit) != 0;
      c.number = c.error ? 0 : UnpackReal6(r + record::kContents);
      break;
    case CellKind::kRealNumber:
      c.number = UnpackReal6(r + record::kContents);
      break;
    case CellKind::kIntegerNumber:
      c.number = static_cast<int16_t>(LoadU16(r + record::kContents));
      break;
    case CellKind::kStringFormula:
      c.error = (kb & kKindErrorBit) != 0;
      c.text = store_.FormulaString(rec);
      break;
    case CellKind::kLabel: {
      std::string_view label = store_.LabelText(rec);
      c.text = label.empty() ? label : label.substr(1);
      break;
    }
    case CellKind::kBlank:
      break;
  }
  return c;
}

inline bool StoreSheet::ReadNumber(NodeHandle node, double& number, CellKind& kind) {
  BlockHandle rec = RecordOf(node);
  if (rec == 0) return false;
  const uint8_t* r = store_.RecordBytes(rec);
  const KindByte kb = record::Kind(r);
  kind = KindOf(kb);
  switch (kind) {
    case CellKind::kNumberFormula:
      number = (kb & kKindErrorBit) != 0 ? std::numeric_limits<double>::quiet_NaN()
                                         : UnpackReal6(r + record::kContents);
      return true;
    case CellKind::kRealNumber:
      number = UnpackReal6(r + record::kContents);
      return true;
    case CellKind::kIntegerNumber:
      number = static_cast<int16_t>(LoadU16(r + record::kContents));
      return true;
    default:
      return false;
  }
}

inline const uint8_t* StoreSheet::FormulaRecordCode(NodeHandle node, BlockHandle& record) {
  record = RecordOf(node);
  if (record == 0) return nullptr;
  const uint8_t* r = store_.RecordBytes(record);
  const KindByte kb = record::Kind(r);
  if (!IsFormulaKind(KindOf(kb)) || (kb & kKindFileFormBit) != 0) return nullptr;
  return r + kFormulaCodeOffset;
}

inline const uint8_t* StoreSheet::FormulaCodeBytes(NodeHandle node) {
  BlockHandle record = 0;
  const uint8_t* code = FormulaRecordCode(node, record);
  if (code != nullptr) checked_ = node;
  return code;
}

inline void StoreSheet::StoreNumberAt(BlockHandle record, double number) {
  const bool error = std::isnan(number);
  if (error) number = 0;
  const uint8_t* r = store_.RecordBytes(record);
  const KindByte kb = record::Kind(r);
  if (KindOf(kb) == CellKind::kNumberFormula && ((kb & kKindErrorBit) != 0) == error &&
      SameReal6(r + record::kContents, number)) {
    return;
  }
  StoreChangedNumber(record, number, error);
}

inline void StoreSheet::StoreNumberResult(NodeHandle node, double number, bool error) {
  // The node was checked when its code was read for this evaluation.
  BlockHandle rec = node == checked_ && node != 0 ? store_.NodeRecord(node) : RecordOf(node);
  checked_ = 0;
  if (rec == 0) return;
  if (!IsFormulaKind(store_.KindOfRecord(rec))) return;
  StoreNumberAt(rec, error ? std::numeric_limits<double>::quiet_NaN() : number);
}

}  // namespace planix
