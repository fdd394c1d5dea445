/*
 * Keeps track of which formula cells depend on which cells, so that a change can be followed to
 * its dependents. A formula's code is walked by ForEachReferencedCell, which turns cell references
 * and range corners into edges in the store's lists and whole ranges into RangeIndex entries.
 * Beside the store's links, prev_ and owner_ give each link's predecessor and cell, and index_
 * finds a link by its cell and formula; the three must change together with the lists. AddLoaded
 * builds many lists in one pass and leaves index_ to be rebuilt at the first lookup through
 * EnsureIndex.
 */
#include "formula/dependencies.h"

#include <algorithm>

#include "platform/large_buffer.h"

namespace planix {

// A formula counts as met when its slot holds the current stamp, so a new walk needs only a new
// stamp and no clearing. New slots are filled with 0, which ForEachDependent never uses as a
// stamp.
bool Dependencies::Seen(NodeHandle formula) {
  const size_t i = NodeIndex(formula);
  if (i >= seen_.size()) seen_.resize(std::max<size_t>(i + 1, seen_.size() * 2), 0);
  if (seen_[i] == stamp_) return true;
  seen_[i] = stamp_;
  return false;
}

// prev_ and owner_ grow together and keep one size, so a bounds check on either covers both.
// Growth leaves half as much again: link 100 makes room for 151 entries.
void Dependencies::Track(uint32_t link, NodeHandle cell, uint32_t prev) {
  if (link >= prev_.size()) {
    prev_.resize(link + 1 + link / 2, 0);
    owner_.resize(prev_.size(), 0);
  }
  prev_[link] = prev;
  owner_[link] = cell;
}

// The link of an indexed edge, checked against the store: an entry left
// behind by links the store freed on its own is dropped.
uint32_t Dependencies::FindLink(NodeHandle cell, NodeHandle formula) {
  EnsureIndex();
  uint32_t id = index_.Find(cell, formula);
  if (id == 0) return 0;
  if (id < owner_.size() && owner_[id] == cell && store_.Link(id).dependent == formula) return id;
  index_.Erase(cell, formula);
  return 0;
}

bool Dependencies::HasEdge(NodeHandle cell, NodeHandle formula) {
  BlockHandle rec = RecordOf(cell);
  if (rec == 0) return false;
  // A single dependent sits in the record's word without a link, so the index knows nothing of it
  // and must not be asked.
  if (store_.HasSingleDependent(rec)) return store_.DependentsWord(rec) == formula;
  return FindLink(cell, formula) != 0;
}

// Adding A, B and C in turn gives the word A, then the list B, A, then C, B, A. A pair already
// present counts as success and changes nothing. A list that removals have emptied has the word 0
// and starts again with the single form.
bool Dependencies::AddEdge(NodeHandle cell, NodeHandle formula) {
  BlockHandle rec = RecordOf(cell);
  if (rec == 0 || formula == 0) {
    errors_.Fail("");
    return false;
  }
  uint32_t word = store_.DependentsWord(rec);
  if (store_.HasSingleDependent(rec)) {
    NodeHandle other = word;
    if (other == formula) return true;
    // The single form becomes a list: the old dependent, then the new one
    // at the head.
    uint32_t old_link = store_.NewLink(other, 0);
    if (old_link == 0) return false;  // NewLink set the error and out-of-memory flags
    Track(old_link, cell, 0);
    index_.Insert(cell, other, old_link);
    // The one-link list is stored before the second link is asked for, so if that fails the record
    // still holds its old dependent in a valid list.
    store_.SetDependents(rec, old_link, false);
    word = old_link;
  } else if (word == 0) {
    store_.SetDependents(rec, formula, true);
    return true;
  } else if (FindLink(cell, formula) != 0) {
    return true;
  }
  uint32_t link = store_.NewLink(formula, word);
  if (link == 0) return false;
  Track(link, cell, 0);
  if (word != 0) {
    // The old head may have an id that the arrays do not reach yet, so they are grown before its
    // predecessor is set.
    if (word >= prev_.size()) Track(word, cell, link);
    prev_[word] = link;
  }
  index_.Insert(cell, formula, link);
  store_.SetDependents(rec, link, false);
  return true;
}

// Unlinks one edge, and does nothing when the edge is not there. The neighbours are read before
// the link is freed, since its contents cannot be relied on afterwards.
void Dependencies::RemoveEdge(NodeHandle cell, NodeHandle formula) {
  BlockHandle rec = RecordOf(cell);
  if (rec == 0) return;
  uint32_t head = store_.DependentsWord(rec);
  if (store_.HasSingleDependent(rec)) {
    if (head == formula) store_.SetDependents(rec, 0, false);
    return;
  }
  uint32_t id = FindLink(cell, formula);
  if (id == 0) return;
  uint32_t prev = prev_[id];
  uint32_t next = store_.Link(id).next;
  // The tracked predecessor is checked before it is trusted; should the
  // list have changed behind the index, the predecessor is looked up.
  bool prev_ok = prev == 0 ? head == id : (prev < owner_.size() && store_.Link(prev).next == id);
  if (!prev_ok) {
    prev = 0;
    // The step limit ends the walk even if the links form a loop that does not contain id.
    for (uint32_t p = head, steps = 0; p != 0 && p != id && steps < (1u << 26); ++steps) {
      prev = p;
      p = store_.Link(p).next;
    }
    if (prev != 0 && store_.Link(prev).next != id) return;  // not in this list after all
  }
  if (prev == 0) {
    store_.SetDependents(rec, next, false);
  } else {
    store_.SetLinkNext(prev, next);
  }
  // The successor takes over the removed link's predecessor; otherwise its own removal would fail
  // the check above and have to walk the list.
  if (next != 0 && next < prev_.size()) prev_[next] = prev;
  store_.FreeLink(id);
  // Owner 0 makes RebuildIndex pass over this id until Track or AddLoaded gives it a cell again.
  owner_[id] = 0;
  index_.Erase(cell, formula);
}

// The dependents are copied out first because RemoveEdge frees the very links that the walk is
// following.
std::vector<NodeHandle> Dependencies::DetachDependents(NodeHandle cell) {
  std::vector<NodeHandle> dependents;
  BlockHandle rec = RecordOf(cell);
  if (rec == 0) return dependents;
  store_.ForEachDependent(rec, [&](NodeHandle d) {
    dependents.push_back(d);
    return true;
  });
  for (NodeHandle d : dependents) RemoveEdge(cell, d);
  return dependents;
}

size_t Dependencies::DependentCount(NodeHandle cell) {
  size_t n = 0;
  ForEachDependent(cell, [&](NodeHandle) { ++n; });
  return n;
}

void Dependencies::Progress(CellRef cell) {
  // The count goes on even without a callback, so one set later is called at the same multiples of
  // 64.
  if (++entered_cells_ % 64 == 0 && progress_) progress_(cell);
}

std::vector<NodeHandle> Dependencies::RangeDependents(CellRef cell) {
  std::vector<NodeHandle> out;
  ForEachRangeDependent(cell, [&](NodeHandle f) { out.push_back(f); });
  return out;
}

bool Dependencies::HasDependents(NodeHandle cell) {
  BlockHandle rec = RecordOf(cell);
  if (rec == 0) return false;
  // The list is tried first as it needs one read; the range index is searched just when the list
  // is empty and some range exists.
  if (store_.DependentsWord(rec) != 0) return true;
  return ranges_.size() != 0 && ranges_.AnyContaining(PositionOfRecord(cell, rec));
}

template <class Cell, class Range>
bool Dependencies::ForEachReferencedCell(const FormulaCode& code, bool create, Cell&& cell_edge,
                                         Range&& range_entry) {
  bool ok = true;
  // Yields no position for a reference whose node is 0 or not allocated, has no record, or lies at
  // an invalid place. Such references are passed over without counting as a failure.
  auto position = [&](const uint8_t* operand) -> std::optional<CellRef> {
    NodeHandle node = ReadReference(operand).node;
    BlockHandle rec = RecordOf(node);
    if (rec == 0) return std::nullopt;
    CellRef cell = PositionOfRecord(node, rec);
    if (!cell.IsValid()) return std::nullopt;
    return cell;
  };
  // Cells are made only while entering. On removal a missing corner is skipped, so taking a
  // formula out never adds cells to the sheet.
  auto node_at = [&](CellRef cell) -> NodeHandle {
    if (!create) return store_.FindNode(cell);
    if (store_.GetOrCreateCell(cell, kUnprotectedDefaultFormat) == 0) return 0;
    return store_.FindNode(cell);
  };
  WalkCode(code, table_, [&](const CodeStep& s) {
    const uint8_t* operand = code.data() + s.operand;
    if (s.op == opcode::kLink && create) sheet_has_links_ = true;
    switch (s.op_class) {
      case OpClass::kCell:
        if (std::optional<CellRef> cell = position(operand)) {
          // The assignment does two jobs: it records the failure for the caller and hands false to
          // WalkCode as the callback's result.
          if (!cell_edge(ReadReference(operand).node, *cell)) return ok = false;
        }
        return true;
      case OpClass::kUserCall:
        for (int i = 0; i < operand[0]; ++i) {
          const uint8_t* ref = operand + 1 + i * kReferenceBytes;
          if (std::optional<CellRef> cell = position(ref)) {
            if (!cell_edge(ReadReference(ref).node, *cell)) return ok = false;
          }
        }
        return true;
      case OpClass::kRange: {
        std::optional<CellRef> a = position(operand);
        std::optional<CellRef> b = position(operand + kReferenceBytes);
        if (!a || !b) return true;  // an invalid corner skips the range
        RangeRef r = RangeRef::Of(*a, *b).Normalized();
        if (!range_interior_) {
          // The corners of the normalized rectangle are used, which the code need not name: D1..A5
          // becomes A1..D5, so A1 and D5 may have to be made. A one-cell range stops after its
          // first corner, having just one list to enter.
          for (CellRef corner : {r.First(), r.Last()}) {
            NodeHandle n = node_at(corner);
            if (n == 0) {
              if (create) return ok = false;
              continue;
            }
            if (!cell_edge(n, corner)) return ok = false;
            if (r.First() == r.Last()) break;
          }
          return true;
        }
        // Here the corners are the nodes the code names, in its own order, and the entry keeps
        // both so that the rectangle can be derived again after cells move.
        const NodeHandle na = ReadReference(operand).node;
        const NodeHandle nb = ReadReference(operand + kReferenceBytes).node;
        if (!cell_edge(na, *a)) return ok = false;
        if (nb != na) {
          if (!cell_edge(nb, *b)) return ok = false;
          // One cell named by one node needs no entry: the corner's list has it.
          if (!range_entry(na, nb, r)) return ok = false;
        }
        return true;
      }
      default:
        return true;
    }
  });
  return ok;
}

bool Dependencies::Add(NodeHandle formula) {
  BlockHandle rec = RecordOf(formula);
  // A node without a record, a cell that is no formula, a formula with the file-form bit set and
  // code without an end have nothing to enter, and that counts as success.
  if (rec == 0) return true;
  KindByte kb = store_.KindByteOf(rec);
  if (!IsFormulaKind(KindOf(kb)) || (kb & kKindFileFormBit) != 0) return true;
  FormulaCode code = FormulaCode::FromBytes(store_.FormulaCodeOf(rec));
  if (!code.HasEnd()) return true;
  // Moved on before the walk, so an evaluation order worked out earlier is also stale when the
  // walk fails halfway.
  ++generation_;
  bool ok = ForEachReferencedCell(
      code, true,
      [&](NodeHandle cell, CellRef at) {
        if (!AddEdge(cell, formula)) return false;
        Progress(at);
        return true;
      },
      [&](NodeHandle a, NodeHandle b, RangeRef r) { return ranges_.Add(formula, a, b, r); });
  MemoryManager& m = store_.memory();
  if (m.HeapFree() < MemoryManager::kHeapReserve || m.node_pages_exhausted()) {
    errors_.Fail("");
    ok = false;
  }
  return ok;
}

// Every link the store holds that some list of ours has made is indexed
// again; owner_ names the cell of each (0 once removed), and a link the
// store freed on its own reads as one without dependent.
void Dependencies::RebuildIndex() {
  index_stale_ = false;
  index_.Clear();
  // Both limits apply because each id is used on the store's links and on owner_. Ids start at 1,
  // as 0 means no link.
  const uint32_t limit =
      std::min<uint32_t>(store_.link_id_limit(), static_cast<uint32_t>(owner_.size()));
  size_t live = 0;
  for (uint32_t id = 1; id < limit; ++id) live += owner_[id] != 0;
  index_.Reserve(live);
  for (uint32_t id = 1; id < limit; ++id) {
    if (owner_[id] == 0) continue;
    const NodeHandle d = store_.Link(id).dependent;
    if (d != 0) index_.Insert(owner_[id], d, id);
  }
}

// Works in two phases. Everything up to the heap test only reads and counts, so kDeclined can be
// returned with nothing changed; after that a failure gives kFailed and leaves what was entered.
Dependencies::BulkResult Dependencies::AddLoaded(std::span<const LoadedEdge> edges,
                                                 std::span<const LoadedRange> ranges,
                                                 bool has_links) {
  MemoryManager& m = store_.memory();
  if (!range_interior_ || m.allocations_limited() || m.node_pages_exhausted())
    return BulkResult::kDeclined;
  // The edges by cell, each cell's in the order they came: a counting sort
  // on the node's slot number.
  const size_t slots = static_cast<size_t>(m.node_page_limit()) * MemoryManager::kSlotsPerNodePage;
  LargeVector<uint32_t> start(slots + 1, 0);
  for (const LoadedEdge& e : edges) {
    if (!m.IsNodeAllocated(e.cell) || e.formula == 0) return BulkResult::kDeclined;
    ++start[NodeIndex(e.cell) + 1];
  }
  // Turns counts into start places: counts 2, 0, 1 give start 0, 2, 2, 3, so slot 0 owns
  // by_cell[0] and [1], slot 1 nothing and slot 2 by_cell[2].
  for (size_t i = 0; i < slots; ++i) start[i + 1] += start[i];
  LargeVector<NodeHandle> by_cell(edges.size());
  {
    // A second copy serves as the moving write places, since start is still needed to bound each
    // cell's stretch.
    LargeVector<uint32_t> at(start.begin(), start.end() - 1);
    for (const LoadedEdge& e : edges) by_cell[at[NodeIndex(e.cell)]++] = e.formula;
  }
  // The reverse of NodeIndex: the page goes in the upper 16 bits and the slot, counted from 1, in
  // the lower. Index 0 gives handle 1, and the first index of the second page gives 0x10001.
  auto node_of = [](size_t i) {
    return static_cast<NodeHandle>(((i / MemoryManager::kSlotsPerNodePage) << 16) |
                                   (i % MemoryManager::kSlotsPerNodePage + 1));
  };
  // A formula met twice at one cell (its edges are consecutive) is one
  // dependent, kept where it came first.
  auto distinct = [&](size_t i, auto&& f) {
    NodeHandle last = 0;
    for (uint32_t j = start[i]; j < start[i + 1]; ++j) {
      if (by_cell[j] != last) f(by_cell[j]);
      last = by_cell[j];
    }
  };
  uint64_t links = 0;
  for (size_t i = 0; i < slots; ++i) {
    if (start[i] == start[i + 1]) continue;
    BlockHandle rec = store_.NodeRecord(node_of(i));
    if (rec == 0 || store_.DependentsWord(rec) != 0) return BulkResult::kDeclined;
    size_t k = 0;
    distinct(i, [&](NodeHandle) { ++k; });
    // A lone dependent goes straight into the record's word and costs no link; two or more need
    // one link each.
    if (k >= 2) links += k;
  }
  const uint64_t needed = links * 8 + ranges.size() * RangeIndex::kEntryBytes;
  if (m.HeapFree() <= needed + MemoryManager::kHeapReserve + 64) return BulkResult::kDeclined;

  ++generation_;
  if (has_links) sheet_has_links_ = true;
  store_.ReserveLinks(links);
  // Room for the case that every new link gets an id above the present limit, so the loop below
  // can write prev_ and owner_ without bounds checks.
  const size_t id_limit = store_.link_id_limit() + links;
  if (prev_.size() < id_limit) {
    prev_.resize(id_limit, 0);
    owner_.resize(id_limit, 0);
  }
  std::vector<NodeHandle> list;
  bool ok = true;
  for (size_t i = 0; i < slots && ok; ++i) {
    if (start[i] == start[i + 1]) continue;
    const NodeHandle cell = node_of(i);
    const BlockHandle rec = store_.NodeRecord(cell);
    list.clear();
    distinct(i, [&](NodeHandle f) { list.push_back(f); });
    if (list.size() == 1) {
      store_.SetDependents(rec, list[0], true);
      continue;
    }
    const uint32_t first = store_.NewLinkList(list);
    if (first == 0) {
      ok = false;
      break;
    }
    // The ids are consecutive and the last dependent is the head, as repeated AddEdge calls would
    // have it. For three dependents with first 10, the head is 12 and prev_ holds 0 for 12, 12 for
    // 11 and 11 for 10.
    const uint32_t head = first + static_cast<uint32_t>(list.size()) - 1;
    for (uint32_t id = first; id <= head; ++id) {
      prev_[id] = id == head ? 0 : id + 1;
      owner_[id] = cell;
    }
    index_stale_ = true;
    store_.SetDependents(rec, head, false);
  }
  // Each edge counts, duplicates too, just as Add() counts them, so the calls fall on the same
  // multiples of 64.
  if (progress_) {
    for (const LoadedEdge& e : edges) {
      if (++entered_cells_ % 64 == 0) progress_(store_.NodePosition(e.cell));
    }
  } else {
    entered_cells_ += edges.size();
  }
  for (const LoadedRange& r : ranges) {
    if (!ok) break;
    ok = ranges_.Add(r.formula, r.first_corner, r.second_corner, r.rect);
  }
  if (!ok || m.HeapFree() < MemoryManager::kHeapReserve || m.node_pages_exhausted()) {
    errors_.Fail("");
    return BulkResult::kFailed;
  }
  return BulkResult::kEntered;
}

// The edges are found by walking the code passed in, so it must be the code whose references were
// entered; other code would leave edges behind.
void Dependencies::RemoveForCode(NodeHandle formula, const FormulaCode& code) {
  ++generation_;
  ForEachReferencedCell(
      code, false,
      [&](NodeHandle cell, CellRef) {
        RemoveEdge(cell, formula);
        return true;
      },
      [](NodeHandle, NodeHandle, RangeRef) { return true; });
  // Takes out the formula's range entries together, which is why the range callback above has
  // nothing to do.
  ranges_.RemoveFormula(formula);
}

void Dependencies::Remove(NodeHandle formula) {
  BlockHandle rec = RecordOf(formula);
  if (rec == 0 || !IsFormulaKind(store_.KindOfRecord(rec))) return;
  // The code comes from the cell's record, so this has to run before the record is given other
  // contents.
  RemoveForCode(formula, FormulaCode::FromBytes(store_.FormulaCodeOf(rec)));
}

void Dependencies::Reset() {
  // The generation goes on and is not set back to 0, so a number remembered from before the
  // clearing does not match again.
  ++generation_;
  index_.Clear();
  index_stale_ = false;
  ranges_.Clear();
  prev_.clear();
  owner_.clear();
  sheet_has_links_ = false;
  entered_cells_ = 0;
}

std::string Dependencies::Check() {
  EnsureIndex();
  std::string fault;
  size_t links = 0;
  for (int row = 0; row < kRowCount && fault.empty(); ++row) {
    for (NodeHandle n = store_.RowHead(row); n != 0 && fault.empty(); n = store_.NodeNext(n)) {
      BlockHandle rec = store_.NodeRecord(n);
      // The single form has no link, so there is nothing tracked or indexed to compare.
      if (rec == 0 || store_.HasSingleDependent(rec)) continue;
      uint32_t prev = 0;
      for (uint32_t id = store_.DependentsWord(rec); id != 0; id = store_.Link(id).next) {
        ++links;
        NodeHandle d = store_.Link(id).dependent;
        if (id >= prev_.size() || prev_[id] != prev || owner_[id] != n) {
          fault = "link " + std::to_string(id) + " of a list is not tracked";
        } else if (index_.Find(n, d) != id) {
          fault = "link " + std::to_string(id) + " is not indexed";
        }
        if (!fault.empty()) break;
        prev = id;
      }
    }
  }
  // Every listed link was found in the index above, so a differing total means that the index
  // holds edges no list has.
  if (fault.empty() && links != index_.size()) {
    fault =
        "index holds " + std::to_string(index_.size()) + " edges, lists " + std::to_string(links);
  }
  if (fault.empty()) fault = ranges_.Check();
  // Every entry spans its corners as they stand, and the corners list it.
  for (int row = 0; row < kRowCount && fault.empty(); ++row) {
    for (NodeHandle n = store_.RowHead(row); n != 0 && fault.empty(); n = store_.NodeNext(n)) {
      ranges_.ForEachOfFormula(n, [&](const RangeIndex::Entry& e) {
        // The callback has no way to end the walk, so later entries are skipped here and the first
        // fault is kept.
        if (!fault.empty()) return;
        BlockHandle ra = RecordOf(e.first_corner);
        BlockHandle rb = RecordOf(e.second_corner);
        if (ra == 0 || rb == 0) {
          fault = "a range entry has a corner without a cell";
        } else if (RangeRef::Of(PositionOfRecord(e.first_corner, ra),
                                PositionOfRecord(e.second_corner, rb))
                       .Normalized() != e.rect) {
          fault = "a range entry's rectangle is not its corners'";
        } else if (!HasEdge(e.first_corner, n) || !HasEdge(e.second_corner, n)) {
          fault = "a range's corner does not list its formula";
        }
      });
    }
  }
  return fault;
}

}  // namespace planix
