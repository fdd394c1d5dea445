// A fresh sheet with a formula engine and the worksheet-file subsystem over
// a scratch directory, and helpers to fill cells by address, describe the
// whole sheet and list the records of file bytes.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "files/wks_records.h"
#include "files/worksheet_files.h"
#include "formula/formula_engine.h"
#include "platform/dos_files.h"
#include "store/cell_store.h"
#include "store/error_state.h"
#include "store/memory_manager.h"
#include "store/number_text.h"

namespace planix {

// A scratch host directory, removed at the end.
class ScratchDir {
 public:
  ScratchDir() {
    char pattern[] = "/tmp/planix-files-XXXXXX";
    if (mkdtemp(pattern) != nullptr) path_ = std::filesystem::canonical(pattern).string();
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  std::string Host(std::string_view name) const { return path_ + "/" + std::string(name); }

 private:
  std::string path_;
};

inline std::vector<uint8_t> ReadHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}
inline void WriteHostFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

struct FileSheet {
  // The scratch directory is drive D: and the current directory.
  explicit FileSheet(PoolOptions options = {})
      : memory(errors, options),
        store(memory, errors),
        engine(store, errors),
        dos(DosFiles::DriveMap{{'D', scratch.path()}}, scratch.path()),
        files(store, engine, errors, dos) {}

  static CellRef At(std::string_view address) {
    ParsedAddress a = ParseCellAddress(address);
    EXPECT_EQ(a.status, AddressStatus::kOk) << address;
    return a.cell;
  }

  // Enters text as cell entry does: a formula when it starts like one, a
  // number when it is one, otherwise a label.
  void Enter(std::string_view address, std::string_view text, int format = CellStore::kKeepFormat) {
    errors.Clear();
    char c = text.empty() ? 0 : text[0];
    bool formula = c == '+' || c == '-' || c == '(' || c == '@' || c == '#' || c == '$' ||
                   c == '.' || (c >= '0' && c <= '9');
    if (formula) {
      StoreResult r = engine.EnterFormula(At(address), text, format);
      ASSERT_TRUE(r.ok()) << "entering " << text << " at " << address;
    } else {
      StoreResult r = store.StoreLabel(At(address), text, format);
      ASSERT_TRUE(r.ok());
      engine.AfterEntry(r.node);
    }
  }
  void Number(std::string_view address, double value, int format = CellStore::kKeepFormat) {
    ASSERT_TRUE(engine.StoreNumber(At(address), value, format).ok());
  }
  void Blank(std::string_view address, int format) {
    ASSERT_TRUE(store.StoreBlank(At(address), format).ok());
  }

  // One cell as a test reads it: "-" for no cell, "blank", "ERR", a number
  // in General form, a label with its prefix, a string result in quotes.
  std::string Value(std::string_view address) {
    BlockHandle rec = store.FindCell(At(address));
    if (rec == 0) return "-";
    CellReading c = engine.sheet().Read(store.FindNode(At(address)));
    if (c.error) return "ERR";
    switch (c.kind) {
      case CellKind::kBlank:
        return "blank";
      case CellKind::kLabel:
        return std::string(store.LabelText(rec));
      case CellKind::kStringFormula: {
        std::string quoted(1, '"');
        quoted.append(c.text);
        quoted += '"';
        return quoted;
      }
      default:
        return GeneralText(c.number);
    }
  }
  std::string FormulaText(std::string_view address) {
    BlockHandle rec = store.FindCell(At(address));
    if (rec == 0 || !IsFormulaKind(store.KindOfRecord(rec))) return "";
    return engine.Render(FormulaCode::FromBytes(store.FormulaCodeOf(rec)));
  }

  // Every cell that has a record, in row order: address, kind, format,
  // value, formula text. Two sheets that describe alike hold the same cells.
  // A protected blank of the default format that nothing refers to is left
  // out: it is the same as no cell at all.
  std::string Describe() {
    std::string out;
    CellRef e = store.used_extent();
    store.ForEachInRange(RangeRef{0, 0, e.column, e.row}, [&](CellRef cell, NodeHandle node) {
      BlockHandle rec = store.NodeRecord(node);
      if (rec == 0) return true;
      if (store.KindOfRecord(rec) == CellKind::kBlank && store.FormatOf(rec) == kDefaultFormat &&
          store.DependentsWord(rec) == 0) {
        return true;
      }
      std::string address = CellAddressText(cell);
      char head[48];
      snprintf(head, sizeof head, "%s k%d f%02X ", address.c_str(),
               static_cast<int>(store.KindOfRecord(rec)), store.FormatOf(rec));
      out += head;
      out += Value(address);
      std::string f = FormulaText(address);
      if (!f.empty()) out += " = " + f;
      out += "\n";
      return true;
    });
    return out;
  }

  ScratchDir scratch;
  ErrorState errors;
  MemoryManager memory;
  CellStore store;
  FormulaEngine engine;
  DosFiles dos;
  WorksheetFiles files;
};

// A label of the longest length a cell holds: the prefix and 239 characters.
inline std::string LabelOf(char c) {
  std::string label(1, '\'');
  label.append(239, c);
  return label;
}

struct ListedRecord {
  uint16_t opcode = 0;
  std::vector<uint8_t> data;
};

// The records of the standard part (up to and including the first record 1),
// or of the extension part.
inline std::vector<ListedRecord> ListRecords(const std::vector<uint8_t>& bytes,
                                             bool extension = false) {
  std::vector<ListedRecord> out;
  WksRecordCursor cursor(bytes);
  WksRecord r;
  while (cursor.Next(r) == WksRecordCursor::Status::kRecord) {
    if (!extension) out.push_back({r.opcode, {r.data.begin(), r.data.end()}});
    if (r.opcode == wks::kEof && r.data.empty()) break;
  }
  if (!extension) return out;
  WksRecordCursor ext(bytes, cursor.position() + 2);
  while (ext.Next(r) == WksRecordCursor::Status::kRecord) {
    if (r.opcode == wks::kEof) break;
    out.push_back({r.opcode, {r.data.begin(), r.data.end()}});
  }
  return out;
}

inline std::vector<uint16_t> Opcodes(const std::vector<ListedRecord>& records) {
  std::vector<uint16_t> out;
  for (const auto& r : records) out.push_back(r.opcode);
  return out;
}

// A record built by hand: opcode, length, data.
inline void AppendRecord(std::vector<uint8_t>& out, uint16_t opcode,
                         const std::vector<uint8_t>& data) {
  out.push_back(static_cast<uint8_t>(opcode));
  out.push_back(static_cast<uint8_t>(opcode >> 8));
  out.push_back(static_cast<uint8_t>(data.size()));
  out.push_back(static_cast<uint8_t>(data.size() >> 8));
  out.insert(out.end(), data.begin(), data.end());
}

// A cell header: format, column, row.
inline std::vector<uint8_t> CellHeader(uint8_t format, int column, int row) {
  return {format, static_cast<uint8_t>(column), static_cast<uint8_t>(column >> 8),
          static_cast<uint8_t>(row), static_cast<uint8_t>(row >> 8)};
}

}  // namespace planix
