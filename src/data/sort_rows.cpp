/*
 * Sorts a range by ordering row numbers first and relinking cell nodes afterwards. SortRows checks
 * the settings and reserves memory, reads the keys with ReadSortKey, and lets RowSorter arrange a
 * vector of row offsets. Only then does it touch the sheet: TakeOutDependents removes the affected
 * dependencies, the row segments are cut out and spliced into their new rows, and BindAgain
 * restores the references and dependencies. The order matters, because keys are read by address
 * and dependencies must be taken out while the cells are still in their old places.
 */
#include "data/sort_rows.h"

#include <algorithm>
#include <string>
#include <vector>

#include "commands/job_services.h"
#include "commands/structure_change.h"
#include "formula/formula_code.h"
#include "formula/formula_engine.h"
#include "store/cell_record.h"
#include "store/cell_store.h"

namespace planix {

namespace {

// Key classes in ascending order.
enum KeyClass : uint8_t { kNumber = 0, kError = 1, kEmpty = 2, kText = 3 };

// One key cell reduced to what Compare needs: number counts only for kNumber and text only for
// kText. The default stands for an empty key, which is what a missing cell yields.
struct KeyValue {
  KeyClass cls = kEmpty;
  double number = 0;
  std::string text;
};

KeyValue ReadSortKey(CellStore& store, CellRef cell) {
  KeyValue key;
  const BlockHandle record = store.FindCell(cell);
  if (record == 0) return key;
  const KindByte kind_byte = store.KindByteOf(record);
  switch (KindOf(kind_byte)) {
    case CellKind::kIntegerNumber:
    case CellKind::kRealNumber:
      key.cls = kNumber;
      key.number = store.ValueOf(record);
      break;
    case CellKind::kNumberFormula:
      // The error bit is tested before the value is read, so an ERR formula sorts by its class
      // alone and all such keys compare equal.
      if (kind_byte & kKindErrorBit) {
        key.cls = kError;
      } else {
        key.cls = kNumber;
        key.number = store.FormulaValue(record);
      }
      break;
    case CellKind::kStringFormula:
      if (kind_byte & kKindErrorBit) {
        key.cls = kError;
      } else {
        key.cls = kText;
        key.text = store.FormulaString(record);
      }
      break;
    case CellKind::kLabel: {
      key.cls = kText;
      std::string_view text = store.LabelText(record);
      // Only one leading prefix byte is dropped, so labels with the same text but different
      // prefixes compare equal.
      if (!text.empty() && IsLabelPrefix(static_cast<uint8_t>(text.front()))) text.remove_prefix(1);
      key.text = text;
      break;
    }
    case CellKind::kBlank:
      break;
  }
  return key;
}

// Returns a negative, zero or positive result for ascending order; the class decides before any
// value is looked at. For "AB" and "ABC" the two shared bytes are equal, so the sizes 2 and 3
// decide and "AB" comes first.
int Compare(const KeyValue& a, const KeyValue& b) {
  if (a.cls != b.cls) return a.cls < b.cls ? -1 : 1;
  if (a.cls == kNumber) return a.number < b.number ? -1 : (b.number < a.number ? 1 : 0);
  if (a.cls == kText) {
    // Bytes compared unsigned: the characters above 127 after the others.
    const int c = std::char_traits<char>::compare(a.text.data(), b.text.data(),
                                                  std::min(a.text.size(), b.text.size()));
    if (c != 0) return c;
    return a.text.size() < b.text.size() ? -1 : (a.text.size() > b.text.size() ? 1 : 0);
  }
  return 0;
}

struct KeyColumn {
  std::vector<KeyValue> values;  // by row offset in the data range
  bool ascending = true;
};

// A bottom-up merge sort of the row slots: stable, n log n whatever the
// input. Between blocks of merged rows the break poll runs; after ESC the
// slots keep the order of the last finished pass.
class RowSorter {
 public:
  RowSorter(const std::vector<KeyColumn>& keys, JobServices* jobs) : keys_(keys), jobs_(jobs) {}

  // Each pass merges neighbouring runs of `width` slots into the buffer and then swaps the two;
  // five rows take three passes, with widths 1, 2 and 4. Since the swap comes only after a whole
  // pass, an early return leaves slots a complete permutation, so no row is lost or doubled when
  // the caller goes on to move the rows.
  bool Sort(std::vector<uint16_t>& slots) {
    const size_t n = slots.size();
    std::vector<uint16_t> buffer(n);
    size_t since_poll = 0;
    for (size_t width = 1; width < n; width *= 2) {
      for (size_t left = 0; left < n; left += 2 * width) {
        const size_t mid = std::min(left + width, n);
        const size_t right = std::min(left + 2 * width, n);
        Merge(slots, buffer, left, mid, right);
        since_poll += right - left;
        // The count runs on across passes, so a small sort may never poll: 100 rows take 7 passes,
        // or 700 merged slots, which stays below 2048.
        if (since_poll >= kPollEvery && jobs_ != nullptr) {
          since_poll = 0;
          jobs_->PollBusy();
          if (jobs_->BreakRequested()) return false;
        }
      }
      slots.swap(buffer);
    }
    return true;
  }

 private:
  static constexpr size_t kPollEvery = 2048;

  // The first key that differs decides. Descending flips the test instead of reversing the result,
  // so rows with equal keys still keep their order.
  bool Less(uint16_t a, uint16_t b) const {
    for (const KeyColumn& key : keys_) {
      const int c = Compare(key.values[a], key.values[b]);
      if (c != 0) return key.ascending ? c < 0 : c > 0;
    }
    return false;
  }

  void Merge(const std::vector<uint16_t>& from, std::vector<uint16_t>& to, size_t left, size_t mid,
             size_t right) const {
    size_t i = left, j = mid, k = left;
    // Already in order (sorted input): one comparison for the whole pair.
    if (mid < right && mid > left && !Less(from[mid], from[mid - 1])) {
      std::copy(from.begin() + static_cast<std::ptrdiff_t>(left),
                from.begin() + static_cast<std::ptrdiff_t>(right),
                to.begin() + static_cast<std::ptrdiff_t>(left));
      return;
    }
    while (i < mid && j < right) to[k++] = Less(from[j], from[i]) ? from[j++] : from[i++];
    while (i < mid) to[k++] = from[i++];
    while (j < right) to[k++] = from[j++];
  }

  const std::vector<KeyColumn>& keys_;
  JobServices* jobs_;
};

// The formula cell of a node, or 0 (no record, no formula, code awaiting
// linking).
BlockHandle FormulaRecord(CellStore& store, NodeHandle node) {
  // Handles gathered earlier are checked again here, so one whose node has since been freed is
  // passed over and not read.
  if (node == 0 || !store.memory().IsNodeAllocated(node)) return 0;
  const BlockHandle record = store.NodeRecord(node);
  if (record == 0) return 0;
  const KindByte kind = store.KindByteOf(record);
  if (!IsFormulaKind(KindOf(kind)) || (kind & kKindFileFormBit) != 0) return 0;
  return record;
}

// A reference of an outside formula into the sorted block: where in the
// code, and the address it names.
struct HeldAddress {
  int at = 0;
  CellRef cell;
};

struct OutsideFormula {
  NodeHandle node = 0;
  std::vector<HeldAddress> addresses;
};

// Every formula that depends on a cell of the block. Their dependencies are
// taken out now, while their ranges cover what they covered; an outside
// formula also notes the addresses it names inside the block.
void TakeOutDependents(FormulaEngine& engine, RangeRef block, std::vector<NodeHandle>& all,
                       std::vector<OutsideFormula>& outside) {
  CellStore& store = engine.store();
  // The dependents are only gathered in this walk; removing them here would change the lists being
  // walked.
  store.ForEachInRange(block, [&](CellRef, NodeHandle node) {
    const BlockHandle record = store.NodeRecord(node);
    if (record == 0 || store.DependentsWord(record) == 0) return true;
    store.ForEachDependent(record, [&](NodeHandle d) {
      all.push_back(d);
      return true;
    });
    return true;
  });
  if (all.empty()) return;
  // A formula that depends on several cells of the block is listed once for each of them, so
  // duplicates go before anything is removed.
  std::sort(all.begin(), all.end());
  all.erase(std::unique(all.begin(), all.end()), all.end());
  std::erase_if(all, [&](NodeHandle d) { return FormulaRecord(store, d) == 0; });
  for (NodeHandle d : all) {
    const BlockHandle record = FormulaRecord(store, d);
    if (!block.Contains(store.NodePosition(d))) {
      OutsideFormula held{d, {}};
      const FormulaCode code = FormulaCode::FromBytes(store.FormulaCodeOf(record));
      ForEachReference(code, engine.opcodes(), [&](int at) {
        const NodeHandle target = ReadReference(code.data() + at).node;
        if (target == 0 || !store.memory().IsNodeAllocated(target)) return;
        const CellRef cell = store.NodePosition(target);
        if (cell.IsValid() && block.Contains(cell)) held.addresses.push_back({at, cell});
      });
      // A formula whose named cells all lie outside the block, such as a range that spans it,
      // needs no new binding. It stays in `all`, though, so its dependencies are still taken out
      // and entered again.
      if (!held.addresses.empty()) outside.push_back(std::move(held));
    }
    engine.dependencies().Remove(d);
  }
}

// Binds the outside formulas' references again to the cells now at the
// addresses they named (a blank placeholder where the address is empty),
// then enters every formula's dependencies again.
void BindAgain(FormulaEngine& engine, const std::vector<NodeHandle>& all,
               const std::vector<OutsideFormula>& outside) {
  CellStore& store = engine.store();
  for (const OutsideFormula& held : outside) {
    const BlockHandle record = FormulaRecord(store, held.node);
    if (record == 0) continue;
    FormulaCode code = FormulaCode::FromBytes(store.FormulaCodeOf(record));
    for (const HeldAddress& address : held.addresses) {
      // Only the node changes; the rest of the reference is written back as it was read. If no
      // cell can be had at the address, the node stays 0.
      CodeReference ref = ReadReference(code.data() + address.at);
      ref.node = 0;
      if (store.GetOrCreateCell(address.cell, kUnprotectedDefaultFormat) != 0) {
        ref.node = store.FindNode(address.cell);
      }
      WriteU32(code.data() + address.at, ref.Encode());
    }
    // The placeholders above may have moved the record.
    const BlockHandle now = FormulaRecord(store, held.node);
    if (now != 0) store.WriteFormulaCode(now, code.bytes());
  }
  // This runs after all the rebinding, so the dependencies are derived from the new references and
  // not the old ones.
  for (NodeHandle d : all) {
    if (FormulaRecord(store, d) != 0) engine.AddDependencies(d);
  }
}

// Heap bytes held for the duration of a sort.
class HeapCharge {
 public:
  HeapCharge(MemoryManager& memory, uint32_t bytes) : memory_(memory) {
    if (memory_.ChargeHeap(bytes)) bytes_ = bytes;
  }
  ~HeapCharge() {
    if (bytes_ != 0) memory_.RefundHeap(bytes_);
  }
  HeapCharge(const HeapCharge&) = delete;
  HeapCharge& operator=(const HeapCharge&) = delete;
  bool held() const { return bytes_ != 0; }

 private:
  MemoryManager& memory_;
  uint32_t bytes_ = 0;
};

}  // namespace

SortOutcome SortRows(FormulaEngine& engine, const SortSettings& settings, JobServices* jobs) {
  if (!settings.data.IsValid() || !settings.keys[0].range.IsValid()) return SortOutcome::kNotReady;
  CellStore& store = engine.store();
  const RangeRef block = settings.data.Normalized();
  const int first_row = block.first_row;
  const int n = block.last_row - block.first_row + 1;

  std::vector<KeyColumn> keys;
  std::vector<int> key_columns;
  for (const SortKey& key : settings.keys) {
    // The first unset key ends the list, even if a later one is set. Of each key range only the
    // leftmost column counts.
    if (!key.range.IsValid()) break;
    const int column = key.range.Normalized().first_column;
    if (column < block.first_column || column > block.last_column) return SortOutcome::kKeyOutside;
    key_columns.push_back(column);
    keys.push_back(KeyColumn{{}, key.ascending});
  }

  MemoryManager& memory = store.memory();
  const uint32_t rows = static_cast<uint32_t>(n);
  HeapCharge index_bytes(memory, 2 * rows);
  // After the index charge, more than the 8 bytes per row of the two later charges must still be
  // free. For 100 rows that is 200 bytes charged and over 800 left, of which the key and chain
  // charges then take 400 each.
  if (!index_bytes.held() || memory.HeapFree() <= 8 * rows) {
    store.errors().Clear();
    return SortOutcome::kOutOfMemory;
  }
  HeapCharge key_bytes(memory, 4 * rows);
  HeapCharge chain_bytes(memory, 4 * rows);
  // The row groups are secured before anything moves, so a refusal here leaves the sheet as it
  // was.
  if (!key_bytes.held() || !chain_bytes.held() ||
      !EnsureRowGroups(store, block.first_row, block.last_row)) {
    store.errors().Clear();
    return SortOutcome::kTooLarge;
  }

  for (size_t k = 0; k < keys.size(); ++k) {
    keys[k].values.reserve(rows);
    for (int r = 0; r < n; ++r) {
      keys[k].values.push_back(ReadSortKey(store, CellAt(key_columns[k], first_row + r)));
    }
  }
  std::vector<uint16_t> slots(rows);
  for (int r = 0; r < n; ++r) slots[static_cast<size_t>(r)] = static_cast<uint16_t>(r);
  const bool finished = RowSorter(keys, jobs).Sort(slots);

  std::vector<NodeHandle> dependents;
  std::vector<OutsideFormula> outside;
  TakeOutDependents(engine, block, dependents, outside);

  store.set_hints_enabled(false);
  std::vector<RowSegment> segments(rows);
  // Every row is cut out before any is put back, so a segment never lands in a row that still
  // holds its old cells of the range. Setting the tail's next node to 0 ends the chain, which the
  // walk over the segment below relies on.
  for (int r = 0; r < n; ++r) {
    RowSegment segment = ExtractSegment(store, first_row + r, block.first_column, block.last_column);
    if (!segment.empty()) store.SetNodeNext(segment.tail, 0);
    segments[static_cast<size_t>(r)] = segment;
  }
  int last_filled = -1;
  for (int i = 0; i < n; ++i) {
    const RowSegment& segment = segments[slots[static_cast<size_t>(i)]];
    if (segment.empty()) continue;
    const int row = first_row + i;
    for (NodeHandle node = segment.head; node != 0; node = store.NodeNext(node)) {
      // The records carry their own row number, so it must be brought in line with the chain the
      // node is about to join.
      const BlockHandle record = store.NodeRecord(node);
      if (record != 0) store.SetRecordRow(record, row);
    }
    SpliceSegment(store, row, segment);
    last_filled = row;
  }
  store.set_hints_enabled(true);
  CellRef extent = store.used_extent();
  // Filled rows can move down past the old extent: ascending, empty keys come before texts, so a
  // text in the first of three otherwise empty rows ends up in the third. The extent is only ever
  // raised here.
  if (last_filled > extent.row) {
    extent.row = static_cast<int16_t>(last_filled);
    store.set_used_extent(extent);
  }

  BindAgain(engine, dependents, outside);
  store.errors().Clear();
  return finished ? SortOutcome::kSorted : SortOutcome::kStopped;
}

}  // namespace planix
