/*
 * Combines cells from a worksheet file into the sheet already in the store, shifted to a target
 * cell and optionally limited to a range. Run walks the standard part and Apply hands each record
 * to a reader, which finds the target and stores, adds or subtracts. A formula is remembered in
 * pending_ so that a following string record can supply its text value. Formula references stay in
 * file form until Link converts them after the walk, and recalculation comes last. Running out of
 * memory ends the walk but not the linking or recalculation.
 */
#include "files/wks_merge.h"

#include <algorithm>
#include <array>
#include <vector>

#include "files/file_code_scan.h"
#include "files/file_numbers.h"
#include "files/formula_file_form.h"
#include "files/wks_records.h"
#include "formula/formula_code.h"
#include "formula/formula_engine.h"
#include "store/cell_store.h"
#include "store/memory_manager.h"

namespace planix {

namespace {

constexpr int kMergeMemoryCheckEvery = 32;
constexpr size_t kMergeMaxFormulaRecord = 255;
constexpr size_t kMergeMaxNameRecord = 40;
constexpr size_t kMergeNameField = 16;
constexpr uint8_t kMergeLinkBits = 0x70;

class Merger {
 public:
  Merger(std::span<const uint8_t> bytes, const WksScan& scan, const MergeInput& in,
         const MergeOptions& options)
      : bytes_(bytes), scan_(scan), in_(in), options_(options), store_(in.store) {
    // A given range fixes window and offset at once. With a name, the window stays invalid until
    // ReadName meets that name, and Target turns away the cells before it. With neither, the
    // window is the whole sheet and the offset is the target cell itself.
    if (options.window) {
      window_ = options.window->Normalized();
      SetOffsetFromWindow();
    } else if (!options.name) {
      window_ = RangeRef::Of(CellRef{0, 0},
                             CellRef{static_cast<int16_t>(kColumnCount - 1),
                                     static_cast<int16_t>(kRowCount - 1)});
      offset_column_ = options.at.column;
      offset_row_ = options.at.row;
    }
  }

  MergeReport Run() {
    // The cursor stops at the end of the standard part, because extension records reuse the same
    // opcode numbers with other meanings.
    WksRecordCursor cursor(bytes_.first(scan_.standard_end));
    WksRecord rec;
    int records = 0;
    while (cursor.Next(rec) == WksRecordCursor::Status::kRecord) {
      ++records;
      // Opcodes are wider than a byte here; without this test the cast below would turn 0x101 into
      // 1.
      if (rec.opcode > 0xFF) continue;
      if (rec.opcode == wks::kEof && rec.data.empty()) break;
      // False from Apply is treated as memory having run out; damaged records are counted and
      // return true, so they do not stop the merge.
      if (!Apply(static_cast<uint8_t>(rec.opcode), rec.data)) {
        report_.memory_stopped = true;
        break;
      }
      if (records % kMergeMemoryCheckEvery == 0 && MemoryLow()) {
        report_.memory_stopped = true;
        break;
      }
    }
    // This also runs after a memory stop, since the formulas stored so far still hold their
    // references in file form.
    Link();
    in_.engine.Recalculate();
    return report_;
  }

 private:
  void SetOffsetFromWindow() {
    // The offset is added to file coordinates: a window starting at column 3 merged at column 10
    // gives 7, so file column 5 lands in column 12.
    offset_column_ = options_.at.column - window_.first_column;
    offset_row_ = options_.at.row - window_.first_row;
  }

  bool MemoryLow() const {
    MemoryManager& memory = store_.memory();
    // Either sign is enough: an out-of-memory error already recorded, or a pool below its reserve.
    // A store without a pool is judged by the error alone.
    if (store_.errors().out_of_memory()) return true;
    return memory.has_pool() && memory.PoolFree() < MemoryManager::kPoolReserve;
  }

  bool Apply(uint8_t op, std::span<const uint8_t> d) {
    switch (op) {
      case wks::kBof:
        if (d.size() == wks::kLaterReleaseBofLength) later_release_ = true;
        return true;
      case wks::kBlank:
      case wks::kInteger:
      case wks::kNumber:
      case wks::kLabel:
      case wks::kFormula:
        // Any new cell record ends the wait for a string, so text cannot attach to a formula
        // further back.
        pending_ = Pending{};
        // In this layout only the later label records supply cells.
        if (later_release_) return true;
        return ReadCell(op, d);
      case wks::kString:
        return ReadString(d);
      case wks::kLaterLabel:
        return later_release_ ? ReadLaterLabel(d) : true;
      case wks::kName:
      case wks::kLaterName:
        ReadName(d);
        return true;
      default:
        return true;  // settings records are the retrieved sheet's business only
    }
  }

  // The target of a file cell, or nothing when it is outside the window or
  // past the sheet's edge.
  std::optional<CellRef> Target(int column, int row) {
    if (!window_.IsValid()) return std::nullopt;
    CellRef source{static_cast<int16_t>(column), static_cast<int16_t>(row)};
    if (!window_.Contains(source)) return std::nullopt;
    const int c = column + offset_column_;
    const int r = row + offset_row_;
    if (c < 0 || r < 0 || c >= kColumnCount || r >= kRowCount) {
      // Only cells inside the window that the shift pushes off the sheet are counted; cells
      // outside the window are dropped silently.
      ++report_.outside;
      return std::nullopt;
    }
    CellRef target{static_cast<int16_t>(c), static_cast<int16_t>(r)};
    // The merged range starts at the target cell and grows right and down. It grows before
    // anything is stored, so skipped blanks and damaged cells extend it too.
    if (!report_.merged.IsValid()) report_.merged = RangeRef::Of(options_.at);
    report_.merged.last_column = std::max(report_.merged.last_column, target.column);
    report_.merged.last_row = std::max(report_.merged.last_row, target.row);
    return target;
  }

  struct Header {
    bool ok = false;
    FormatByte format = kDefaultFormat;
    int column = 0;
    int row = 0;
    size_t size = 0;
  };

  Header ReadHeader(std::span<const uint8_t> d) const {
    Header h;
    // This layout has no format byte, so the cell keeps the default format and the column comes
    // first.
    if (scan_.works_layout) {
      h.size = wks::kWorksCellHeaderBytes;
      if (d.size() < h.size) return h;
      h.column = FieldWord(d, 0);
      h.row = FieldWord(d, 2);
    } else {
      h.size = wks::kCellHeaderBytes;
      if (d.size() < h.size) return h;
      h.format = d[0];
      h.column = FieldWord(d, 1);
      h.row = FieldWord(d, 3);
    }
    h.ok = h.column < kColumnCount && h.row < kRowCount;
    return h;
  }

  // Turns a store result into the continue-or-stop answer used by the readers: only lack of memory
  // gives false, while other failures count as damaged and the merge goes on.
  bool Stored(const StoreResult& r) {
    if (r.ok()) {
      ++report_.cells;
      return true;
    }
    if (r.status == StoreStatus::kNoMemory) return false;
    ++report_.damaged;
    return true;
  }

  // The target's numeric value for Sum and Diff; nullopt for ERR.
  std::optional<double> CurrentValue(CellRef cell) {
    const NodeHandle node = store_.FindNode(cell);
    // An empty target counts as 0, so Sum leaves the incoming number itself.
    if (node == 0 || store_.FindCell(cell) == 0) return 0.0;
    const CellReading c = in_.engine.sheet().Read(node);
    switch (c.kind) {
      case CellKind::kNumberFormula:
      case CellKind::kRealNumber:
      case CellKind::kIntegerNumber:
        if (c.error) return std::nullopt;
        return c.number;
      // Labels and text formulas also count as 0.
      default:
        return 0.0;
    }
  }

  // ERR is stored as a formula whose code is the error function, with the error flag set.
  bool StoreErr(CellRef cell, FormatByte format) {
    FormulaInit init;
    init.error = true;
    const FormulaCode err = FormulaCode::Err();
    return Stored(store_.StoreFormula(cell, err.bytes(), init, format));
  }

  // A number, an integer or a formula taken as its value; nullopt is ERR.
  bool StoreValue(CellRef cell, std::optional<double> incoming, FormatByte format) {
    if (options_.combine != MergeCombine::kReplace) {
      const std::optional<double> current = CurrentValue(cell);
      // ERR on either side makes the result ERR.
      if (!incoming || !current) return StoreErr(cell, format);
      double v = *incoming;
      // With 10 in the cell and 4 arriving, Sum gives 14 and Diff gives 6. Zero is left alone so
      // that negating it cannot produce a negative zero.
      if (options_.combine == MergeCombine::kDiff && v != 0) v = -v;
      incoming = *current + v;
    }
    if (!incoming) return StoreErr(cell, format);
    return Stored(store_.StoreNumber(cell, *incoming, format));
  }

  bool ReadCell(uint8_t op, std::span<const uint8_t> d) {
    const Header h = ReadHeader(d);
    if (!h.ok) {
      ++report_.damaged;
      return true;
    }
    const std::optional<CellRef> target = Target(h.column, h.row);
    if (!target) return true;
    const size_t body = d.size() - h.size;
    const uint8_t* p = d.data() + h.size;
    switch (op) {
      case wks::kBlank:
        // Nothing is stored, so whatever the target held stays.
        if (in_.skip_blanks) return true;
        return Stored(store_.StoreBlank(*target, h.format));
      case wks::kInteger:
        // A body that is too short breaks out to the damaged count after the switch.
        if (body < 2) break;
        // The cast through int16_t restores the sign: bytes FE FF give -2, not 65534.
        return StoreValue(*target, static_cast<double>(static_cast<int16_t>(p[0] | (p[1] << 8))),
                          h.format);
      case wks::kNumber:
        if (body < 8) break;
        return StoreValue(*target, SheetNumberFromFile(ReadDouble(p)), h.format);
      case wks::kLabel:
        // Text cannot be added, so a label replaces the target under Sum and Diff too.
        return StoreLabelText(*target, FieldText(d, h.size, kMaxLabelLength), h.format);
      case wks::kFormula:
        return ReadFormula(h, *target, d);
      default:
        return true;
    }
    ++report_.damaged;
    return true;
  }

  bool StoreLabelText(CellRef cell, std::string_view text, FormatByte format) {
    if (!scan_.works_layout) return Stored(store_.StoreLabel(cell, text, format));
    // Label text in this layout carries no prefix character, so the sheet's default is put in
    // front.
    std::string with_prefix(1, static_cast<char>(store_.default_label_prefix()));
    with_prefix.append(text);
    return Stored(store_.StoreLabel(cell, with_prefix, format));
  }

  bool ReadFormula(const Header& h, CellRef target, std::span<const uint8_t> d) {
    // A record must hold at least the cell header, the eight-byte value and the two bytes after
    // it.
    const size_t fixed = h.size + 8 + 2;
    if (d.size() >= kMergeMaxFormulaRecord || d.size() < fixed) {
      ++report_.damaged;
      return true;
    }
    const uint8_t* value = d.data() + h.size;
    const bool error = IsFileErrorValue(value);
    const double number = error ? 0 : SheetNumberFromFile(ReadDouble(value));
    // Only here does a formula take part in Sum and Diff, as its last value; otherwise it replaces
    // the target. The pending node stays 0, because ReadString then needs just the target and
    // format.
    if (options_.values_only) {
      pending_ = Pending{true, 0, h.column, h.row, target, h.format};
      return StoreValue(target, error ? std::nullopt : std::optional<double>(number), h.format);
    }
    std::array<uint8_t, kMaxCodeBytes> counted;
    FileCodeScan scan;
    const FileCodeStatus status =
        ScanFileFormulaRecord(d, h.size + 8, target, in_.engine.opcodes(), counted, scan);
    // Code without an end is dropped and the target left alone, whereas code that is merely
    // damaged still fills the cell, as ERR.
    if (status == FileCodeStatus::kNoEnd) {
      ++report_.damaged;
      return true;
    }
    // The references stay in file form until the merge links them.
    const bool damaged = status == FileCodeStatus::kDamaged;
    // The first byte of counted is the code length, so one is added to include that byte in the
    // span.
    const FormulaCode code =
        damaged ? FormulaCode::Err()
                : FormulaCode::FromBytes(std::span<const uint8_t>(counted.data(), counted[0] + 1u));
    FormulaInit init;
    // The ERR code has no references to convert, so only intact code is marked and queued for
    // Link.
    init.file_form = !damaged;
    if (damaged) {
      ++report_.damaged;
      init.error = true;
    } else if (error) {
      init.error = true;
    } else {
      init.value = number;
    }
    StoreResult r = store_.StoreFormula(target, code.bytes(), init, h.format);
    if (!r.ok()) return r.status != StoreStatus::kNoMemory;
    ++report_.cells;
    if (init.file_form) formulas_.push_back(r.node);
    pending_ = Pending{true, r.node, h.column, h.row, target, h.format};
    return true;
  }

  bool ReadString(std::span<const uint8_t> d) {
    const Header h = ReadHeader(d);
    const Pending p = pending_;
    // Cleared before any check, so a string record uses up the pending formula even when it does
    // not match.
    pending_ = Pending{};
    // The positions compared are those in the file, before the shift.
    if (!h.ok || !p.on || h.column != p.column || h.row != p.row) return true;
    const std::string_view text = FieldText(d, h.size, kMaxStringLength);
    if (options_.values_only) {
      // A text formula's value arrives as a label.
      std::string label(1, static_cast<char>(store_.default_label_prefix()));
      // The prefix takes one character of the label, which leaves kMaxLabelLength - 1 for the
      // text.
      label.append(text.substr(0, kMaxLabelLength - 1));
      --report_.cells;  // the number stored for it is replaced
      return Stored(store_.StoreLabel(p.target, label, p.format));
    }
    BlockHandle rec = store_.NodeRecord(p.node);
    if (rec == 0 || !IsFormulaKind(store_.KindOfRecord(rec))) return true;
    const bool kept = store_.SetFormulaString(rec, text);
    // A text result means the formula is not in error, so that bit goes. The kind byte is read
    // after SetFormulaString, not before, so this write does not put back an older value.
    store_.SetKindByte(rec, store_.KindByteOf(rec) & static_cast<KindByte>(~kKindErrorBit));
    return kept;
  }

  bool ReadLaterLabel(std::span<const uint8_t> d) {
    if (d.size() < 4 || d.size() > kMaxLabelLength) {
      ++report_.damaged;
      return true;
    }
    const int row = FieldWord(d, 0);
    // The column is a single byte and cannot exceed the 256 columns, so only the row is checked.
    const int column = d[3];
    if (row >= kRowCount) {
      ++report_.damaged;
      return true;
    }
    const std::optional<CellRef> target = Target(column, row);
    if (!target) return true;
    return Stored(store_.StoreLabel(*target, FieldText(d, 4, kMaxLabelLength)));
  }

  void ReadName(std::span<const uint8_t> d) {
    if (d.size() >= kMergeMaxNameRecord || d.size() < wks::kNameRecordBytes) return;
    const bool all = !options_.name && !options_.window;
    if (IsSettingsName(d)) {
      // Settings stored as names apply only when the whole file is merged, not for a range.
      if (all) ApplySettingsName(d, in_.flags);
      return;
    }
    std::string name;
    for (size_t i = 0; i < kMergeNameField && d[i] != 0; ++i) {
      const char c = static_cast<char>(d[i]);
      // Names are compared in capitals, so the requested name must be given in capitals to match.
      name.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    }
    const RangeRef range = FieldRange(d, kMergeNameField).Normalized();
    const bool valid = range.first_column >= 0 && range.last_column < kColumnCount &&
                       range.first_row >= 0 && range.last_row < kRowCount;
    if (!valid) return;
    if (options_.name) {
      // The first match wins; a later duplicate must not move the window in the middle of the
      // merge.
      if (report_.name_found || name != *options_.name) return;
      report_.name_found = true;
      window_ = range;
      SetOffsetFromWindow();
      return;
    }
    if (!all || !in_.enter_name) return;
    // Merged at column 250, a name covering columns 0 to 9 would end at 259, past the last column
    // 255, and is dropped whole.
    const int c1 = range.first_column + offset_column_, c2 = range.last_column + offset_column_;
    const int r1 = range.first_row + offset_row_, r2 = range.last_row + offset_row_;
    if (c2 >= kColumnCount || r2 >= kRowCount) return;  // a shifted name past the edge is dropped
    in_.enter_name(name, RangeRef{static_cast<int16_t>(c1), static_cast<int16_t>(r1),
                                  static_cast<int16_t>(c2), static_cast<int16_t>(r2)});
  }

  void Link() {
    const OpcodeTable& table = in_.engine.opcodes();
    bool referencing = true;
    for (NodeHandle node : formulas_) {
      BlockHandle rec = store_.NodeRecord(node);
      if (rec == 0) continue;
      const KindByte kb = store_.KindByteOf(rec);
      // A later record may have replaced the formula since it was queued, so its kind and
      // file-form bit are checked again before the code is touched.
      if (!IsFormulaKind(KindOf(kb)) || (kb & kKindFileFormBit) == 0) continue;
      CellRef cell{static_cast<int16_t>(store_.NodeColumn(node)),
                   static_cast<int16_t>(store_.RecordRow(rec))};
      FormulaCode code = FormulaCode::FromBytes(store_.FormulaCodeOf(rec));
      if (!ReferencesToMemoryForm(code, cell, store_, table)) report_.unlinked = true;
      // The converted code is written before the link bits are cleared, so the kind byte never
      // describes code that is still in file form as linked.
      store_.WriteFormulaCode(rec, code.bytes());
      store_.SetKindByte(rec, store_.KindByteOf(rec) & static_cast<KindByte>(~kMergeLinkBits));
      // After the first failure no more dependencies are added, but the remaining formulas still
      // have their references converted.
      if (referencing && !in_.engine.AddDependencies(node)) {
        referencing = false;
        report_.unlinked = true;
      }
    }
  }

  // The last formula stored, waiting for its string. The column and row are file coordinates for
  // matching, while target is the shifted cell.
  struct Pending {
    bool on = false;
    NodeHandle node = 0;
    int column = 0;
    int row = 0;
    CellRef target;
    FormatByte format = kDefaultFormat;
  };

  std::span<const uint8_t> bytes_;
  // The merger holds references to the caller's objects, which must outlive Run.
  const WksScan& scan_;
  const MergeInput& in_;
  const MergeOptions& options_;
  CellStore& store_;
  RangeRef window_ = RangeRef::None();
  int offset_column_ = 0;
  int offset_row_ = 0;
  bool later_release_ = false;
  Pending pending_;
  std::vector<NodeHandle> formulas_;
  MergeReport report_;
};

}  // namespace

// The scan must describe these same bytes: it bounds the walk and decides how cell headers are
// read.
MergeReport MergeWorksheet(std::span<const uint8_t> bytes, const WksScan& scan,
                           const MergeInput& input, const MergeOptions& options) {
  Merger merger(bytes, scan, input, options);
  return merger.Run();
}

}  // namespace planix
