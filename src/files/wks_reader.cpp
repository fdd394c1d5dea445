#include "files/wks_reader.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "files/file_numbers.h"
#include "files/formula_file_form.h"
#include "formula/formula_code.h"
#include "formula/formula_engine.h"
#include "formula/verifier.h"
#include "store/cell_store.h"

namespace planix {

namespace {

constexpr int kMemoryCheckEvery = 32;
constexpr int kLinkProgressEvery = 16;
constexpr size_t kReadBlock = 8192;        // progress on every block, as the read buffer refills
constexpr size_t kMaxFormulaRecord = 255;  // records this long or longer are not formulas of ours
constexpr size_t kMaxNameRecord = 40;
constexpr int kMaxLaterLabel = 240;
constexpr uint8_t kLinkBitsMask = 0x70;  // KindByte bits 4..6: file form, recalculation marks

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
    for (WksSettingsGroup* g : in_.settings.groups()) g->BeginLoad();
    store_.set_bulk_load(true);
    ReadStandardPart();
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
  bool Stored(const StoreResult& r) {
    if (r.ok()) {
      ++report_.cells;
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
        return Stored(store_.StoreBlank(h.cell, h.format));
      case wks::kInteger:
        if (body < 2) break;
        return Stored(
            store_.StoreNumber(h.cell, static_cast<int16_t>(p[0] | (p[1] << 8)), h.format));
      case wks::kNumber:
        if (body < 8) break;
        return Stored(store_.StoreNumber(h.cell, SheetNumberFromFile(ReadDouble(p)), h.format));
      case wks::kLabel:
        return Stored(StoreLabelText(h, d));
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
    FileFormulaCode read = ReadFileFormulaCode(d, h.size + 8, in_.engine.opcodes());
    if (read.status == FileCodeStatus::kNoEnd) {
      ++report_.damaged;
      return true;
    }
    FormulaCode& code = read.code;
    FormulaInit init;
    init.kind = CellKind::kNumberFormula;
    init.file_form = true;
    if (read.status == FileCodeStatus::kDamaged) {
      ++report_.damaged;
      code = FormulaCode::Err();
      init.error = true;
    } else if (IsFileErrorValue(value)) {
      init.error = true;
    } else {
      init.value = SheetNumberFromFile(ReadDouble(value));
    }
    StoreResult r = store_.StoreFormula(h.cell, code.bytes(), init, h.format);
    if (!r.ok()) return r.status != StoreStatus::kNoMemory;
    ++report_.cells;
    ++report_.formulas;
    formulas_.push_back(r.node);
    pending_formula_ = r.node;
    pending_cell_ = h.cell;
    return true;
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
    return Stored(store_.StoreLabel(cell, FieldText(d, 4, kMaxLabelLength)));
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

  void Link() {
    if (in_.status) in_.status("Linking");
    const OpcodeTable& table = in_.engine.opcodes();
    bool referencing = true;
    if (in_.status) in_.status(" Please Wait ... Referencing ");
    int linked = 0;
    for (NodeHandle node : formulas_) {
      BlockHandle rec = store_.NodeRecord(node);
      if (rec == 0) continue;
      KindByte kb = store_.KindByteOf(rec);
      if (!IsFormulaKind(KindOf(kb)) || (kb & kKindFileFormBit) == 0) continue;
      CellRef cell{static_cast<int16_t>(store_.NodeColumn(node)),
                   static_cast<int16_t>(store_.RecordRow(rec))};
      FormulaCode code = FormulaCode::FromBytes(store_.FormulaCodeOf(rec));
      if (!ReferencesToMemoryForm(code, cell, store_, table)) report_.unlinked = true;
      store_.WriteFormulaCode(rec, code.bytes());
      store_.SetKindByte(rec, store_.KindByteOf(rec) & static_cast<KindByte>(~kLinkBitsMask));
      if (referencing && !in_.engine.AddDependencies(node)) {
        referencing = false;
        report_.unlinked = true;
        if (in_.status) in_.status(" Memory Overflow! ... Scanning ");
      }
      if (in_.progress && linked % kLinkProgressEvery == 0) in_.progress(cell);
      ++linked;
    }
    if (in_.status) in_.status(" Finish");
  }

  std::span<const uint8_t> bytes_;
  const WksScan& scan_;
  const WksLoadInput& in_;
  CellStore& store_;
  MemoryManager& memory_;
  WksReadInfo info_;
  WksLoadReport report_;
  RangeRef area_;
  std::vector<NodeHandle> formulas_;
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
