// The import menu and the dBASE export through the command routines, over a
// scratch directory: placement at the cell pointer, formats and widths from
// the fields, the sheet's edge, the entry rules for values, the directory
// listing, and a range exported then imported again giving the same cells.
#include "commands/import_commands.h"

#include <gtest/gtest.h>

#include <fstream>

#include "../files/files_fixture.h"
#include "command_fixture.h"
#include "commands/file_commands.h"
#include "files/dbf_reader.h"
#include "store/date_serial.h"
#include "store/display_format.h"

namespace planix {
namespace {

CellRef Cell(std::string_view address) {
  return FileSheet::At(address);
}

struct ImportTest : CommandFixture {
  ScratchDir scratch;
  DosFiles dos{DosFiles::DriveMap{{'D', scratch.path()}}, scratch.path()};
  WorksheetFiles files{store, engine, errors, dos};

  ImportTest() { context.files = &files; }

  void HostFile(std::string_view name, std::string_view bytes) {
    std::ofstream out(scratch.Host(name), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::vector<uint8_t> HostBytes(std::string_view name) { return ReadHostFile(scratch.Host(name)); }
  // "-" no cell, a number in General form, a label with its prefix.
  std::string At(std::string_view address) {
    const BlockHandle r = store.FindCell(Cell(address));
    if (r == 0 || store.KindOfRecord(r) == CellKind::kBlank) return "-";
    if (store.KindOfRecord(r) == CellKind::kLabel) return std::string(store.LabelText(r));
    if (store.KindOfRecord(r) == CellKind::kStringFormula) return "=" + store.TextOf(r);
    return GeneralText(store.ValueOf(r));
  }
  int Format(std::string_view address) { return FormatOf(Cell(address)) & 0x7F; }
  void ImportText(std::string_view choice_of_mode, std::string_view name) {
    dialogue.choices.push_back(choice_of_mode == "values" ? 1 : 2);
    dialogue.texts.emplace_back(std::string(name));
    ImportMenuCommand(context);
  }
};

TEST_F(ImportTest, DbfImportPlacesFieldsAtThePointer) {
  WriteHostFile(
      scratch.Host("PEOPLE.DBF"),
      ReadHostFile(std::string(PLANIX_SOURCE_DIR) + "/tests/files/third_party/dbfread_people.dbf"));
  window.cursor = Cell("B3");
  dialogue.choices = {3};
  dialogue.texts.emplace_back("people");
  ImportMenuCommand(context);
  EXPECT_EQ(dialogue.masks, (std::vector<std::string>{"*.DBF"}));
  EXPECT_TRUE(dialogue.errors.empty());
  EXPECT_EQ(At("B3"), "'NAME");
  EXPECT_EQ(At("C3"), "'BIRTHDATE");
  EXPECT_EQ(store.column_widths().Width(1), 16);
  EXPECT_EQ(store.column_widths().Width(2), 8);
  EXPECT_EQ(At("B4"), "'Alice");
  EXPECT_EQ(Format("B4"), format_byte::kText);
  EXPECT_EQ(At("C4"), GeneralText(DateSerial(1987, 3, 1)));
  EXPECT_EQ(Format("C4"), format_byte::kMonthDayYear);
  EXPECT_EQ(Format("C3"), format_byte::kMonthDayYear);
  EXPECT_EQ(At("B5"), "'Bob");
  // The third record is deleted: its row stays empty.
  EXPECT_EQ(At("B6"), "-");
  EXPECT_EQ(At("C6"), "-");
  EXPECT_EQ(At("A4"), "-");
}

TEST_F(ImportTest, DbfImportRefusesForeignFilesAndStopsAtTheLastRow) {
  WriteHostFile(scratch.Host("D7.DBF"),
                ReadHostFile(std::string(PLANIX_SOURCE_DIR) +
                             "/tests/files/third_party/sheetjs_dbf_d11.dbf"));
  dialogue.choices = {3};
  dialogue.texts.emplace_back("d7");
  ImportMenuCommand(context);
  EXPECT_EQ(dialogue.errors, (std::vector<std::string>{"dBASE 7 Files Are Not Supported"}));
  EXPECT_EQ(At("A1"), "-");

  dialogue.errors.clear();
  WriteHostFile(scratch.Host("P.DBF"), ReadHostFile(std::string(PLANIX_SOURCE_DIR) +
                                                    "/tests/files/third_party/dbfread_people.dbf"));
  window.cursor = Cell("IV8191");
  dialogue.choices = {3};
  dialogue.texts.emplace_back("p");
  ImportMenuCommand(context);
  EXPECT_EQ(dialogue.errors, (std::vector<std::string>{std::string(import_message::kSheetEdge)}));
  EXPECT_EQ(At("IV8191"), "'NAME");  // the second field is past IV: left out
  EXPECT_EQ(At("IV8192"), "'Alice");
}

TEST_F(ImportTest, DbfExportThenImportGivesTheSameCells) {
  Label(Cell("A1"), "'Name");
  Label(Cell("B1"), "'Amount", 0x02);
  Label(Cell("C1"), "'Day", 0x79);
  Label(Cell("A2"), "'apple");
  Number(Cell("B2"), 12.5);
  Number(Cell("C2"), DateSerial(1990, 12, 31));
  Label(Cell("A3"), "'pear");
  Number(Cell("B3"), -3);
  Number(Cell("C3"), DateSerial(2026, 1, 2));
  Label(Cell("A4"), "'+A1");  // a label that looks like a formula stays a label

  // XPORT "DbIII", a new file.
  dialogue.choices = {2};
  dialogue.texts.emplace_back("out");
  dialogue.ranges.emplace_back(RangeRef::Of(Cell("A1"), Cell("C4")));
  ExportMenuCommand(context);
  EXPECT_EQ(dialogue.masks.back(), "*.DBF");
  const std::vector<uint8_t> first = HostBytes("OUT.DBF");
  ASSERT_TRUE(ScanDbf(first).ok());

  // Again over it, Backup: the old bytes are kept as OUT.DBB.
  Number(Cell("B3"), -4);
  dialogue.choices = {2, 3};
  dialogue.texts.emplace_back("out");
  dialogue.ranges.emplace_back(RangeRef::Of(Cell("A1"), Cell("C4")));
  ExportMenuCommand(context);
  EXPECT_EQ(HostBytes("OUT.DBB"), first);
  EXPECT_NE(HostBytes("OUT.DBF"), first);
  // Cancel leaves the file as it is.
  const std::vector<uint8_t> second = HostBytes("OUT.DBF");
  dialogue.choices = {2, 1};
  dialogue.texts.emplace_back("out");
  ExportMenuCommand(context);
  EXPECT_EQ(HostBytes("OUT.DBF"), second);
  EXPECT_TRUE(dialogue.errors.empty());

  window.cursor = Cell("E1");
  dialogue.choices = {3};
  dialogue.texts.emplace_back("out");
  ImportMenuCommand(context);
  EXPECT_TRUE(dialogue.errors.empty());
  EXPECT_EQ(At("E1"), "'NAME");  // field names are upper-cased
  EXPECT_EQ(At("F1"), "'AMOUNT");
  for (const char* row : {"2", "3", "4"}) {
    EXPECT_EQ(At(std::string("E") + row), At(std::string("A") + row)) << row;
    EXPECT_EQ(At(std::string("F") + row), At(std::string("B") + row)) << row;
    EXPECT_EQ(At(std::string("G") + row), At(std::string("C") + row)) << row;
  }
  EXPECT_EQ(Format("F2"), 0x02);
  EXPECT_EQ(Format("G2"), format_byte::kMonthDayYear);
}

TEST_F(ImportTest, ValuesImportSplitsLinesByTheEntryRules) {
  static constexpr char kData[] =
      "12 \"abc\" 3.5\r\n"
      "1,,2\n"
      "10-3\r"
      "\"Smith, J\";-1.5E-3;+2e-2 x\0y\n"
      "\x1A"
      "after the end mark\n";
  HostFile("DATA.PRN", std::string_view(kData, sizeof kData - 1));
  window.cursor = Cell("B2");
  ImportText("values", "data");
  EXPECT_EQ(dialogue.masks, (std::vector<std::string>{"*.P??"}));
  const std::vector<std::pair<std::string, std::string>> cells = {
      {"B2", "12"},   {"C2", "'abc"}, {"D2", "3.5"}, {"B3", "1"},         {"C3", "'"},
      {"D3", "2"},    {"B4", "10"},   {"C4", "-3"},  {"B5", "'Smith, J"}, {"C5", "-0.0015"},
      {"D5", "0.02"}, {"E5", "'xy"},  {"B6", "-"},   {"A2", "-"}};
  for (const auto& [cell, value] : cells) EXPECT_EQ(At(cell), value) << cell;
  // The current file name is not changed by an import.
  EXPECT_EQ(files.current_name(), "");
}

TEST_F(ImportTest, TextImportStopsAtTheLastRowAndCutsLongLines) {
  std::string text;
  for (int i = 1; i <= 9000; ++i) text += "line " + std::to_string(i) + "\n";
  HostFile("MANY.PRN", text);
  ImportText("text", "many");
  EXPECT_EQ(At("A1"), "'line 1");
  EXPECT_EQ(At("A8192"), "'line 8192");
  EXPECT_EQ(At("B1"), "-");  // no wrap into the next column
  EXPECT_EQ(dialogue.errors, (std::vector<std::string>{std::string(import_message::kSheetEdge)}));

  // A line of a megabyte: a label of 240 bytes, and the next line follows.
  std::string one(1 << 20, 'x');
  HostFile("LONG.PRN", one + "\nnext\n");
  window.cursor = Cell("C1");
  ImportText("text", "long");
  EXPECT_EQ(At("C1").size(), 240u);
  EXPECT_EQ(At("C2"), "'next");

  // The same in values mode: 240 bytes give 120 fields.
  std::string numbers;
  for (int i = 0; i < 500000; ++i) numbers += "7 ";
  HostFile("WIDE.PRN", numbers + "\n8\n");
  window.cursor = Cell("A10");
  ImportText("values", "wide");
  EXPECT_EQ(At("A10"), "7");
  EXPECT_EQ(At("DP10"), "7");
  EXPECT_EQ(At("DQ10"), "-");
  EXPECT_EQ(At("A11"), "8");
  // Fields past IV are dropped.
  HostFile("EDGE.PRN", "1 2 3\n4\n");
  window.cursor = Cell("IU20");
  ImportText("values", "edge");
  EXPECT_EQ(At("IU20"), "1");
  EXPECT_EQ(At("IV20"), "2");
  EXPECT_EQ(At("IU21"), "4");
}

TEST_F(ImportTest, MissingFileAndEscape) {
  ImportText("text", "nothere");
  EXPECT_EQ(dialogue.errors, (std::vector<std::string>{"File Not Found"}));
  // ESC at the file prompt asks the menu again; ESC there leaves.
  dialogue.choices = {1};
  dialogue.texts.emplace_back(std::nullopt);
  ImportMenuCommand(context);
  EXPECT_EQ(std::count(dialogue.asked.begin(), dialogue.asked.end(), "Values Text DbIII List "), 3);
}

TEST_F(ImportTest, ListPutsTheDirectoryIntoRows) {
  HostFile("B.TXT", "12345");
  HostFile("A.TXT", "");
  HostFile("C.DAT", "x");
  window.cursor = Cell("B2");
  dialogue.choices = {4};
  dialogue.texts.emplace_back("*.txt");
  ImportMenuCommand(context);
  EXPECT_EQ(dialogue.offered_texts.front(), "*.*");
  EXPECT_EQ(At("B2"), "'A.TXT");
  EXPECT_EQ(At("D2"), "0");
  EXPECT_EQ(At("B3"), "'B.TXT");
  EXPECT_EQ(At("C3"), "0");  // the attribute byte
  EXPECT_EQ(At("D3"), "5");
  EXPECT_EQ(At("E3").size(), 9u);  // 'MM/DD/YY
  EXPECT_EQ(At("F3").size(), 9u);  // 'HH:MM:SS
  EXPECT_EQ(At("B4"), "-");
  // The mask is offered again next time.
  dialogue.choices = {4};
  dialogue.texts.emplace_back(std::nullopt);
  ImportMenuCommand(context);
  EXPECT_EQ(dialogue.offered_texts.back(), "*.txt");
}

}  // namespace
}  // namespace planix
