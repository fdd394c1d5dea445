#include "files/wks_reader.h"


#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "files/file_code_scan.h"
#include "files/file_numbers.h"
#include "files/formula_file_form.h"
#include "formula/formula_code.h"
#include "formula/dependencies.h"
#include "formula/formula_engine.h"
#include "platform/large_buffer.h"
#include "store/cell_store.h"

namespace planix {

namespace {

constexpr int kMemoryCheckEvery = 32;
constexpr int kLinkProgressEvery = 16;
constexpr size_t kReadBlock = 8192;        // progress on every block, as the read buffer refills
constexpr size_t kMaxFormulaRecord = 255;  // records this long or longer are not formulas of ours
constexpr size_t kMaxNameRecord = 40;
constexpr int kMaxLaterLabel = 240;

bool IsBof(const WksRecord& r) {
  if (r.opcode == wks::kBof) {
    return r.data.size() == 2 || r.data.size() == wks::kLaterReleaseBofLength;
  }
  return r.opcode == wks::kWorksBof && r.data.size() == 2;
}

class Loader {
 public:
  Loader(std::span<const uint8_t> bytes, const WksScan& scan, const WksLoadInput& in)
      : bytes_(bytes), scan_(scan), in_(in), store_(in.store), memory_(in.store.memory()) {}

  WksLoadReport Run() {
    referenced_plain_.assign(
        static_cast<size_t>(MemoryManager::kNodePages) * MemoryManager::kSlotsPerNodePage, 0);
    // Most formulas refer to a cell or two.
    formulas_.reserve(scan_.formula_records);
    edges_.reserve(2 * scan_.formula_records);
    for (WksSettingsGroup* g : in_.settings.groups()) g->BeginLoad();
    store_.set_bulk_load(true);
    ReadStandardPart();
    formulas_replaced_ = store_.bulk_formulas_replaced() != 0;
    store_.set_bulk_load(false);
    if (!report_.memory_stopped) ReadExtensionPart();
    for (WksSettingsGroup* g : in_.settings.groups()) g->EndLoad(report_.extension_part);
    if (area_.IsSet()) RaiseExtent();
    Link();
    return report_;
  }

 private:
  // --- Standard part ----------------------------------------------------------

  void ReadStandardPart() {
    WksRecordCursor cursor(bytes_.first(scan_.standard_end));
    WksRecord rec;
    size_t next_progress = kReadBlock;
    while (cursor.Next(rec) == WksRecordCursor::Status::kRecord) {
      ++report_.records;
      if (rec.offset >= next_progress) {
        ShowReadProgress(rec.offset);
        next_progress = (rec.offset / kReadBlock + 1) * kReadBlock;
      }
      if (rec.opcode > 0xFF) continue;  // another program's record
      if (rec.opcode == wks::kEof && rec.data.empty()) break;
      if (!Apply(static_cast<uint8_t>(rec.opcode), rec.data)) {
        report_.memory_stopped = true;
        return;
      }
      if (report_.records % kMemoryCheckEvery == 0 && MemoryLow()) {
        report_.memory_stopped = true;
        return;
      }
    }
  }

  void ShowReadProgress(size_t offset) {
    if (!in_.status) return;
    size_t total = bytes_.size();
    size_t left = total - std::min(offset, total);
    size_t percent = total == 0 ? 100 : (offset * 100) / total;
    in_.status(" Reading  " + std::to_string(left) + " Bytes " + std::to_string(percent) + "%  ");
  }

  bool MemoryLow() const {
    if (store_.errors().out_of_memory()) return true;
    return memory_.has_pool() && memory_.PoolFree() < MemoryManager::kPoolReserve;
  }

  // False when the store ran out of memory.
  bool Apply(uint8_t op, std::span<const uint8_t> d) {
    switch (op) {
      case wks::kBof:
        if (d.size() == wks::kLaterReleaseBofLength) info_.later_release = true;
        return true;
      case wks::kWorksBof:
        return true;
      case wks::kActiveArea:
        if (d.size() >= wks::kRangeBytes) area_ = FieldRange(d, 0);
        return true;
      case wks::kBlank:
      case wks::kInteger:
      case wks::kNumber:
      case wks::kLabel:
      case wks::kFormula:
        pending_formula_ = 0;
        if (info_.later_release) return true;
        return ReadCell(op, d);
      case wks::kString:
        return ReadString(d);
      case wks::kLaterLabel:
        return info_.later_release ? ReadLaterLabel(d) : true;
      case wks::kName:
      case wks::kLaterName:
        ReadName(op, d);
        return true;
      default:
        if (WksSettingsGroup* owner = in_.settings.Owner(WksPart::kStandard, op)) {
          owner->Read(WksPart::kStandard, op, d, info_);
        }
        return true;
    }
  }

  struct Header {
    bool ok = false;
    FormatByte format = kDefaultFormat;
    CellRef cell;
    size_t size = 0;  // bytes of the header
  };

  Header ReadHeader(std::span<const uint8_t> d) {
    Header h;
    int column = 0;
    int row = 0;
    if (scan_.works_layout) {
      h.size = wks::kWorksCellHeaderBytes;
      if (d.size() < h.size) return h;
      column = FieldWord(d, 0);
      row = FieldWord(d, 2);
      h.format = kDefaultFormat;  // the variant's format codes mean something else
    } else {
      h.size = wks::kCellHeaderBytes;
      if (d.size() < h.size) return h;
      h.format = d[0];
      column = FieldWord(d, 1);
      row = FieldWord(d, 3);
    }
    if (column >= kColumnCount || row >= kRowCount) return h;
    h.cell = CellRef{static_cast<int16_t>(column), static_cast<int16_t>(row)};
    h.ok = true;
    return h;
  }

  // False only when memory ran out; damaged records are counted and skipped.
  bool Stored(const StoreResult& r, CellRef cell) {
    if (r.ok()) {
      ++report_.cells;
      last_cell_ = cell;
      last_node_ = r.node;
      return true;
    }
    if (r.status == StoreStatus::kNoMemory) return false;
    ++report_.damaged;
    return true;
  }

  bool ReadCell(uint8_t op, std::span<const uint8_t> d) {
    Header h = ReadHeader(d);
    if (!h.ok) {
      ++report_.damaged;
      return true;
    }
    const size_t body = d.size() - h.size;
    const uint8_t* p = d.data() + h.size;
    switch (op) {
      case wks::kBlank:
        if (in_.skip_blanks) return true;
        return Stored(store_.StoreBlank(h.cell, h.format), h.cell);
      case wks::kInteger:
        if (body < 2) break;
        return Stored(
            store_.StoreNumber(h.cell, static_cast<int16_t>(p[0] | (p[1] << 8)), h.format), h.cell);
      case wks::kNumber:
        if (body < 8) break;
        return Stored(store_.StoreNumber(h.cell, SheetNumberFromFile(ReadDouble(p)), h.format),
                      h.cell);
      case wks::kLabel:
        return Stored(StoreLabelText(h, d), h.cell);
      case wks::kFormula:
        return ReadFormula(h, d);
      default:
        return true;
    }
    ++report_.damaged;
    return true;
  }

  StoreResult StoreLabelText(const Header& h, std::span<const uint8_t> d) {
    std::string_view text = FieldText(d, h.size, kMaxLabelLength);
    if (!scan_.works_layout) return store_.StoreLabel(h.cell, text, h.format);
    // The variant keeps no prefix: the text is all content.
    std::string with_prefix(1, static_cast<char>(store_.default_label_prefix()));
    with_prefix.append(text);
    return store_.StoreLabel(h.cell, with_prefix, h.format);
  }

  bool ReadFormula(const Header& h, std::span<const uint8_t> d) {
    const size_t fixed = h.size + 8 + 2;  // value, code size
    if (d.size() >= kMaxFormulaRecord || d.size() < fixed) {
      ++report_.damaged;
      return true;
    }
    const uint8_t* value = d.data() + h.size;
    // The counted code: n, 0, the file's bytes. Only bytes 0..n are used,
    // so the buffer is not cleared.
    std::array<uint8_t, kMaxCodeBytes> counted;
    FileCodeScan scan;
    const FileCodeStatus status =
        ScanFileFormulaRecord(d, h.size + 8, h.cell, in_.engine.opcodes(), counted, scan);
    if (status == FileCodeStatus::kNoEnd) {
      ++report_.damaged;  // no end at all: nothing that could be a formula
      return true;
    }
    const bool damaged = status != FileCodeStatus::kOk;
    std::span<const uint8_t> code;
    if (!damaged) code = std::span<const uint8_t>(counted.data(), counted[0] + 1u);
    FormulaInit init;
    init.kind = CellKind::kNumberFormula;
    std::array<NodeHandle, FileCodeScan::kMaxReferences> nodes;
    if (damaged) {
      ++report_.damaged;
      static const FormulaCode kErrCode = FormulaCode::Err();
      code = kErrCode.bytes();
      scan.reference_count = 0;
      scan.has_link = false;
      init.error = true;
    } else {
      for (int i = 0; i < scan.reference_count; ++i) {
        const FileCodeReference& ref = scan.references[i];
        CodeReference memory_form;
        nodes[static_cast<size_t>(i)] = 0;
        if (ref.valid) {
          const NodeHandle node = Resolve(ref.cell());
          if (node != 0) NoteReferenced(node);
          memory_form.node = node;
          memory_form.column_absolute = node != 0 && ref.column_absolute;
          memory_form.row_absolute = node != 0 && ref.row_absolute;
          nodes[static_cast<size_t>(i)] = node;
        }
        WriteU32(counted.data() + ref.operand, memory_form.Encode());
      }
      if (IsFileErrorValue(value)) {
        init.error = true;
      } else {
        init.value = SheetNumberFromFile(ReadDouble(value));
      }
    }
    StoreResult r = store_.StoreFormula(h.cell, code, init, h.format);
    if (!r.ok()) return r.status != StoreStatus::kNoMemory;
    // A formula at a cell referred to before it came: the file's order is
    // not one to evaluate in.
    if (referenced_plain_[MemoryManager::NodeSlotIndex(r.node)] != 0) file_order_holds_ = false;
    ++report_.cells;
    ++report_.formulas;
    last_cell_ = h.cell;
    last_node_ = r.node;
    pending_formula_ = r.node;
    pending_cell_ = h.cell;
    CollectDependencies(r.node, scan, nodes);
    formulas_.push_back(LoadedFormula{r.node, r.record, h.cell,
                                      static_cast<uint32_t>(edges_.size()),
                                      static_cast<uint32_t>(ranges_.size()), scan.has_link});
    return true;
  }

  // A referenced cell that is not (yet) a formula must not become one later
  // in the file for the file's order to stay an evaluation order.
  void NoteReferenced(NodeHandle node) {
    const BlockHandle rec = store_.NodeRecord(node);
    const KindByte kb = rec != 0 ? store_.KindByteOf(rec) : 0;
    if (rec == 0 || !IsFormulaKind(KindOf(kb)) || (kb & kKindFileFormBit) != 0) {
      referenced_plain_[MemoryManager::NodeSlotIndex(node)] = 1;
    }
  }

  // Whether every formula came after everything it refers to: the cells
  // (NoteReferenced) and the formulas inside its ranges.
  bool FileOrderHolds() {
    if (!file_order_holds_ || formulas_replaced_) return false;
    if (ranges_.empty()) return true;
    // Per column, the formulas' rows with their place in the file.
    std::vector<std::vector<std::pair<int, uint32_t>>> columns(kColumnCount);
    for (uint32_t i = 0; i < formulas_.size(); ++i) {
      columns[formulas_[i].cell.column].emplace_back(formulas_[i].cell.row, i);
    }
    for (auto& c : columns) std::sort(c.begin(), c.end());
    uint32_t range_from = 0;
    for (uint32_t i = 0; i < formulas_.size(); ++i) {
      for (uint32_t k = range_from; k < formulas_[i].ranges_end; ++k) {
        const RangeRef& r = ranges_[k].rect;
        for (int column = r.first_column; column <= r.last_column; ++column) {
          const auto& c = columns[static_cast<size_t>(column)];
          for (auto it = std::lower_bound(c.begin(), c.end(), std::pair<int, uint32_t>{r.first_row, 0});
               it != c.end() && it->first <= r.last_row; ++it) {
            if (it->second >= i) return false;
          }
        }
      }
      range_from = formulas_[i].ranges_end;
    }
    return true;
  }

  // The node of a referenced cell, a placeholder of format 7Fh for an empty
  // one; 0 (the reference becomes invalid, and the sheet unlinked) when none
  // can be had.
  NodeHandle Resolve(CellRef cell) {
    if (cell == last_cell_ && last_node_ != 0) return last_node_;
    NodeHandle node = store_.FindNode(cell);
    if (node != 0 && store_.NodeRecord(node) != 0) return node;
    if (store_.GetOrCreateCell(cell, kUnprotectedDefaultFormat) == 0) {
      report_.unlinked = true;
      return 0;
    }
    return store_.FindNode(cell);
  }

  // The edges and range entries Dependencies::Add() would enter for the
  // formula, in its order.
  void CollectDependencies(NodeHandle formula, const FileCodeScan& scan,
                           const std::array<NodeHandle, FileCodeScan::kMaxReferences>& nodes) {
    for (int i = 0; i < scan.reference_count; ++i) {
      const FileCodeReference& ref = scan.references[static_cast<size_t>(i)];
      const NodeHandle a = nodes[static_cast<size_t>(i)];
      if (ref.role == FileCodeReference::Role::kCell) {
        if (a != 0) edges_.push_back({a, formula});
        continue;
      }
      // A range: its two corners, read together.
      const NodeHandle b = nodes[static_cast<size_t>(i) + 1];
      const FileCodeReference& second = scan.references[static_cast<size_t>(i) + 1];
      ++i;
      if (a == 0 || b == 0) continue;  // an invalid corner skips the range
      edges_.push_back({a, formula});
      if (b == a) continue;  // one cell named by one node needs no entry
      edges_.push_back({b, formula});
      ranges_.push_back(
          {formula, a, b, RangeRef::Of(ref.cell(), second.cell()).Normalized()});
    }
  }

  bool ReadString(std::span<const uint8_t> d) {
    Header h = ReadHeader(d);
    NodeHandle node = pending_formula_;
    pending_formula_ = 0;
    if (!h.ok || node == 0 || h.cell != pending_cell_) {
      ++report_.damaged;
      return true;
    }
    BlockHandle rec = store_.NodeRecord(node);
    if (rec == 0 || !IsFormulaKind(store_.KindOfRecord(rec))) return true;
    bool kept = store_.SetFormulaString(rec, FieldText(d, h.size, kMaxStringLength));
    // A string result is no error, whatever the value slot held.
    store_.SetKindByte(rec, store_.KindByteOf(rec) & static_cast<KindByte>(~kKindErrorBit));
    return kept;
  }

  bool ReadLaterLabel(std::span<const uint8_t> d) {
    if (d.size() < 4 || d.size() > kMaxLaterLabel) {
      ++report_.damaged;
      return true;
    }
    int row = FieldWord(d, 0);
    int column = d[3];
    if (row >= kRowCount) {
      ++report_.damaged;
      return true;
    }
    CellRef cell{static_cast<int16_t>(column), static_cast<int16_t>(row)};
    return Stored(store_.StoreLabel(cell, FieldText(d, 4, kMaxLabelLength)), cell);
  }

  void ReadName(uint8_t op, std::span<const uint8_t> d) {
    if (d.size() >= kMaxNameRecord) return;
    if (IsSettingsName(d)) {
      if (d.size() >= wks::kNameRecordBytes) {
        ApplySettingsName(d, in_.flags);
        info_.settings_name_seen = true;
      }
      return;
    }
    if (WksSettingsGroup* owner = in_.settings.Owner(WksPart::kStandard, op)) {
      owner->Read(WksPart::kStandard, op, d, info_);
    }
  }

  // --- Extension part ---------------------------------------------------------

  void ReadExtensionPart() {
    size_t pos = scan_.standard_end;
    // One byte (1A) and, when the part is there, one more that is not 1A.
    if (pos + 1 >= bytes_.size() || bytes_[pos + 1] == wks::kEndMark) return;
    report_.extension_part = true;
    if (in_.status) in_.status("ALTREAD");
    WksRecordCursor cursor(bytes_, pos + 2);
    WksRecord rec;
    while (cursor.Next(rec) == WksRecordCursor::Status::kRecord) {
      if (rec.opcode == wks::kBof || rec.opcode == wks::kEof) break;
      if (rec.opcode > 0xFF) continue;
      uint8_t op = static_cast<uint8_t>(rec.opcode);
      if (WksSettingsGroup* owner = in_.settings.Owner(WksPart::kExtension, op)) {
        owner->Read(WksPart::kExtension, op, rec.data, info_);
      }
    }
    if (in_.status) in_.status("ALT-FIN");
  }

  void RaiseExtent() {
    RangeRef a = area_.Normalized();
    if (!a.IsValid()) return;
    CellRef e = store_.used_extent();
    e.column = std::max(e.column, a.last_column);
    e.row = std::max(e.row, a.last_row);
    store_.set_used_extent(e);
  }

  // --- Linking ----------------------------------------------------------------

  // A formula is linked when it is still its cell's: a later record for the
  // same cell (a damaged or odd file) replaces it, and only the last one of
  // a cell counts.
  void MarkReplacedFormulas() {
    MemoryManager& m = memory_;
    std::vector<uint8_t> later(static_cast<size_t>(m.node_page_limit()) *
                                   MemoryManager::kSlotsPerNodePage,
                               0);
    for (size_t i = formulas_.size(); i-- > 0;) {
      LoadedFormula& f = formulas_[i];
      const size_t slot = (f.node >> 16) * MemoryManager::kSlotsPerNodePage + (f.node & 0xFFFFu) - 1;
      const BlockHandle rec = store_.NodeRecord(f.node);
      f.live = later[slot] == 0 && rec == f.record && IsFormulaKind(store_.KindOfRecord(rec));
      later[slot] = 1;
    }
  }

  // Drops the edges and ranges of replaced formulas.
  void DropReplacedDependencies() {
    size_t edge_out = 0, range_out = 0;
    uint32_t edge_from = 0, range_from = 0;
    for (LoadedFormula& f : formulas_) {
      if (f.live) {
        for (uint32_t e = edge_from; e < f.edges_end; ++e) edges_[edge_out++] = edges_[e];
        for (uint32_t r = range_from; r < f.ranges_end; ++r) ranges_[range_out++] = ranges_[r];
      }
      edge_from = f.edges_end;
      range_from = f.ranges_end;
    }
    edges_.resize(edge_out);
    ranges_.resize(range_out);
  }

  void Link() {
    if (in_.status) in_.status("Linking");
    if (in_.status) in_.status(" Please Wait ... Referencing ");
    if (formulas_replaced_) {
      MarkReplacedFormulas();
      DropReplacedDependencies();
    }
    bool has_links = false;
    for (const LoadedFormula& f : formulas_) has_links = has_links || (f.live && f.has_link);
    Dependencies& deps = in_.engine.dependencies();
    const Dependencies::BulkResult bulk = deps.AddLoaded(edges_, ranges_, has_links);
    if (bulk == Dependencies::BulkResult::kDeclined) {
      LinkOneByOne();
    } else if (bulk == Dependencies::BulkResult::kFailed) {
      report_.unlinked = true;
      if (in_.status) in_.status(" Memory Overflow! ... Scanning ");
    }
    if (bulk == Dependencies::BulkResult::kEntered && FileOrderHolds()) {
      // The recalculation after the load needs no order of its own.
      LargeVector<NodeHandle> order;
      order.reserve(formulas_.size());
      for (const LoadedFormula& f : formulas_) order.push_back(f.node);
      in_.engine.recalculator().AdoptOrder(order);
    }
    if (in_.progress) {
      int linked = 0;
      for (const LoadedFormula& f : formulas_) {
        if (!f.live) continue;
        if (linked % kLinkProgressEvery == 0) in_.progress(f.cell);
        ++linked;
      }
    }
    if (in_.status) in_.status(" Finish");
  }

  // Formula by formula, stopping at the first that cannot be entered.
  void LinkOneByOne() {
    for (const LoadedFormula& f : formulas_) {
      if (!f.live) continue;
      if (!in_.engine.AddDependencies(f.node)) {
        report_.unlinked = true;
        if (in_.status) in_.status(" Memory Overflow! ... Scanning ");
        return;
      }
    }
  }

  struct LoadedFormula {
    NodeHandle node = 0;
    BlockHandle record = 0;
    CellRef cell;
    uint32_t edges_end = 0;  // its edges end here in edges_, and start where the last one's end
    uint32_t ranges_end = 0;
    bool has_link = false;
    bool live = true;
  };

  std::span<const uint8_t> bytes_;
  const WksScan& scan_;
  const WksLoadInput& in_;
  CellStore& store_;
  MemoryManager& memory_;
  WksReadInfo info_;
  WksLoadReport report_;
  RangeRef area_;
  LargeVector<LoadedFormula> formulas_;
  LargeVector<Dependencies::LoadedEdge> edges_;
  LargeVector<Dependencies::LoadedRange> ranges_;
  bool formulas_replaced_ = false;  // some formula read was replaced by a later record
  std::vector<uint8_t> referenced_plain_;  // by node slot: referred to while not a formula
  bool file_order_holds_ = true;
  CellRef last_cell_{-1, -1};  // the cell stored last, and its node
  NodeHandle last_node_ = 0;
  NodeHandle pending_formula_ = 0;
  CellRef pending_cell_;
};

}  // namespace

WksScan ScanWorksheet(std::span<const uint8_t> bytes) {
  WksScan scan;
  WksRecordCursor cursor(bytes);
  WksRecord rec;
  if (cursor.Next(rec) != WksRecordCursor::Status::kRecord || !IsBof(rec)) return scan;
  scan.works_layout = rec.opcode == wks::kWorksBof;
  for (;;) {
    WksRecordCursor::Status s = cursor.Next(rec);
    if (s != WksRecordCursor::Status::kRecord) {
      scan.status = WksScanStatus::kDamaged;
      return scan;
    }
    if (rec.opcode == wks::kEof && rec.data.empty()) break;
    if (rec.opcode == wks::kFormula) ++scan.formula_records;
  }
  scan.status = WksScanStatus::kOk;
  scan.standard_end = cursor.position();
  return scan;
}

WksLoadReport LoadWorksheet(std::span<const uint8_t> bytes, const WksScan& scan,
                            const WksLoadInput& input) {
  Loader loader(bytes, scan, input);
  return loader.Run();
}

}  // namespace planix
