// The cell store: every cell of the one worksheet.
//
// Each cell position that has ever been used has a CellNode (cell_record.h)
// in a node page; the nodes of a row form a singly linked list in ascending
// column order. A node's NodeHandle never changes and the node is never freed
// while the sheet is in use, so formulas name referenced cells by it and
// follow them when rows and columns move. A node may have no record (its cell
// was freed); its row is then unknown, since rows live in records.
//
// RowDirectory: 128 groups of 64 rows, each group created (512 heap bytes) the
// first time one of its rows gets a node, holding the 64 row heads and 64
// lookup hints (a node of the row where the last lookup stopped, so walking a
// row left to right costs one step per cell).
//
// Dependents: a record's dependents word is 0, one NodeHandle (KindByte bit 7
// set), or the id of the first DependentLink (8 heap bytes each: dependent,
// next id). The formula engine keeps these lists; the store carries them from
// a record to its replacement, and keeps them when a record is freed by
// leaving a blank placeholder in its place.
//
// Failures set the ErrorState: "Out of Range" for an invalid address on a
// creating call, "Protected Cell" for a protected target under global
// protection, "Unable to Allocate Cell" (with the out-of-memory flag) when a
// node or record cannot be had. A failed store leaves the cell as it was: the
// new record is allocated before the old one or the row is touched, and a new
// node is linked in only once its record is in hand.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/large_buffer.h"
#include "store/cell_record.h"
#include "store/cell_ref.h"
#include "store/column_widths.h"
#include "store/date_time.h"
#include "store/error_state.h"
#include "store/memory_manager.h"
#include "store/range_registry.h"
#include "store/real_number.h"

namespace planix {

struct DependentLink {
  NodeHandle dependent = 0;  // the formula cell that refers to this cell
  uint32_t next = 0;         // id of the next link; 0 ends the list
};

enum class StoreStatus {
  kStored,
  kOutOfRange,  // invalid address: "Out of Range"
  kProtected,   // protected cell under global protection: "Protected Cell"
  kNoMemory,    // no node or record: "Unable to Allocate Cell", out-of-memory flag
  kRefused,     // the ReplaceHook refused; it set whatever message applies
  kInvalid,     // malformed input (formula code); error flag set
};

struct StoreResult {
  StoreStatus status = StoreStatus::kInvalid;
  NodeHandle node = 0;     // the cell's node (0 when none could be had)
  BlockHandle record = 0;  // the new record (0 unless stored)
  bool ok() const { return status == StoreStatus::kStored; }
};

// The initial state of a stored formula record (file loading supplies the
// file's kind and value; typed entries take the defaults).
struct FormulaInit {
  CellKind kind = CellKind::kNumberFormula;  // or kStringFormula
  double value = 0;                          // NumberFormula: the current value
  bool error = false;                        // KindByte bit 3: the current value is ERR
  bool file_form = false;                    // KindByte bit 4: the code awaits linking
};

class CellStore {
 public:
  // Called by every store, erase and free that replaces an existing record,
  // before the record is touched (and not in bulk-load mode). The hook may
  // read the old record (kind, value, code) and must remove the old formula's
  // entries from the dependents lists of the cells it referred to. It must not
  // free the record or change the node: the store frees the record (and a
  // string formula's string) when the hook returns true, and carries the
  // record's dependents word and KindByte bit 7 over to the new record, read
  // after the hook returns. Returning false refuses the change (kRefused).
  using ReplaceHook = std::function<bool(NodeHandle node, BlockHandle old_record)>;

  // The `format` argument of the stores: this value means "the existing
  // cell's format, or the global default for a new cell".
  static constexpr int kKeepFormat = -1;

  // The memory manager must outlive the store (the destructor gives every
  // record back to it).
  CellStore(MemoryManager& memory, ErrorState& errors);
  ~CellStore();
  CellStore(const CellStore&) = delete;
  CellStore& operator=(const CellStore&) = delete;

  // Clears the sheet: frees every record, string and link, drops the row
  // groups, empties the node pages, sets the used extent to A1. Settings and
  // column widths are kept (ColumnWidths::ResetAll() resets widths).
  void Clear();
  // The memory manager goes right after the store (the program ends): the
  // destructor then leaves the records to it, which gives its memory back
  // whole, instead of freeing them one by one.
  void EndWithMemory() { end_with_memory_ = true; }

  // --- Settings ---------------------------------------------------------------

  void set_replace_hook(ReplaceHook hook) { replace_hook_ = std::move(hook); }
  // Format of cells that do not exist yet (initially 0xFF).
  FormatByte global_format() const { return global_format_; }
  void set_global_format(FormatByte format) { global_format_ = format; }
  // Prefix put before a label that has none (initially the apostrophe).
  uint8_t default_label_prefix() const { return default_label_prefix_; }
  void set_default_label_prefix(uint8_t prefix) { default_label_prefix_ = prefix; }
  // Global protection: stores refuse cells whose format has bit 7 set.
  bool protection() const { return protection_; }
  void set_protection(bool on) { protection_ = on; }
  // Bulk-load mode (reading a file): no ReplaceHook, no protection check.
  // Cells that arrive row by row, each to the right of the one before, are
  // appended to their row without a lookup.
  bool bulk_load() const { return bulk_load_; }
  void set_bulk_load(bool on) {
    bulk_load_ = on;
    append_node_ = 0;
    if (on) bulk_formulas_replaced_ = 0;
  }
  // Formula records replaced by a later store since bulk-load mode was last
  // switched on.
  uint64_t bulk_formulas_replaced() const { return bulk_formulas_replaced_; }
  // Lookup hints; structural commands switch them off while they re-link rows.
  bool hints_enabled() const { return hints_enabled_; }
  void set_hints_enabled(bool on) {
    if (on && !hints_enabled_) ClearHints();  // hints kept from before may name moved nodes
    hints_enabled_ = on;
  }

  MemoryManager& memory() { return memory_; }
  ErrorState& errors() { return errors_; }

  // --- Lookup and creation ------------------------------------------------------

  // The node at a position, or 0 (also 0 for an invalid address). Updates
  // the row's hint.
  NodeHandle FindNode(CellRef cell);
  // The record at a position, or 0.
  BlockHandle FindCell(CellRef cell) {
    NodeHandle n = FindNode(cell);
    return n ? NodeRecord(n) : 0;
  }
  // The node at a position, created (without a record) when missing; 0 with
  // "Out of Range" or "Unable to Allocate Cell".
  NodeHandle GetOrCreateNode(CellRef cell);
  // The record at a position; an empty position (no node, or a node without
  // record) gets a Blank placeholder of `placeholder_format` (0xFF for a
  // formula entered by the user, 0x7F for references met while loading a
  // file). No ReplaceHook runs. 0 on failure, as GetOrCreateNode.
  BlockHandle GetOrCreateCell(CellRef cell, FormatByte placeholder_format = kDefaultFormat);

  // --- Stores ---------------------------------------------------------------
  // Each keeps the cell's dependents and stores with `format` (kKeepFormat:
  // the existing cell's, or the global default).

  StoreResult StoreBlank(CellRef cell, int format = kKeepFormat);
  // Tidies the value; a whole value of magnitude below 32767 becomes an
  // IntegerNumber, any other a RealNumber. A value that is no sheet number
  // (not finite, too large) stores nothing: kInvalid with the error flag.
  StoreResult StoreNumber(CellRef cell, double value, int format = kKeepFormat);
  // CP437 text; the default prefix is put in front unless the text starts
  // with a label prefix; the stored string (prefix included) is cut to 240.
  StoreResult StoreLabel(CellRef cell, std::string_view text, int format = kKeepFormat);
  // A typed date (the cell has a numeric date format): blanks removed, the
  // text read in `order` as a date serial, stored as a number.
  StoreResult StoreDate(CellRef cell, std::string_view text, DateOrder order,
                        int format = kKeepFormat) {
    return StoreNumber(cell, ParseDateEntry(text, order), format);
  }
  // `code` is the whole counted FormulaCode (byte 0 = n, n + 1 bytes, at most
  // 240). The caller enters the dependencies afterwards (unless loading).
  StoreResult StoreFormula(CellRef cell, std::span<const uint8_t> code,
                           const FormulaInit& init = {}, int format = kKeepFormat);
  // The erase command: a Blank of format 0xFF.
  StoreResult EraseCell(CellRef cell) { return StoreBlank(cell, kDefaultFormat); }
  // Frees a cell's record (copying an empty source over it). A record that
  // has dependents is replaced by a Blank placeholder (format 0xFF) keeping
  // them, so formulas that refer to the cell still recalculate when it is
  // filled again. kStored also when there was no record.
  StoreResult FreeCell(CellRef cell);
  // Frees the record of a node outright, with whatever dependents links are
  // left (deleting a position, after its referring formulas were
  // invalidated). Calls the ReplaceHook unless in bulk-load mode; false when
  // the hook refused.
  bool DeleteRecord(NodeHandle node);
  // Takes back a placeholder: a Blank of `format` with no dependents loses
  // its record and its node, and a row group left without nodes goes too.
  // False, with nothing changed, for any other position. Only for a node
  // that no formula code holds any more (those an entry made before it was
  // given up).
  bool ReleasePlaceholder(CellRef cell, FormatByte format);

  // --- Nodes ------------------------------------------------------------------
  // Low-level access for the structural commands; handles must be allocated.

  int NodeColumn(NodeHandle node) const { return node::Column(memory_.NodeAddress(node)); }
  NodeHandle NodeNext(NodeHandle node) const { return node::Next(memory_.NodeAddress(node)); }
  BlockHandle NodeRecord(NodeHandle node) const { return node::Record(memory_.NodeAddress(node)); }
  void SetNodeColumn(NodeHandle node, int column);
  void SetNodeNext(NodeHandle node, NodeHandle next);
  void SetNodeRecord(NodeHandle node, BlockHandle record);
  // The position of a node: its column, and the row of its record; nullopt-
  // like {-1,-1} when the node has no record.
  CellRef NodePosition(NodeHandle node);
  // First node of a row (0 when the row is empty).
  NodeHandle RowHead(int row) const;
  // Replaces a row's head (creating the row group when needed); false with
  // "Unable to Allocate Cell" when the group cannot be made. Clears the hint.
  bool SetRowHead(int row, NodeHandle head);
  // Forgets every row's hint (after re-linking rows).
  void ClearHints();
  // Takes a deleted position's node out of use for good: the caller has
  // freed its record and unlinked it from its row. The slot stays allocated
  // until the sheet is cleared, so a handle that some formula still holds
  // never comes to name another cell; without a record it reads as an
  // invalid reference.
  void RetireNode(NodeHandle node);

  // --- Records ----------------------------------------------------------------
  // `record` is a BlockHandle from NodeRecord/FindCell; 0 is not allowed.
  // Addresses are re-derived on every call.

  const uint8_t* RecordBytes(BlockHandle record) { return memory_.Address(record); }
  uint8_t* WritableRecordBytes(BlockHandle record) { return memory_.WritableAddress(record); }
  KindByte KindByteOf(BlockHandle record) { return record::Kind(RecordBytes(record)); }
  CellKind KindOfRecord(BlockHandle record) { return KindOf(KindByteOf(record)); }
  void SetKindByte(BlockHandle record, KindByte kind_byte);
  FormatByte FormatOf(BlockHandle record) { return record::Format(RecordBytes(record)); }
  void SetFormat(BlockHandle record, FormatByte format);
  int RecordRow(BlockHandle record) { return record::Row(RecordBytes(record)); }
  void SetRecordRow(BlockHandle record, int row);
  uint32_t RecordSizeOf(BlockHandle record) { return RecordSize(RecordBytes(record)); }

  // Format at a position, or of a node: the record's, or the global default.
  FormatByte FormatAt(CellRef cell);
  FormatByte FormatOfNode(NodeHandle node) {
    BlockHandle r = NodeRecord(node);
    return r != 0 ? FormatOf(r) : global_format_;
  }
  // Value of a cell: a numeric formula without error and a real give their
  // value, an integer its value, everything else 0.
  double ValueOf(BlockHandle record) {
    const uint8_t* r = RecordBytes(record);
    switch (record::Kind(r) & 0x0F) {  // kind plus error bit: ERR formulas are no value
      case static_cast<uint8_t>(CellKind::kNumberFormula):
      case static_cast<uint8_t>(CellKind::kRealNumber):
        return UnpackReal6(r + record::kContents);
      case static_cast<uint8_t>(CellKind::kIntegerNumber):
        return static_cast<int16_t>(LoadU16(r + record::kContents));
      default:
        return 0.0;
    }
  }
  double ValueAt(CellRef cell) {
    BlockHandle r = FindCell(cell);
    return r ? ValueOf(r) : 0.0;
  }
  // A label's counted text with its prefix; empty for other kinds.
  std::string_view LabelText(BlockHandle record);
  // Text of a text cell: a label with its prefix, a string formula the
  // default prefix followed by its string; empty for other kinds.
  std::string TextOf(BlockHandle record);

  // Formula records. The code span points into the pool and is valid until
  // the next store call.
  std::span<const uint8_t> FormulaCodeOf(BlockHandle record);
  // Writes code of the same length back (reference adjustment, linking).
  bool WriteFormulaCode(BlockHandle record, std::span<const uint8_t> code);
  double FormulaValue(BlockHandle record);
  // Gives a formula a numeric result (a string formula becomes a number
  // formula and its string is freed). The value is tidied.
  void SetFormulaNumber(BlockHandle record, double value);
  // Gives a formula a string result (the kind becomes StringFormula). False
  // with the out-of-memory flag when the string cannot be kept; the formula
  // then has no string.
  bool SetFormulaString(BlockHandle record, std::string_view text);
  // The current string of a string formula (empty when none).
  std::string_view FormulaString(BlockHandle record);

  // --- Dependents -------------------------------------------------------------

  uint32_t DependentsWord(BlockHandle record) { return record::Dependents(RecordBytes(record)); }
  // Sets the word and KindByte bit 7 together (single: word is a NodeHandle).
  void SetDependents(BlockHandle record, uint32_t word, bool single);
  bool HasSingleDependent(BlockHandle record) {
    return (KindByteOf(record) & kKindSingleDependentBit) != 0;
  }
  // A new link (heap, 8 bytes), or 0 when 8000 or fewer heap bytes are free
  // (error and out-of-memory flags, "Out of Memory").
  uint32_t NewLink(NodeHandle dependent, uint32_t next);
  void FreeLink(uint32_t id);
  // Entering many lists at once (loading): room for `count` more links.
  void ReserveLinks(size_t count) { links_.reserve(links_.size() + count); }
  // A list of new links, one per dependent, the last one given at its head
  // and the first at its tail (the order single additions at the head make).
  // Returns the id of the first given; the others follow it by one each, so
  // the head is that id + size - 1. 0 (nothing made) when the heap cannot
  // take them, as NewLink().
  uint32_t NewLinkList(std::span<const NodeHandle> dependents);
  // One more than the highest link id ever handed out.
  uint32_t link_id_limit() const { return static_cast<uint32_t>(links_.size()) + 1; }
  const DependentLink& Link(uint32_t id) const { return links_[id - 1]; }
  void SetLinkNext(uint32_t id, uint32_t next) { links_[id - 1].next = next; }
  // Calls f(NodeHandle dependent) for each dependent; f returns false to stop.
  template <class F>
  void ForEachDependent(BlockHandle record, F&& f);

  // --- Iteration --------------------------------------------------------------

  // Range iteration over existing cells: for each row of the (normalized,
  // clipped) range, each node whose column lies in the range, in row-major
  // order, f(CellRef cell, NodeHandle node) -> bool (false aborts). Positions
  // without a node are not visited; nodes without a record are. The callback
  // may store cells (nodes are never unlinked under it) and may nest
  // iterations. Returns false when aborted.
  template <class F>
  bool ForEachInRange(RangeRef range, F&& f);

  // --- Extent and widths ------------------------------------------------------

  // Highest column and highest row in use (raised whenever a node is made).
  CellRef used_extent() const { return used_extent_; }
  void set_used_extent(CellRef extent) { used_extent_ = extent; }
  // The ranges kept outside the cells, which structural commands adjust.
  RangeRegistry& range_registry() { return ranges_; }
  ColumnWidths& column_widths() { return widths_; }
  const ColumnWidths& column_widths() const { return widths_; }

  // Moves on whenever a formula record comes or goes, formula code is
  // rewritten, or cells change place (the structural calls below): an
  // evaluation order worked out before may be stale.
  uint64_t layout_generation() const { return layout_generation_; }

  // --- Checks -----------------------------------------------------------------

  // Record-level consistency: the memory manager's checks, every row list
  // (ascending, allocated nodes, each node once, every allocated slot in a
  // row), hints, records (row field, kind, size, not inside free space,
  // strings, dependents words and link chains), the used extent and the heap
  // charges. Returns "" or a description of the first fault.
  std::string CheckStore();

 private:
  struct RowGroup {
    std::array<NodeHandle, 64> head{};
    std::array<NodeHandle, 64> hint{};
  };
  static constexpr uint32_t kRowGroupBytes = 512;
  static constexpr uint32_t kLinkBytes = 8;

  struct Found {
    NodeHandle prev = 0;  // the last node before the wanted column (0: head)
    NodeHandle node = 0;  // the first node at or after it (0: end of row)
  };
  Found Lookup(RowGroup* group, int row, int column);
  NodeHandle CreateNodeAfter(RowGroup*& group, CellRef cell, NodeHandle prev, NodeHandle next);
  RowGroup* GroupFor(int row) const { return groups_[row >> 6].get(); }
  RowGroup* EnsureGroup(int row);
  // Gives a row group without any node back (the undo of a failed store).
  void DropGroupIfEmpty(int row);
  BlockHandle AllocateRecord(uint32_t size);
  template <class Fill>
  StoreResult Replace(CellRef cell, int format, uint32_t size, KindByte kind, Fill&& fill);
  StoreResult FailStore(StoreStatus status, NodeHandle node = 0);
  void FreeRecordBlock(BlockHandle record);
  void FreeLinkChain(uint32_t first);
  void FreeString(BlockHandle string_handle);
  BlockHandle NewString(std::string_view text);
  void RaiseExtent(CellRef cell);

  MemoryManager& memory_;
  ErrorState& errors_;
  ReplaceHook replace_hook_;
  FormatByte global_format_ = kDefaultFormat;
  uint8_t default_label_prefix_ = '\'';
  bool protection_ = false;
  bool bulk_load_ = false;
  bool hints_enabled_ = true;

  std::array<std::unique_ptr<RowGroup>, kRowCount / 64> groups_;
  int group_count_ = 0;
  CellRef used_extent_{0, 0};
  ColumnWidths widths_;
  RangeRegistry ranges_;

  // Bulk-load mode: the node last stored and its row, while it ends the row.
  NodeHandle append_node_ = 0;
  int append_row_ = -1;
  uint64_t bulk_formulas_replaced_ = 0;

  LargeVector<DependentLink> links_;  // id = index + 1
  std::vector<uint32_t> free_links_;
  uint32_t links_in_use_ = 0;
  uint32_t string_bytes_ = 0;  // heap bytes held by string values
  std::vector<NodeHandle> retired_;  // nodes of deleted positions, in no row
  uint64_t layout_generation_ = 0;
  bool end_with_memory_ = false;
};

template <class F>
void CellStore::ForEachDependent(BlockHandle record, F&& f) {
  const uint8_t* r = RecordBytes(record);
  uint32_t word = record::Dependents(r);
  if (word == 0) return;
  if (record::Kind(r) & kKindSingleDependentBit) {
    f(static_cast<NodeHandle>(word));
    return;
  }
  for (uint32_t id = word; id != 0;) {
    uint32_t next = links_[id - 1].next;  // read first: f may free this link
    if (!f(links_[id - 1].dependent)) return;
    id = next;
  }
}

template <class F>
bool CellStore::ForEachInRange(RangeRef range, F&& f) {
  if (!range.IsSet()) return true;
  RangeRef r = range.Normalized();
  if (r.first_column < 0) r.first_column = 0;
  if (r.first_row < 0) r.first_row = 0;
  if (r.last_column > kColumnCount - 1) r.last_column = kColumnCount - 1;
  if (r.last_row > kRowCount - 1) r.last_row = kRowCount - 1;
  if (r.first_column > r.last_column || r.first_row > r.last_row) return true;
  for (int row = r.first_row; row <= r.last_row; ++row) {
    RowGroup* group = GroupFor(row);
    if (group == nullptr) {
      row |= 63;  // skip the rest of this empty group
      continue;
    }
    NodeHandle n = Lookup(group, row, r.first_column).node;
    while (n != 0) {
      const uint8_t* bytes = memory_.NodeAddress(n);
      int column = node::Column(bytes);
      if (column > r.last_column) break;
      if (!f(CellRef{static_cast<int16_t>(column), static_cast<int16_t>(row)}, n)) return false;
      n = NodeNext(n);  // re-read: the callback may have linked a node after n
    }
  }
  return true;
}

}  // namespace planix
