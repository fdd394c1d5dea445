#include "files/wks_writer.h"

#include <algorithm>

#include "files/file_numbers.h"
#include "files/formula_file_form.h"
#include "formula/formula_code.h"
#include "store/cell_store.h"

namespace planix {

namespace {

constexpr int kProgressEvery = 32;

class CellWriter {
 public:
  CellWriter(WksRecordWriter& out, const WksWriteInput& in, CellRef origin)
      : out_(out), in_(in), store_(in.store), origin_(origin) {}

  void Write(CellRef cell, NodeHandle node) {
    BlockHandle rec = store_.NodeRecord(node);
    if (rec == 0) return;
    const uint8_t* r = store_.RecordBytes(rec);
    const KindByte kind_byte = record::Kind(r);
    const FormatByte format = record::Format(r);
    switch (KindOf(kind_byte)) {
      case CellKind::kRealNumber: {
        Header(wks::kNumber, format, cell);
        uint8_t slot[8];
        WriteDouble(slot, FileNumberOf(UnpackReal6(r + record::kContents)));
        out_.DoubleBytes(slot);
        break;
      }
      case CellKind::kIntegerNumber:
        Header(wks::kInteger, format, cell);
        out_.Word(LoadU16(r + record::kContents));
        break;
      case CellKind::kLabel:
        Header(wks::kLabel, format, cell);
        out_.Text(store_.LabelText(rec));
        break;
      case CellKind::kBlank:
        if (!WritesBlank(format, record::Dependents(r) != 0)) return;
        Header(wks::kBlank, format, cell);
        break;
      case CellKind::kNumberFormula:
      case CellKind::kStringFormula:
        WriteFormula(cell, rec, kind_byte, format);
        break;
      default:
        return;  // no other kind is ever stored
    }
    out_.End();
    Progress(cell);
  }

 private:
  bool WritesBlank(FormatByte format, bool has_dependents) const {
    if (in_.skip_blanks) return false;
    if (format == kDefaultFormat) return has_dependents;
    if (format == kUnprotectedDefaultFormat) return !has_dependents;
    return true;
  }

  void Header(uint16_t opcode, FormatByte format, CellRef cell) {
    out_.Begin(opcode);
    out_.Byte(format);
    out_.Word(static_cast<uint16_t>(cell.column - origin_.column));
    out_.Word(static_cast<uint16_t>(cell.row - origin_.row));
  }

  // The formula record is put together here and handed over whole: a sheet
  // of formulas is mostly these.
  void WriteFormula(CellRef cell, BlockHandle rec, KindByte kind_byte, FormatByte format) {
    const bool is_string = KindOf(kind_byte) == CellKind::kStringFormula;
    const std::span<const uint8_t> stored = store_.FormulaCodeOf(rec);
    // Cell header, value, code size, code from its byte 2. The file form is
    // built in place as counted code at kCounted (n and 0 where the size
    // goes), no FormulaCode made per formula. Code still in file form (a
    // load that ran out of memory before linking) is written as it came;
    // code that cannot be written is @ERR's.
    constexpr size_t kValue = wks::kCellHeaderBytes;
    constexpr size_t kCounted = kValue + 8;
    uint8_t bytes[kCounted + kMaxCodeBytes];
    uint8_t* const code = bytes + kCounted;
    static const FormulaCode kErrCode = FormulaCode::Err();
    bool ok = false;
    if ((kind_byte & kKindFileFormBit) == 0) {
      ok = CodeToFileForm(stored, cell, store_, in_.table, code);
    } else {
      const FormulaCode as_stored = FormulaCode::FromBytes(stored);
      ok = as_stored.HasEnd();
      if (ok) std::copy_n(as_stored.data(), as_stored.end_index() + 1, code);
    }
    if (!ok) std::copy_n(kErrCode.data(), kErrCode.end_index() + 1, code);
    const int n = code[0];
    bytes[0] = format;
    WriteU16(bytes + 1, static_cast<uint16_t>(cell.column - origin_.column));
    WriteU16(bytes + 3, static_cast<uint16_t>(cell.row - origin_.row));
    if (is_string || (kind_byte & kKindErrorBit) != 0) {
      std::copy(kFileErrorValue.begin(), kFileErrorValue.end(), bytes + kValue);
    } else {
      WriteDouble(bytes + kValue,
                  FileNumberOf(UnpackReal6(store_.RecordBytes(rec) + record::kContents)));
    }
    WriteU16(code, static_cast<uint16_t>(n - 1));
    out_.Record(wks::kFormula, {bytes, kCounted + 2 + static_cast<size_t>(n - 1)});
    if (!is_string) return;
    Header(wks::kString, format, cell);
    out_.Text(store_.FormulaString(rec));
  }

  void Progress(CellRef cell) {
    if (in_.progress && written_ % kProgressEvery == 0) in_.progress(cell);
    ++written_;
  }

  WksRecordWriter& out_;
  const WksWriteInput& in_;
  CellStore& store_;
  CellRef origin_;
  uint64_t written_ = 0;
};

void WriteSettingsPart(WksRecordWriter& out, const WksWriteInput& in, WksPart part) {
  std::vector<uint8_t> order = in.settings.WriteOrder(part);
  if (part == WksPart::kStandard &&
      std::find(order.begin(), order.end(), wks::kName) == order.end()) {
    // The pseudo-name is written whether or not a name table is attached.
    auto at = std::find_if(order.begin(), order.end(), [](uint8_t op) {
      auto fixed = std::find(kStandardWriteOrder.begin(), kStandardWriteOrder.end(), op);
      auto name = std::find(kStandardWriteOrder.begin(), kStandardWriteOrder.end(), wks::kName);
      return fixed > name;
    });
    order.insert(at, wks::kName);
  }
  for (uint8_t op : order) {
    if (part == WksPart::kStandard && op == wks::kName) {
      out.Record(wks::kName, EncodeSettingsName(in.flags));
    }
    if (WksSettingsGroup* owner = in.settings.Owner(part, op)) owner->Write(part, op, out);
  }
}

}  // namespace

std::vector<uint8_t> WriteWorksheet(const WksWriteInput& in) {
  CellStore& store = in.store;
  RangeRef area;
  if (in.export_range) {
    area = in.export_range->Normalized();
  } else {
    CellRef extent = store.used_extent();
    area = RangeRef{0, 0, extent.column, extent.row};
  }
  std::vector<uint8_t> bytes;
  // Room for a formula record a cell (a short formula takes some 36 bytes),
  // so that a sheet of formulas is written without moving the bytes; pages
  // reserved and not written cost nothing.
  bytes.reserve(4096 + static_cast<size_t>(store.memory().nodes_in_use()) * 48);
  WksRecordWriter out(bytes);

  out.Begin(wks::kBof);
  out.Word(wks::kVersion);
  out.End();
  out.Begin(wks::kActiveArea);
  out.Range(RangeRef{0, 0, static_cast<int16_t>(area.last_column - area.first_column),
                     static_cast<int16_t>(area.last_row - area.first_row)});
  out.End();
  if (!in.export_range) WriteSettingsPart(out, in, WksPart::kStandard);

  CellWriter cells(out, in, area.First());
  store.ForEachInRange(area, [&](CellRef cell, NodeHandle node) {
    cells.Write(cell, node);
    return true;
  });

  out.Begin(wks::kEof);
  out.End();
  out.Byte(wks::kEndMark);
  out.Byte(0);
  WriteSettingsPart(out, in, WksPart::kExtension);
  out.Begin(wks::kEof);
  out.End();
  out.Byte(wks::kEndMark);
  out.Byte(wks::kEndMark);
  return bytes;
}

}  // namespace planix
