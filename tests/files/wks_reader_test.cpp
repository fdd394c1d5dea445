// Reading worksheet files written by other programs, and damaged ones.
#include <algorithm>

#include "files/file_numbers.h"
#include "files_fixture.h"
#include "store/display_format.h"
#include "store/international.h"

namespace planix {
namespace {

std::string ThirdPartyHost(std::string_view name) {
  return std::string(PLANIX_SOURCE_DIR) + "/tests/files/third_party/" + std::string(name);
}
// The same file as a DOS path: the host root is drive C:.
std::string ThirdParty(std::string_view name) {
  return "C:" + ThirdPartyHost(name);
}

// CSV as the fixtures have it: quoted fields may hold line breaks, records
// end in CR LF, a UTF-8 byte-order mark may lead.
std::vector<std::vector<std::string>> ReadCsv(const std::string& path) {
  std::vector<uint8_t> raw = ReadHostFile(path);
  std::string text(raw.begin(), raw.end());
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  std::vector<std::vector<std::string>> rows(1);
  std::string field;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      rows.back().push_back(field);
      field.clear();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      rows.back().push_back(field);
      field.clear();
      rows.emplace_back();
      ++i;
    } else {
      field += c;
    }
  }
  rows.back().push_back(field);
  return rows;
}

// What a user sees of a cell's value: a label's text without its prefix, a
// string result, a number in General form or, for a date format, as the
// date; "" for blanks and empty positions.
std::string Shown(FileSheet& s, CellRef cell) {
  BlockHandle rec = s.store.FindCell(cell);
  if (rec == 0) return "";
  CellReading c = s.engine.sheet().Read(s.store.FindNode(cell));
  if (c.error) return "ERR";
  switch (c.kind) {
    case CellKind::kBlank:
      return "";
    case CellKind::kLabel:
    case CellKind::kStringFormula:
      return std::string(c.text);
    default:
      break;
  }
  uint8_t format = s.store.FormatOf(rec);
  InternationalSettings intl;
  if (DateFormOfFormat(format, intl)) {
    std::string t = FormatValueText(c.number, format, 9, intl);
    t.erase(std::remove(t.begin(), t.end(), ' '), t.end());
    return t;
  }
  return GeneralText(c.number);
}

std::string WithoutLineBreaks(std::string t) {
  t.erase(std::remove_if(t.begin(), t.end(), [](char c) { return c == '\r' || c == '\n'; }),
          t.end());
  return t;
}

TEST(ThirdPartyFiles, QuattroWksAndWk1LoadWithTheValuesOfTheirCsv) {
  auto csv = ReadCsv(ThirdPartyHost("sheetjs_artifacts_quattro_write_.csv"));
  ASSERT_EQ(csv.size(), 4u);
  for (const char* name :
       {"sheetjs_artifacts_quattro_write_L1.wks", "sheetjs_artifacts_quattro_write_L2.wk1"}) {
    SCOPED_TRACE(name);
    FileSheet s;
    ASSERT_EQ(s.files.Retrieve(ThirdParty(name)), FileOutcome::kDone) << s.errors.message();
    EXPECT_EQ(s.errors.message(), "");
    for (size_t r = 0; r < csv.size(); ++r) {
      for (size_t c = 0; c < 5; ++c) {
        std::string want = c < csv[r].size() ? csv[r][c] : "";
        CellRef cell{static_cast<int16_t>(c), static_cast<int16_t>(r)};
        EXPECT_EQ(Shown(s, cell), want) << CellAddressText(cell);
      }
    }
    // The truth values are formulas (@TRUE, @FALSE) and stay so.
    EXPECT_EQ(s.FormulaText("A2"), "@TRUE");
  }
}

TEST(ThirdPartyFiles, CrlfFilesOfThreeProgramsLoadWithTheValuesOfTheirCsv) {
  auto csv = ReadCsv(ThirdPartyHost("sheetjs_crlf_crlf.csv"));
  ASSERT_EQ(csv.size(), 3u);
  struct File {
    const char* name;
    bool b2_formula;  // B2 is the string formula "abc"&@CHR(13)&@CHR(10)&"def"
    bool has_a3;
  };
  for (File f :
       {File{"sheetjs_crlf_CRLFR9.WK1", true, false}, File{"sheetjs_crlf_crlfq9.wk1", true, true},
        File{"sheetjs_crlf_crlfq9.wks", false, true},
        File{"sheetjs_crlf_crlfw4_2.wks", false, false},
        File{"sheetjs_crlf_crlfw4_3.wks", false, false},
        File{"sheetjs_crlf_crlfw4_4.wks", false, false}}) {
    SCOPED_TRACE(f.name);
    FileSheet s;
    ASSERT_EQ(s.files.Retrieve(ThirdParty(f.name)), FileOutcome::kDone) << s.errors.message();
    EXPECT_EQ(s.errors.message(), "");
    // The writers kept the line break inside B1 each their own way; the
    // text around it is the same.
    for (size_t r = 0; r < csv.size(); ++r) {
      for (size_t c = 0; c < 2; ++c) {
        CellRef cell{static_cast<int16_t>(c), static_cast<int16_t>(r)};
        std::string got = Shown(s, cell);
        if (got.empty() && s.store.FindCell(cell) == 0) continue;  // the file has no such cell
        EXPECT_EQ(WithoutLineBreaks(got), WithoutLineBreaks(csv[r][c])) << CellAddressText(cell);
      }
    }
    EXPECT_EQ(Shown(s, FileSheet::At("A1")), "Normal");
    EXPECT_EQ(Shown(s, FileSheet::At("A2")), "Formula");
    EXPECT_EQ(Shown(s, FileSheet::At("A3")), f.has_a3 ? "Test" : "");
    if (f.b2_formula) {
      EXPECT_EQ(s.Value("B2"), "\"abc\r\ndef\"");
      EXPECT_EQ(s.FormulaText("B2"), "+\"abc\"&@CHR(13)&@CHR(10)&\"def\"");
    }
  }
}

TEST(ThirdPartyFiles, TheOfficeSuiteVariantsForeignRecordsChangeNothing) {
  FileSheet s;
  ASSERT_EQ(s.files.Retrieve(ThirdParty("sheetjs_crlf_crlfw4_2.wks")), FileOutcome::kDone);
  // Its records 5424h (which a reader taking opcodes modulo 256 would read
  // as global protection) and 5405h (synchronised scrolling) are skipped.
  EXPECT_FALSE(s.store.protection());
  EXPECT_EQ(s.files.windows().kept().records[0][62], 1);  // record 5: FFh
  EXPECT_EQ(s.store.default_label_prefix(), '\'');
  EXPECT_EQ(s.store.CheckStore(), "");
}

// --- Damaged and unusual files ----------------------------------------------------

class DamagedFiles : public testing::Test {
 protected:
  // A small valid file: 1 at A1, a label at B1, +A1*2 at C1.
  std::vector<uint8_t> Valid() {
    FileSheet w;
    w.Number("A1", 1);
    w.Enter("B1", "'lab");
    w.Enter("C1", "+A1*2");
    return w.files.SaveBytes();
  }
  // A file of the given records (after record 0, before record 1).
  static std::vector<uint8_t> Build(
      const std::vector<std::pair<uint16_t, std::vector<uint8_t>>>& recs, bool close = true) {
    std::vector<uint8_t> out;
    AppendRecord(out, wks::kBof, {0x04, 0x04});
    for (const auto& [op, data] : recs) AppendRecord(out, op, data);
    if (close) AppendRecord(out, wks::kEof, {});
    return out;
  }
  static std::vector<uint8_t> Join(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }
  // The sheet the loads are tried on.
  void FillCurrent() {
    s.Number("A1", 42);
    s.Enter("B2", "+A1+1");
    s.store.column_widths().SetWidth(3, 15);
    s.files.set_current_name("D:\\OLD.WKS");
  }
  FileSheet s;
};

TEST_F(DamagedFiles, FilesThatFailTheCheckLeaveTheCurrentSheetAsItWas) {
  FillCurrent();
  const std::string before = s.Describe();
  std::vector<uint8_t> valid = Valid();
  std::vector<uint8_t> longer = valid;
  longer[8] = 0xF0;  // record 6's length now runs past the end of the file
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::string_view message;
  };
  for (const Case& c : {
           Case{"empty file", {}, file_message::kNotWorksheet},
           Case{"first record is no record 0",
                {5, 0, 1, 0, 0xFF, 1, 0, 0, 0},
                file_message::kNotWorksheet},
           Case{"text file", {'h', 'e', 'l', 'l', 'o', '\n'}, file_message::kNotWorksheet},
           Case{"truncated in a record", std::vector<uint8_t>(valid.begin(), valid.begin() + 60),
                file_message::kDamaged},
           Case{"record longer than the file", longer, file_message::kDamaged},
           Case{"no end record",
                Build({{wks::kInteger, Join(CellHeader(0xFF, 0, 0), {1, 0})}}, false),
                file_message::kDamaged},
       }) {
    SCOPED_TRACE(c.what);
    s.errors.Clear();
    EXPECT_EQ(s.files.LoadBytes(c.bytes), FileOutcome::kFailed);
    EXPECT_EQ(s.errors.message(), c.message);
    EXPECT_EQ(s.Describe(), before);
    EXPECT_EQ(s.store.column_widths().RawWidth(3), 15);
    EXPECT_EQ(s.files.current_name(), "D:\\OLD.WKS");
  }
}

TEST_F(DamagedFiles, DamagedEntriesAreSkippedAndReported) {
  std::vector<uint8_t> label300 = CellHeader(0xFF, 0, 2);
  label300.push_back('\'');
  label300.insert(label300.end(), 299, 'm');
  label300.push_back(0);
  std::vector<uint8_t> long_integer = Join(CellHeader(0xFF, 1, 2), {9, 0, 0xEE, 0xEE, 0xEE});
  std::vector<uint8_t> overrun = Join(CellHeader(0xFF, 2, 2), std::vector<uint8_t>(8, 0));
  overrun.insert(overrun.end(), {40, 0, 1, 0xFF, 0xFF, 0xFF});  // size 40, 4 bytes, no end
  std::vector<uint8_t> bad_code = Join(CellHeader(0xFF, 3, 2), std::vector<uint8_t>(8, 0));
  bad_code.insert(bad_code.end(), {4, 0, 1, 0x00, 0x80, 3});  // a reference cut short by the end
  std::vector<uint8_t> huge_formula = Join(CellHeader(0xFF, 4, 2), std::vector<uint8_t>(250, 3));
  std::vector<uint8_t> bytes = Build({
      {wks::kInteger, Join(CellHeader(0xFF, 0, 0), {7, 0})},
      {wks::kInteger, Join(CellHeader(0xFF, 256, 0), {1, 0})},   // column 256
      {wks::kInteger, Join(CellHeader(0xFF, 0, 8192), {1, 0})},  // row 8193
      {wks::kNumber, CellHeader(0xFF, 1, 0)},                    // no number
      {wks::kLabel, label300},
      {wks::kInteger, long_integer},  // longer than it needs
      {wks::kFormula, overrun},
      {wks::kFormula, bad_code},
      {wks::kFormula, huge_formula},
      {wks::kString, Join(CellHeader(0xFF, 7, 7), {'x', 0})},  // no formula before it
      {0x5424, {0xFF}},                                        // another program's record
      {wks::kColumnWidth, {1, 0, 73}},                         // too wide: the default
      {wks::kColumnWidth, {2, 0, 72}},
      {wks::kColumnWidth, {0x2C, 1, 5}},  // column 300
  });
  s.errors.Clear();
  ASSERT_EQ(s.files.LoadBytes(bytes), FileOutcome::kDone);
  EXPECT_EQ(s.errors.message(), file_message::kDamagedEntries);
  EXPECT_EQ(s.files.last_load().damaged, 7);
  EXPECT_EQ(s.Value("A1"), "7");
  EXPECT_EQ(s.Value("B1"), "-");
  EXPECT_EQ(s.Value("A3"), LabelOf('m'));  // 240 characters
  EXPECT_EQ(s.Value("B3"), "9");
  EXPECT_EQ(s.Value("C3"), "-");    // no end at all: not loaded
  EXPECT_EQ(s.Value("D3"), "ERR");  // kept, as @ERR
  EXPECT_EQ(s.FormulaText("D3"), "@ERR");
  EXPECT_EQ(s.Value("E3"), "-");
  EXPECT_FALSE(s.store.protection());
  EXPECT_EQ(s.store.column_widths().RawWidth(1), ColumnWidths::kUseGlobal);
  EXPECT_EQ(s.store.column_widths().RawWidth(2), 72);
  EXPECT_EQ(s.store.CheckStore(), "");
}

TEST_F(DamagedFiles, EndingsWithoutAnExtensionPart) {
  std::vector<uint8_t> plain = Build({{wks::kInteger, Join(CellHeader(0xFF, 0, 0), {3, 0})}});
  std::vector<uint8_t> marked = Join(plain, {0x1A, 0x1A});
  std::vector<uint8_t> garbage_ext = Join(plain, {0x1A, 0x00, 9, 0, 70, 0, 1, 2});  // cut short
  for (const auto& bytes : {plain, marked, garbage_ext}) {
    s.errors.Clear();
    ASSERT_EQ(s.files.LoadBytes(bytes), FileOutcome::kDone);
    EXPECT_EQ(s.errors.message(), "");
    EXPECT_EQ(s.Value("A1"), "3");
    EXPECT_EQ(s.files.windows().kept().count, 1);
    EXPECT_EQ(s.files.windows().kept().records.size(), 1u);
  }
}

TEST_F(DamagedFiles, ALaterReleaseFileKeepsOnlyItsRecord22Labels) {
  std::vector<uint8_t> bytes;
  AppendRecord(bytes, wks::kBof, std::vector<uint8_t>(26, 0));
  AppendRecord(bytes, wks::kInteger, Join(CellHeader(0xFF, 0, 0), {3, 0}));
  AppendRecord(bytes, wks::kLaterLabel, {4, 0, 0, 2, '\'', 'h', 'i', 0});  // row 5, column C
  AppendRecord(bytes, wks::kEof, {});
  ASSERT_EQ(s.files.LoadBytes(bytes), FileOutcome::kDone);
  EXPECT_EQ(s.Value("A1"), "-");
  EXPECT_EQ(s.Value("C5"), "'hi");
}

TEST_F(DamagedFiles, ARetrieveThatRunsOutOfMemoryKeepsWhatItReadAndDropsTheName) {
  FileSheet big;
  for (int r = 0; r < 1000; ++r) big.Number(CellAddressText({0, static_cast<int16_t>(r)}), 1.5 + r);
  std::vector<uint8_t> bytes = big.files.SaveBytes();
  PoolOptions tight;
  tight.ems_pages = 0;        // no pool: records come from the heap
  tight.heap_budget = 40000;  // the file fits in it, its cells do not
  FileSheet small(tight);
  WriteHostFile(small.scratch.Host("BIG.WKS"), bytes);
  ASSERT_EQ(small.files.Retrieve("D:\\BIG.WKS"), FileOutcome::kDone);
  EXPECT_EQ(small.errors.message(), file_message::kOutOfMemory);
  EXPECT_TRUE(small.files.last_load().memory_stopped);
  EXPECT_EQ(small.files.current_name(), "");
  EXPECT_EQ(small.Value("A1"), "1.5");
  EXPECT_EQ(small.Value("A1000"), "-");
  EXPECT_EQ(small.store.CheckStore(), "");
}

}  // namespace
}  // namespace planix
