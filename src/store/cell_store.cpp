/*
 * Keeps a sheet's cells as row chains of nodes in ascending column order, where a node names its
 * column, the next node and a record block with the contents. Rows are grouped by 64, and a group
 * exists once one of its rows has needed it. The Store methods check and shape their input, then
 * pass through Replace, which finds or links the node, allocates the new record, asks the hook,
 * carries the dependents over and swaps the record in. Blocks, nodes and heap budget come from the
 * memory manager, so allocations, charges and refunds must balance. CheckStore walks it all to
 * verify these rules.
 */
#include "store/cell_store.h"

#include <algorithm>
#include <cstring>

namespace planix {

namespace {

constexpr const char kOutOfRange[] = "Out of Range";
constexpr const char kProtectedCell[] = "Protected Cell";
constexpr const char kUnableToAllocate[] = "Unable to Allocate Cell";

}  // namespace

CellStore::CellStore(MemoryManager& memory, ErrorState& errors)
    : memory_(memory), errors_(errors) {}

CellStore::~CellStore() {
  // With end_with_memory_ set, nothing is handed back to the memory manager from here, so no block
  // or node is touched during destruction.
  if (!end_with_memory_) Clear();
}

// Empties the sheet in dependency order: records first, because they are reached through the
// nodes, then the row groups, the links and finally the node pages. Resetting the pages earlier
// would leave no chain to find the records by.
void CellStore::Clear() {
  ++layout_generation_;
  for (auto& group : groups_) {
    if (!group) continue;
    for (NodeHandle head : group->head) {
      for (NodeHandle n = head; n != 0; n = NodeNext(n)) {
        BlockHandle rec = NodeRecord(n);
        // This frees the string of a string formula too, which keeps string_bytes_ in step.
        // Dependents links are not freed one by one here; the whole link table goes below.
        if (rec != 0) FreeRecordBlock(rec);
      }
    }
    group.reset();
  }
  // The refund matches the charge EnsureGroup made for each group, so it must use group_count_
  // before the count is zeroed.
  memory_.RefundHeap(kRowGroupBytes * static_cast<uint32_t>(group_count_));
  group_count_ = 0;
  // Every link hangs off some record, so all of them go with the sheet.
  memory_.RefundHeap(kLinkBytes * links_in_use_);
  links_.clear();
  free_links_.clear();
  links_in_use_ = 0;
  memory_.ResetNodePages();
  // The append position names a node on a page that was just reset; left set, the next bulk store
  // could link onto it.
  append_node_ = 0;
  retired_.clear();
  used_extent_ = CellRef{0, 0};
}

// --- Lookup -------------------------------------------------------------------------

CellStore::Found CellStore::Lookup(RowGroup* group, int row, int column) {
  // Finds the place of a column in a row chain: prev is the last node left of it (0 if none) and
  // node is the first at or right of it (0 if none). Callers must still compare the column, since
  // node may lie further right. The low six bits pick the row in its group: row index 150 is slot
  // 22 of group 2.
  int r = row & 63;
  NodeHandle prev = 0;
  NodeHandle cur = group->head[r];
  if (hints_enabled_) {
    // The hint is where the previous search of this row stopped, and it is usable only if it lies
    // strictly left of the target, or prev would be wrong. With columns 2, 5 and 9, a search for 9
    // leaves the hint at 5. A search for 12 then starts at 5, while one for 3 starts again at the
    // head.
    NodeHandle hint = group->hint[r];
    if (hint != 0) {
      const uint8_t* h = memory_.NodeAddress(hint);
      if (node::Column(h) < column) {
        prev = hint;
        cur = node::Next(h);
      }
    }
  }
  while (cur != 0) {
    const uint8_t* b = memory_.NodeAddress(cur);
    if (node::Column(b) >= column) break;
    prev = cur;
    cur = node::Next(b);
  }
  // Even a plain lookup writes the hint. It must name a node of this row or be 0, so code that
  // unlinks a node or replaces the chain has to correct it.
  if (hints_enabled_) group->hint[r] = prev;
  return Found{prev, cur};
}

NodeHandle CellStore::FindNode(CellRef cell) {
  if (!cell.IsValid()) return 0;
  RowGroup* group = GroupFor(cell.row);
  if (group == nullptr) return 0;
  NodeHandle n = Lookup(group, cell.row, cell.column).node;
  return (n != 0 && NodeColumn(n) == cell.column) ? n : 0;
}

// Returns the group of a row, making it on first use. The heap is charged before the group is
// made, so a refused charge returns null with nothing to undo. The row must already be in range,
// as it indexes groups_ directly.
CellStore::RowGroup* CellStore::EnsureGroup(int row) {
  auto& slot = groups_[row >> 6];
  if (!slot) {
    if (!memory_.ChargeHeap(kRowGroupBytes)) return nullptr;
    slot = std::make_unique<RowGroup>();
    ++group_count_;
  }
  return slot.get();
}

// Gives back a group once all 64 of its chains are empty, refunding the charge from EnsureGroup.
// Any RowGroup pointer the caller holds may be dangling afterwards and has to be fetched again.
void CellStore::DropGroupIfEmpty(int row) {
  auto& slot = groups_[row >> 6];
  if (!slot) return;
  for (NodeHandle head : slot->head) {
    if (head != 0) return;
  }
  slot.reset();
  --group_count_;
  memory_.RefundHeap(kRowGroupBytes);
}

// Column and row grow independently, so the extent need not be a cell in use: B5 and D2 together
// give D5. Freeing a cell does not lower it.
void CellStore::RaiseExtent(CellRef cell) {
  used_extent_.column = std::max(used_extent_.column, cell.column);
  used_extent_.row = std::max(used_extent_.row, cell.row);
}

// Links a new node without a record between prev and next, which must come from a search of the
// same row for the same column, or the ascending order breaks. The group is passed by reference
// because this call may create it, or drop it again on failure. Returns 0 on failure and leaves
// the error report to the caller.
NodeHandle CellStore::CreateNodeAfter(RowGroup*& group, CellRef cell, NodeHandle prev,
                                      NodeHandle next) {
  if (group == nullptr) {
    group = EnsureGroup(cell.row);
    if (group == nullptr) return 0;
  }
  NodeHandle n = memory_.AllocateNode();
  if (n == 0) {
    DropGroupIfEmpty(cell.row);  // a group made for this node goes with it
    // The group may just have been deleted, so the caller's pointer is refreshed and becomes null
    // in that case.
    group = GroupFor(cell.row);
    return 0;
  }
  uint8_t* b = memory_.WritableNodeAddress(n);
  b[node::kColumn] = static_cast<uint8_t>(cell.column);
  StoreU32(b + node::kNext, next);
  StoreU32(b + node::kRecord, 0);
  // The node's own fields are complete before anything points to it. With prev 0 it becomes the
  // first in the row, so the head changes instead of a neighbour.
  if (prev != 0) {
    SetNodeNext(prev, n);
  } else {
    group->head[cell.row & 63] = n;
  }
  RaiseExtent(cell);
  return n;
}

// The node returned may have no record, whether it is new or was emptied earlier; callers must
// allow for record 0.
NodeHandle CellStore::GetOrCreateNode(CellRef cell) {
  if (!cell.IsValid()) {
    errors_.Fail(kOutOfRange);
    return 0;
  }
  RowGroup* group = GroupFor(cell.row);
  Found f;
  if (group != nullptr) {
    f = Lookup(group, cell.row, cell.column);
    if (f.node != 0 && NodeColumn(f.node) == cell.column) return f.node;
  }
  NodeHandle n = CreateNodeAfter(group, cell, f.prev, f.node);
  if (n == 0) errors_.Fail(kUnableToAllocate);
  return n;
}

// Makes sure the cell has a record, adding a blank one if needed. An existing record is returned
// as it is, and placeholder_format is then ignored. ReleasePlaceholder can take the blank back
// while it is still untouched.
BlockHandle CellStore::GetOrCreateCell(CellRef cell, FormatByte placeholder_format) {
  if (!cell.IsValid()) {
    errors_.Fail(kOutOfRange);
    return 0;
  }
  RowGroup* group = GroupFor(cell.row);
  Found f;
  NodeHandle n = 0;
  if (group != nullptr) {
    f = Lookup(group, cell.row, cell.column);
    if (f.node != 0 && NodeColumn(f.node) == cell.column) n = f.node;
  }
  if (n != 0) {
    BlockHandle existing = NodeRecord(n);
    if (existing != 0) return existing;
  }
  // The record comes before the node, so if the node cannot be made there is just one block to
  // release and the row is unchanged.
  BlockHandle rec = AllocateRecord(kBlankRecordSize);
  if (rec == 0) {
    errors_.Fail(kUnableToAllocate);
    return 0;
  }
  if (n == 0) {
    CellRef saved_extent = used_extent_;
    n = CreateNodeAfter(group, cell, f.prev, f.node);
    if (n == 0) {
      memory_.ReleaseBlock(rec, kBlankRecordSize);
      used_extent_ = saved_extent;
      errors_.Fail(kUnableToAllocate);
      return 0;
    }
  }
  uint8_t* r = memory_.WritableAddress(rec);
  StoreU32(r + record::kDependents, 0);
  r[record::kFormat] = placeholder_format;
  StoreU16(r + record::kRow, static_cast<uint16_t>(cell.row));
  r[record::kKind] = static_cast<uint8_t>(CellKind::kBlank);
  SetNodeRecord(n, rec);
  return rec;
}

// --- Stores -------------------------------------------------------------------------

BlockHandle CellStore::AllocateRecord(uint32_t size) {
  return memory_.AllocateBlock(size);
}

// Turns a status into the matching error report and a result without a record. kRefused and
// kStored report nothing; out of memory also sets the separate out-of-memory mark.
StoreResult CellStore::FailStore(StoreStatus status, NodeHandle node) {
  switch (status) {
    case StoreStatus::kOutOfRange:
      errors_.Fail(kOutOfRange);
      break;
    case StoreStatus::kProtected:
      errors_.Fail(kProtectedCell);
      break;
    case StoreStatus::kNoMemory:
      errors_.MarkOutOfMemory();
      errors_.Fail(kUnableToAllocate);
      break;
    case StoreStatus::kInvalid:
      errors_.Fail("");
      break;
    case StoreStatus::kRefused:
    case StoreStatus::kStored:
      break;
  }
  return StoreResult{status, node, 0};
}

void CellStore::FreeString(BlockHandle string_handle) {
  if (string_handle == 0) return;
  // The block size is not kept anywhere else: it is the length byte plus the byte itself, so it
  // must be read before the release.
  uint32_t size = 1u + memory_.Address(string_handle)[0];
  string_bytes_ -= size;
  memory_.ReleaseBlock(string_handle, size);
}

// Stores text as a length byte followed by the characters. The length must fit one byte, so 300
// characters are cut to 255 and take 256 bytes, while "ABC" takes 4. Returns 0 if no block is
// available, with string_bytes_ unchanged.
BlockHandle CellStore::NewString(std::string_view text) {
  if (text.size() > 255) text = text.substr(0, 255);
  uint32_t size = 1u + static_cast<uint32_t>(text.size());
  BlockHandle h = memory_.AllocateHeapBlock(size);
  if (h == 0) return 0;
  uint8_t* p = memory_.WritableAddress(h);
  p[0] = static_cast<uint8_t>(text.size());
  if (!text.empty()) std::memcpy(p + 1, text.data(), text.size());
  string_bytes_ += size;
  return h;
}

// Frees a record and, for a string formula, the string it owns. Size and kind are read first,
// while the record still exists. The dependents are left alone: the caller has to carry them over
// or free their links.
void CellStore::FreeRecordBlock(BlockHandle rec) {
  const uint8_t* r = memory_.Address(rec);
  uint32_t size = RecordSize(r);
  if (KindOf(record::Kind(r)) == CellKind::kStringFormula) {
    BlockHandle s = LoadU32(r + record::kContents);
    FreeString(s);
  }
  memory_.ReleaseBlock(rec, size);
}

// The one replace path every store takes. The new record is allocated before
// anything else changes, so a failure leaves the cell (and its dependents) as
// it was; a node this call created is unlinked again.
template <class Fill>
StoreResult CellStore::Replace(CellRef cell, int format, uint32_t size, KindByte kind,
                               Fill&& fill) {
  // On success the result holds the node and the new record. The fill callback writes just the
  // contents part, after the header is in place; it is not called on any failure.
  if (!cell.IsValid()) return FailStore(StoreStatus::kOutOfRange);
  RowGroup* group = GroupFor(cell.row);
  Found f;
  NodeHandle n = 0;
  if (group != nullptr) {
    const NodeHandle tail = append_node_;
    // Bulk loading usually adds cells from left to right, so the last stored node can serve as
    // prev without a search. This holds only if it is in the same row, ends its chain and lies
    // left of the new column. Loading A1, B1, C1 thus searches for neither B1 nor C1, while
    // storing B1 again falls through to a search.
    if (tail != 0 && bulk_load_ && cell.row == append_row_ && NodeNext(tail) == 0 &&
        NodeColumn(tail) < cell.column) {
      f = Found{tail, 0};
    } else if (bulk_load_ && group->head[cell.row & 63] == 0) {
      f = Found{};
    } else {
      f = Lookup(group, cell.row, cell.column);
      if (f.node != 0 && NodeColumn(f.node) == cell.column) n = f.node;
    }
  }
  BlockHandle old = n != 0 ? NodeRecord(n) : 0;
  // Protection is checked before anything is allocated, and bulk loading passes over it. An empty
  // cell has no format of its own to check, so it can be filled even with protection on.
  if (old != 0 && protection_ && !bulk_load_ && (FormatOf(old) & kProtectedBit) != 0) {
    return FailStore(StoreStatus::kProtected, n);
  }
  if (IsFormulaKind(KindOf(kind)) || (old != 0 && IsFormulaKind(KindOfRecord(old))))
    ++layout_generation_;
  // Keeping the format of a cell without a record means taking the global format, the same one
  // FormatAt reports for it.
  FormatByte fmt = format == kKeepFormat ? (old != 0 ? FormatOf(old) : global_format_)
                                         : static_cast<FormatByte>(format);
  BlockHandle rec = AllocateRecord(size);
  if (rec == 0) return FailStore(StoreStatus::kNoMemory, n);
  if (n == 0) {
    CellRef saved_extent = used_extent_;
    n = CreateNodeAfter(group, cell, f.prev, f.node);
    if (n == 0) {
      memory_.ReleaseBlock(rec, size);
      used_extent_ = saved_extent;
      return FailStore(StoreStatus::kNoMemory);
    }
  }
  // The hook runs after the allocations, so it is not told of a replacement that then fails for
  // lack of memory. It may refuse, in which case the new block is released and no error text is
  // set here.
  if (old != 0 && !bulk_load_ && replace_hook_) {
    if (!replace_hook_(n, old)) {
      memory_.ReleaseBlock(rec, size);
      return StoreResult{StoreStatus::kRefused, n, 0};
    }
    // The hook may have changed or removed the node's record, so the handle from before the call
    // must not be used any more.
    old = NodeRecord(n);
  }
  // The dependents word and the single bit must move together, because the bit decides whether the
  // word is a node handle or a link id. Both are read before the old record is freed.
  uint32_t dependents = 0;
  KindByte single = 0;
  if (old != 0) {
    const uint8_t* o = memory_.Address(old);
    dependents = record::Dependents(o);
    single = record::Kind(o) & kKindSingleDependentBit;
    if (bulk_load_ && IsFormulaKind(KindOf(record::Kind(o)))) ++bulk_formulas_replaced_;
    FreeRecordBlock(old);
  }
  uint8_t* r = memory_.WritableAddress(rec);
  StoreU32(r + record::kDependents, dependents);
  r[record::kFormat] = fmt;
  StoreU16(r + record::kRow, static_cast<uint16_t>(cell.row));
  r[record::kKind] = static_cast<uint8_t>(kind | single);
  fill(r);
  SetNodeRecord(n, rec);
  // Remembered only after a successful store, so the shortcut above starts from a node that is
  // linked into its row.
  if (bulk_load_) {
    append_node_ = n;
    append_row_ = cell.row;
  }
  return StoreResult{StoreStatus::kStored, n, rec};
}

StoreResult CellStore::StoreBlank(CellRef cell, int format) {
  return Replace(cell, format, kBlankRecordSize, static_cast<KindByte>(CellKind::kBlank),
                 [](uint8_t*) {});
}

StoreResult CellStore::StoreNumber(CellRef cell, double value, int format) {
  // The position is checked before the value, so a bad cell reports out of range even when the
  // number is invalid as well.
  if (!cell.IsValid()) return FailStore(StoreStatus::kOutOfRange);
  TidyResult t = TidyNumber(value);
  if (t.error) return FailStore(StoreStatus::kInvalid);
  double v = t.value;
  // Whole numbers that qualify are kept as 16-bit two's complement in a smaller record: -2 becomes
  // 0xFFFE. Others are packed as a six-byte real.
  if (IsIntegerCellValue(v)) {
    return Replace(cell, format, kIntegerRecordSize,
                   static_cast<KindByte>(CellKind::kIntegerNumber), [v](uint8_t* r) {
                     StoreU16(r + record::kContents,
                              static_cast<uint16_t>(static_cast<int16_t>(v)));
                   });
  }
  return Replace(cell, format, kRealRecordSize, static_cast<KindByte>(CellKind::kRealNumber),
                 [v](uint8_t* r) { PackReal6(v, r + record::kContents); });
}

// A label is stored with its prefix character, so text without one gets the default prefix, and
// empty text becomes the prefix alone. The prefix counts towards kMaxLabelLength; what does not
// fit is cut off. Since the text is copied to a local buffer first, it may even be a view of the
// record being replaced.
StoreResult CellStore::StoreLabel(CellRef cell, std::string_view text, int format) {
  uint8_t counted[kMaxLabelLength];
  size_t length = 0;
  if (text.empty() || !IsLabelPrefix(static_cast<uint8_t>(text[0]))) {
    counted[length++] = default_label_prefix_;
  }
  size_t take = std::min(text.size(), static_cast<size_t>(kMaxLabelLength) - length);
  if (take > 0) std::memcpy(counted + length, text.data(), take);
  length += take;
  return Replace(cell, format, kRecordHeaderSize + 1 + static_cast<uint32_t>(length),
                 static_cast<KindByte>(CellKind::kLabel), [&](uint8_t* r) {
                   r[record::kContents] = static_cast<uint8_t>(length);
                   std::memcpy(r + record::kContents + 1, counted, length);
                 });
}

StoreResult CellStore::StoreFormula(CellRef cell, std::span<const uint8_t> code,
                                    const FormulaInit& init, int format) {
  if (!cell.IsValid()) return FailStore(StoreStatus::kOutOfRange);
  // The first code byte counts the bytes after it, so code starting with 5 must be exactly 6 bytes
  // long. This length later decides how much is read back from the record.
  if (code.empty() || code.size() != static_cast<size_t>(code[0]) + 1 ||
      code.size() > kMaxFormulaCodeBytes) {
    return FailStore(StoreStatus::kInvalid);
  }
  bool is_string = init.kind == CellKind::kStringFormula;
  KindByte kind =
      static_cast<KindByte>(is_string ? CellKind::kStringFormula : CellKind::kNumberFormula);
  if (init.error) kind |= kKindErrorBit;
  if (init.file_form) kind |= kKindFileFormBit;
  uint32_t size = kFormulaRecordBase + code[0];
  return Replace(cell, format, size, kind, [&](uint8_t* r) {
    // A string formula starts with string handle 0, which reads as empty text until
    // SetFormulaString supplies a result. Left unset, the bytes would be taken for a handle and
    // freed later.
    if (is_string) {
      std::memset(r + record::kContents, 0, kReal6Bytes);
    } else {
      PackReal6(init.value, r + record::kContents);
    }
    std::memcpy(r + kFormulaCodeOffset, code.data(), code.size());
  });
}

// Freeing an empty cell counts as success. The node stays in its row in all cases; only its record
// goes or becomes a blank.
StoreResult CellStore::FreeCell(CellRef cell) {
  if (!cell.IsValid()) return FailStore(StoreStatus::kOutOfRange);
  NodeHandle n = FindNode(cell);
  BlockHandle old = n != 0 ? NodeRecord(n) : 0;
  if (old == 0) return StoreResult{StoreStatus::kStored, n, 0};
  if (protection_ && !bulk_load_ && (FormatOf(old) & kProtectedBit) != 0) {
    return FailStore(StoreStatus::kProtected, n);
  }
  // A cell that formulas refer to keeps a blank in its place, so that its
  // dependents list (and the formulas' recalculation) survives.
  BlockHandle placeholder = 0;
  // The blank is allocated before the hook runs, while a failure can still leave the cell
  // unchanged.
  if (DependentsWord(old) != 0) {
    placeholder = AllocateRecord(kBlankRecordSize);
    if (placeholder == 0) return FailStore(StoreStatus::kNoMemory, n);
  }
  if (!bulk_load_ && replace_hook_) {
    if (!replace_hook_(n, old)) {
      memory_.ReleaseBlock(placeholder, kBlankRecordSize);
      return StoreResult{StoreStatus::kRefused, n, 0};
    }
    old = NodeRecord(n);
  }
  uint32_t dependents = 0;
  KindByte single = 0;
  if (old != 0) {
    const uint8_t* o = memory_.Address(old);
    dependents = record::Dependents(o);
    single = record::Kind(o) & kKindSingleDependentBit;
    FreeRecordBlock(old);
  }
  // The hook may have removed the last dependent, and then the blank is no longer needed.
  if (placeholder != 0 && dependents == 0) {
    memory_.ReleaseBlock(placeholder, kBlankRecordSize);
    placeholder = 0;
  }
  if (placeholder != 0) {
    uint8_t* r = memory_.WritableAddress(placeholder);
    StoreU32(r + record::kDependents, dependents);
    r[record::kFormat] = kDefaultFormat;
    StoreU16(r + record::kRow, static_cast<uint16_t>(cell.row));
    r[record::kKind] = static_cast<uint8_t>(static_cast<KindByte>(CellKind::kBlank) | single);
  } else if (dependents != 0 && single == 0) {
    FreeLinkChain(dependents);  // only when the hook itself made it so
  }
  SetNodeRecord(n, placeholder);
  return StoreResult{StoreStatus::kStored, n, placeholder};
}

// Removes the record outright, with no blank left for its dependents and no protection check.
// Returns false only if the hook refuses; a node that has no record, or loses it in the hook,
// counts as done.
bool CellStore::DeleteRecord(NodeHandle n) {
  BlockHandle old = NodeRecord(n);
  if (old == 0) return true;
  if (!bulk_load_ && replace_hook_) {
    if (!replace_hook_(n, old)) return false;
    old = NodeRecord(n);
    if (old == 0) return true;
  }
  const uint8_t* o = memory_.Address(old);
  uint32_t dependents = record::Dependents(o);
  // The word is a chain of links only when the single bit is clear. With the bit set it is a node
  // handle, and treating it as a link id would free unrelated links.
  if (dependents != 0 && (record::Kind(o) & kKindSingleDependentBit) == 0) {
    FreeLinkChain(dependents);
  }
  FreeRecordBlock(old);
  SetNodeRecord(n, 0);
  return true;
}

// --- Nodes ---------------------------------------------------------------------------

void CellStore::SetNodeColumn(NodeHandle n, int column) {
  // The chain is not sorted again, so the caller must keep the row's columns strictly ascending;
  // Lookup stops at the first column that is not smaller.
  ++layout_generation_;
  memory_.WritableNodeAddress(n)[node::kColumn] = static_cast<uint8_t>(column);
}

void CellStore::SetNodeNext(NodeHandle n, NodeHandle next) {
  StoreU32(memory_.WritableNodeAddress(n) + node::kNext, next);
}

void CellStore::SetNodeRecord(NodeHandle n, BlockHandle rec) {
  StoreU32(memory_.WritableNodeAddress(n) + node::kRecord, rec);
}

// A node knows its column but not its row, which is kept in the record. Without a record the
// result is (-1, -1), which IsValid rejects.
CellRef CellStore::NodePosition(NodeHandle n) {
  BlockHandle rec = NodeRecord(n);
  if (rec == 0) return CellRef{-1, -1};
  return CellRef{static_cast<int16_t>(NodeColumn(n)), static_cast<int16_t>(RecordRow(rec))};
}

NodeHandle CellStore::RowHead(int row) const {
  if (row < 0 || row >= kRowCount) return 0;
  RowGroup* group = GroupFor(row);
  return group != nullptr ? group->head[row & 63] : 0;
}

// Takes back an untouched placeholder, node included. The cell must still be blank, have exactly
// the given format and have no dependents; otherwise nothing changes and the result is false. The
// used extent is not lowered.
bool CellStore::ReleasePlaceholder(CellRef cell, FormatByte format) {
  if (!cell.IsValid()) return false;
  RowGroup* group = GroupFor(cell.row);
  if (group == nullptr) return false;
  const Found f = Lookup(group, cell.row, cell.column);
  const NodeHandle n = f.node;
  if (n == 0 || NodeColumn(n) != cell.column) return false;
  const BlockHandle rec = NodeRecord(n);
  if (rec == 0) return false;
  const uint8_t* r = memory_.Address(rec);
  if (KindOf(record::Kind(r)) != CellKind::kBlank || record::Format(r) != format ||
      record::Dependents(r) != 0) {
    return false;
  }
  FreeRecordBlock(rec);
  const NodeHandle next = NodeNext(n);
  if (f.prev != 0) {
    SetNodeNext(f.prev, next);
  } else {
    group->head[cell.row & 63] = next;
  }
  // With hints on, Lookup has just moved the hint to prev. With hints off an older hint may still
  // name this node, and would lead a later search to a released slot.
  if (group->hint[cell.row & 63] == n) group->hint[cell.row & 63] = f.prev;
  if (append_node_ == n) append_node_ = 0;
  memory_.ReleaseNode(n);
  DropGroupIfEmpty(cell.row);
  return true;
}

// Replaces the whole chain of a row. The nodes of the old chain are neither freed nor retired
// here, so the caller must have placed them elsewhere. The new chain must be in column order.
bool CellStore::SetRowHead(int row, NodeHandle head) {
  ++layout_generation_;
  if (row < 0 || row >= kRowCount) {
    errors_.Fail(kOutOfRange);
    return false;
  }
  RowGroup* group = EnsureGroup(row);
  if (group == nullptr) {
    errors_.Fail(kUnableToAllocate);
    return false;
  }
  group->head[row & 63] = head;
  // The old hint may belong to a node that is no longer in this row, so the next search starts at
  // the head.
  group->hint[row & 63] = 0;
  return true;
}

// Sets a node aside without returning its slot. It must already be out of its row, and its record
// must have been freed or moved, because the handle is simply overwritten here.
void CellStore::RetireNode(NodeHandle n) {
  ++layout_generation_;
  SetNodeNext(n, 0);
  SetNodeRecord(n, 0);
  retired_.push_back(n);
}

void CellStore::ClearHints() {
  for (auto& group : groups_) {
    if (group) group->hint.fill(0);
  }
}

// --- Records --------------------------------------------------------------------------

void CellStore::SetKindByte(BlockHandle rec, KindByte kind_byte) {
  memory_.WritableAddress(rec)[record::kKind] = kind_byte;
}

void CellStore::SetFormat(BlockHandle rec, FormatByte format) {
  memory_.WritableAddress(rec)[record::kFormat] = format;
}

void CellStore::SetRecordRow(BlockHandle rec, int row) {
  // The row is held twice, in the record and by the chain the node hangs in. When a node moves to
  // another row both must change, or NodePosition gives the wrong cell.
  ++layout_generation_;
  StoreU16(memory_.WritableAddress(rec) + record::kRow, static_cast<uint16_t>(row));
}

FormatByte CellStore::FormatAt(CellRef cell) {
  BlockHandle rec = FindCell(cell);
  return rec != 0 ? FormatOf(rec) : global_format_;
}

// The view includes the prefix character and points into the record itself, so it must not be used
// once the record is freed or replaced.
std::string_view CellStore::LabelText(BlockHandle rec) {
  const uint8_t* r = memory_.Address(rec);
  if (KindOf(record::Kind(r)) != CellKind::kLabel) return {};
  return std::string_view(reinterpret_cast<const char*>(r + record::kContents + 1),
                          r[record::kContents]);
}

// Labels already carry a prefix; a string formula's result does not, so the default one is put in
// front to give both the same form. Other kinds give an empty string.
std::string CellStore::TextOf(BlockHandle rec) {
  CellKind kind = KindOfRecord(rec);
  if (kind == CellKind::kLabel) return std::string(LabelText(rec));
  if (kind == CellKind::kStringFormula) {
    std::string text(1, static_cast<char>(default_label_prefix_));
    text += FormulaString(rec);
    return text;
  }
  return {};
}

// The span starts at the length byte, so it has the form StoreFormula accepts. It is empty for a
// record that is not a formula.
std::span<const uint8_t> CellStore::FormulaCodeOf(BlockHandle rec) {
  const uint8_t* r = memory_.Address(rec);
  if (!IsFormulaKind(KindOf(record::Kind(r)))) return {};
  return std::span<const uint8_t>(r + kFormulaCodeOffset, r[kFormulaCodeOffset] + 1u);
}

bool CellStore::WriteFormulaCode(BlockHandle rec, std::span<const uint8_t> code) {
  const uint8_t* r = memory_.Address(rec);
  // Code is overwritten in place, so it must have exactly the old length: the record was allocated
  // for that size, and its size is worked out again when it is freed.
  if (!IsFormulaKind(KindOf(record::Kind(r))) || code.empty() ||
      code.size() != r[kFormulaCodeOffset] + 1u || code[0] != r[kFormulaCodeOffset]) {
    return false;
  }
  std::memcpy(memory_.WritableAddress(rec) + kFormulaCodeOffset, code.data(), code.size());
  return true;
}

double CellStore::FormulaValue(BlockHandle rec) {
  const uint8_t* r = memory_.Address(rec);
  if (KindOf(record::Kind(r)) != CellKind::kNumberFormula) return 0.0;
  return UnpackReal6(r + record::kContents);
}

void CellStore::SetFormulaNumber(BlockHandle rec, double value) {
  const uint8_t* r = memory_.Address(rec);
  CellKind kind = KindOf(record::Kind(r));
  if (!IsFormulaKind(kind)) return;
  // The number and the string handle share the same bytes. The string has to be freed before the
  // number is packed over its handle, or the block could no longer be found.
  if (kind == CellKind::kStringFormula) FreeString(LoadU32(r + record::kContents));
  uint8_t* w = memory_.WritableAddress(rec);
  PackReal6(value, w + record::kContents);
  // Only the kind bits change, so the error, file-form and single-dependent bits keep their
  // values.
  w[record::kKind] = static_cast<uint8_t>((w[record::kKind] & ~kKindMask) |
                                          static_cast<uint8_t>(CellKind::kNumberFormula));
}

bool CellStore::SetFormulaString(BlockHandle rec, std::string_view text) {
  const uint8_t* r = memory_.Address(rec);
  CellKind kind = KindOf(record::Kind(r));
  if (!IsFormulaKind(kind)) return false;
  BlockHandle old_string = kind == CellKind::kStringFormula ? LoadU32(r + record::kContents) : 0;
  // The new string is built before the old one is freed, so text may be a view of the current
  // result. If no block is available the formula still becomes a string formula, with handle 0,
  // and the call returns false; the old result is lost.
  BlockHandle s = NewString(text);
  FreeString(old_string);
  uint8_t* w = memory_.WritableAddress(rec);
  std::memset(w + record::kContents, 0, kReal6Bytes);
  StoreU32(w + record::kContents, s);
  w[record::kKind] = static_cast<uint8_t>((w[record::kKind] & ~kKindMask) |
                                          static_cast<uint8_t>(CellKind::kStringFormula));
  return s != 0;
}

std::string_view CellStore::FormulaString(BlockHandle rec) {
  const uint8_t* r = memory_.Address(rec);
  if (KindOf(record::Kind(r)) != CellKind::kStringFormula) return {};
  BlockHandle s = LoadU32(r + record::kContents);
  if (s == 0) return {};
  const uint8_t* p = memory_.Address(s);
  return std::string_view(reinterpret_cast<const char*>(p + 1), p[0]);
}

// --- Dependents ------------------------------------------------------------------------

void CellStore::SetDependents(BlockHandle rec, uint32_t word, bool single) {
  uint8_t* w = memory_.WritableAddress(rec);
  StoreU32(w + record::kDependents, word);
  w[record::kKind] = static_cast<uint8_t>(single ? (w[record::kKind] | kKindSingleDependentBit)
                                                 : (w[record::kKind] & ~kKindSingleDependentBit));
}

uint32_t CellStore::NewLink(NodeHandle dependent, uint32_t next) {
  if (dependent == 0) return 0;
  // Links stop while the heap still has its reserve left, and this case reports out of memory. A
  // refused charge just below returns 0 without a report from here.
  if (memory_.HeapFree() <= MemoryManager::kHeapReserve) {
    errors_.OutOfMemory();
    return 0;
  }
  if (!memory_.ChargeHeap(kLinkBytes)) return 0;
  uint32_t id = 0;
  if (!free_links_.empty()) {
    id = free_links_.back();
    free_links_.pop_back();
  } else {
    links_.emplace_back();
    // Ids are table positions plus one, so that 0 can mean "no link": the first link ever made is
    // id 1 in links_[0].
    id = static_cast<uint32_t>(links_.size());
  }
  links_[id - 1] = DependentLink{dependent, next};
  ++links_in_use_;
  return id;
}

uint32_t CellStore::NewLinkList(std::span<const NodeHandle> dependents) {
  if (dependents.empty()) return 0;
  // The list is charged in one sum, so a refusal leaves no part of it behind.
  const uint32_t bytes = kLinkBytes * static_cast<uint32_t>(dependents.size());
  if (memory_.HeapFree() <= MemoryManager::kHeapReserve) {
    errors_.OutOfMemory();
    return 0;
  }
  if (!memory_.ChargeHeap(bytes)) return 0;
  const uint32_t first = static_cast<uint32_t>(links_.size()) + 1;
  uint32_t next = 0;
  for (NodeHandle d : dependents) {
    links_.push_back(DependentLink{d, next});
    next = static_cast<uint32_t>(links_.size());
  }
  links_in_use_ += static_cast<uint32_t>(dependents.size());
  return first;
}

void CellStore::FreeLink(uint32_t id) {
  // A zero dependent marks a free slot, which is why NewLink turns down dependent 0. The test
  // makes a second free of the same id do nothing, instead of listing it as free twice and
  // refunding it twice.
  if (id == 0 || id > links_.size() || links_[id - 1].dependent == 0) return;
  links_[id - 1] = DependentLink{};
  free_links_.push_back(id);
  --links_in_use_;
  memory_.RefundHeap(kLinkBytes);
}

void CellStore::FreeLinkChain(uint32_t first) {
  // The step limit and the id check make the loop end even on a damaged chain.
  for (uint32_t id = first, steps = 0; id != 0 && id <= links_.size() && steps <= links_.size();
       ++steps) {
    // FreeLink clears the slot, so the next id must be read first.
    uint32_t next = links_[id - 1].next;
    FreeLink(id);
    id = next;
  }
}

// --- Checks ------------------------------------------------------------------------------

std::string CellStore::CheckStore() {
  // Returns the first problem found as text, or an empty string if all checks pass. The memory
  // manager is checked first, since the walk below relies on its handles.
  std::string m = memory_.Check();
  if (!m.empty()) return "memory: " + m;
  std::vector<uint8_t> node_seen(static_cast<size_t>(memory_.node_page_limit()) << 7, 0);
  std::vector<uint8_t> link_seen(links_.size() + 1, 0);
  int nodes = 0;
  int groups = 0;
  uint32_t links_reached = 0;
  uint64_t strings = 0;
  CellRef extent{0, 0};
  // Packs a handle into a table index from its page in the upper half and its slot in the low
  // seven bits: 0x00020005 gives 2 * 128 + 5 = 261.
  auto seen_index = [](NodeHandle h) { return ((h >> 16) << 7) | (h & 0x7F); };
  for (int g = 0; g < kRowCount / 64; ++g) {
    RowGroup* group = groups_[g].get();
    if (group == nullptr) continue;
    ++groups;
    for (int r = 0; r < 64; ++r) {
      int row = g * 64 + r;
      auto at_row = [row](const char* what) {
        return "row " + std::to_string(row + 1) + ": " + what;
      };
      int prev_column = -1;
      bool hint_found = group->hint[r] == 0;
      for (NodeHandle n = group->head[r]; n != 0; n = NodeNext(n)) {
        // This comes before the node is read at all. The seen test after it also stops a chain
        // that loops back on itself.
        if (!memory_.IsNodeAllocated(n)) return at_row("node is not an allocated slot");
        if (node_seen[seen_index(n)]) return at_row("node linked twice");
        node_seen[seen_index(n)] = 1;
        ++nodes;
        if (n == group->hint[r]) hint_found = true;
        int column = NodeColumn(n);
        if (column <= prev_column) return at_row("columns not ascending");
        prev_column = column;
        extent.column = std::max<int16_t>(extent.column, static_cast<int16_t>(column));
        extent.row = std::max<int16_t>(extent.row, static_cast<int16_t>(row));
        BlockHandle rec = NodeRecord(n);
        if (rec == 0) continue;
        auto at = [row, column](const std::string& what) {
          return CellAddressText(CellRef{static_cast<int16_t>(column), static_cast<int16_t>(row)}) +
                 ": " + what;
        };
        if (!(rec & MemoryManager::kHeapHandleTag) && memory_.IsInsideFreeBlock(rec)) {
          return at(std::string("record lies in free space"));
        }
        const uint8_t* b = memory_.Address(rec);
        if (record::Row(b) != row)
          return at(std::string("record row field is ") + std::to_string(record::Row(b)));
        KindByte kb = record::Kind(b);
        // The raw kind bits are tested before the conversion, so the checks below work with a
        // known kind.
        if ((kb & kKindMask) > static_cast<uint8_t>(CellKind::kBlank))
          return at(std::string("bad kind"));
        CellKind kind = KindOf(kb);
        if (kind == CellKind::kLabel &&
            (b[record::kContents] == 0 || b[record::kContents] > kMaxLabelLength ||
             !IsLabelPrefix(b[record::kContents + 1]))) {
          return at(std::string("bad label"));
        }
        if (IsFormulaKind(kind) && b[kFormulaCodeOffset] + 1u > kMaxFormulaCodeBytes) {
          return at(std::string("formula code too long"));
        }
        if (kind == CellKind::kStringFormula) {
          BlockHandle s = LoadU32(b + record::kContents);
          if (s != 0) {
            if (!(s & MemoryManager::kHeapHandleTag))
              return at(std::string("string is not a heap block"));
            strings += 1u + memory_.Address(s)[0];
          }
          // The record address is fetched again because the string's address was taken in between.
          b = memory_.Address(rec);
        }
        uint32_t word = record::Dependents(b);
        if (word != 0 && (kb & kKindSingleDependentBit)) {
          if (!memory_.IsNodeAllocated(word))
            return at(std::string("single dependent is not a node"));
        } else if (word != 0) {
          for (uint32_t id = word; id != 0; id = links_[id - 1].next) {
            if (id > links_.size() || links_[id - 1].dependent == 0)
              return at(std::string("bad dependents link"));
            // A link belongs to one chain only. This test also ends a chain that runs in a circle.
            if (link_seen[id]) return at(std::string("dependents link reached twice"));
            link_seen[id] = 1;
            ++links_reached;
            if (!memory_.IsNodeAllocated(links_[id - 1].dependent)) {
              return at(std::string("link names no node"));
            }
          }
        }
      }
      if (!hint_found) return at_row("hint is not in the row");
    }
  }
  if (groups != group_count_) return "row group count is off";
  // Retired nodes are in no row but still occupy slots, so they are added to the count before it
  // is compared with the manager's.
  for (NodeHandle n : retired_) {
    if (!memory_.IsNodeAllocated(n)) return "retired node is not an allocated slot";
    if (node_seen[seen_index(n)]) return "retired node is in a row";
    node_seen[seen_index(n)] = 1;
    if (NodeRecord(n) != 0) return "retired node has a record";
    ++nodes;
  }
  if (nodes != memory_.nodes_in_use()) {
    return std::to_string(memory_.nodes_in_use() - nodes) + " allocated nodes are in no row";
  }
  if (links_reached != links_in_use_) {
    return std::to_string(links_in_use_ - links_reached) + " dependents links hang off no cell";
  }
  if (strings != string_bytes_) return "string bytes do not match the string formulas";
  // The extent may be larger than the cells in use, since it stays up when cells go, but it must
  // never be smaller.
  if (extent.column > used_extent_.column || extent.row > used_extent_.row) {
    return "used extent below the cells in use";
  }
  return "";
}

}  // namespace planix
