// dBASE files: third-party files read with the values python3-dbfread reads
// from them; damaged headers refused before a record is touched; a range
// written here read back by our reader and, when installed, by python3-dbfread,
// python3-dbf and LibreOffice.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "files/dbf_reader.h"
#include "files/dbf_writer.h"
#include "files/text_import.h"
#include "files_fixture.h"
#include "store/date_serial.h"
#include "store/display_format.h"

namespace planix {
namespace {

// A file that cannot be opened gives an empty vector here, so the trouble first shows in the scan
// of those bytes.
std::vector<uint8_t> Fixture(std::string_view name) {
  return ReadHostFile(std::string(PLANIX_SOURCE_DIR) + "/tests/files/third_party/" +
                      std::string(name));
}

std::string Plain(double number) {
  char text[32];
  std::snprintf(text, sizeof text, "%.12g", number);
  return text;
}

// "-" empty, "N:<general>" a number, "L:<text>" a label.
std::string Show(const DbfValue& v) {
  switch (v.kind) {
    case DbfValue::Kind::kEmpty:
      return "-";
    case DbfValue::Kind::kNumber:
      return "N:" + Plain(v.number);
    default:
      return "L:" + v.text;
  }
}

// Field names may repeat, so nth picks among equal names, counting from 0. The decrement runs only
// on a name match: with nth 1 the first Point_ID compares 1 and leaves 0, and the second is
// returned.
size_t FieldIndex(const DbfTable& t, std::string_view name, int nth = 0) {
  for (size_t i = 0; i < t.fields.size(); ++i) {
    if (t.fields[i].name == name && nth-- == 0) return i;
  }
  // The function returns a value, so it can only record the failure and carry on with field 0.
  ADD_FAILURE() << "no field " << name;
  return 0;
}

// Date fields are read as sheet date serials, that is, as numbers rather than labels.
std::string Serial(int y, int m, int d) {
  return "N:" + Plain(DateSerial(y, m, d));
}

// One third-party file with its expected shape and a sample of its values. Only the listed values
// are compared, but the deletion mark is checked on each record.
struct FixtureCase {
  const char* file;
  size_t fields;
  uint32_t records;
  int deleted;  // the record marked deleted, -1 for none
  // record, field name (the nth of that name), expected value
  std::vector<std::tuple<uint32_t, std::string, int, std::string>> values;
};

TEST(DbfReader, ThirdPartyFilesReadAsDbfreadReadsThem) {
  // Types without a sheet counterpart have fixed readings here: a logical is the label T or empty
  // when unset, a memo is its block number as a label, and a datetime is the serial of its day,
  // the same as DATE8 beside it.
  const std::vector<FixtureCase> cases = {
      {"dbfread_people.dbf",
       2,
       3,
       2,
       {{0, "NAME", 0, "L:Alice"},
        {0, "BIRTHDATE", 0, Serial(1987, 3, 1)},
        {1, "BIRTHDATE", 0, Serial(1980, 11, 12)}}},
      {"infused_dbase_03.dbf",
       31,
       14,
       -1,
       {{0, "Point_ID", 0, "L:0507121"},
        {0, "Point_ID", 1, "N:401"},
        {0, "Type", 0, "L:CMP"},
        {0, "Non_circul", 0, "-"},
        {0, "Date_Visit", 0, Serial(2005, 7, 12)},
        {0, "Time", 0, "L:10:56:30am"},
        {0, "Max_PDOP", 0, "N:5.2"},
        {0, "Std_Dev", 0, "N:0.897088"},
        {0, "Easting", 0, "N:2212577.192"},
        {13, "Point_ID", 1, "N:436"},
        {13, "GPS_Second", 0, "N:234535"}}},
      {"infused_dbase_83.dbf",
       15,
       67,
       -1,
       {{0, "ID", 0, "N:87"},
        {0, "CODE", 0, "L:1"},
        {0, "NAME", 0, "L:Assorted Petits Fours"},
        {0, "PRICE", 0, "N:0"},
        {0, "DESC", 0, "L:1"},  // the memo's block number
        {0, "WEIGHT", 0, "N:5.51"},
        {0, "TAXABLE", 0, "L:T"}}},
      {"sheetjs_artifacts_wps_write.dbf",
       4,
       3,
       -1,
       {{0, "N1", 0, "L:TRUE"},
        {0, "N3", 0, "-"},
        {0, "N4", 0, "L:sheetjs"},
        {1, "N3", 0, "L:41689"},
        {2, "N4", 0, "-"}}},
      {"sheetjs_dbf_vfp3.dbf",
       13,
       3,
       -1,
       {{0, "CHAR10", 0, "L:test1"},
        {0, "CURRENCY8", 0, "N:123.45"},
        {0, "NUMERIC6_3", 0, "N:12.345"},
        {0, "FLOAT8_1", 0, "N:1234.1"},
        {0, "DATE8", 0, Serial(1917, 2, 19)},
        {0, "DATETIME8", 0, Serial(1917, 2, 19)},
        {0, "DOUBLE8_2", 0, "N:1231.4"},
        {0, "INT4", 0, "N:123234"},
        {0, "BOOL1", 0, "L:T"},
        {0, "MEMO4", 0, "L:10"},
        {1, "DATE8", 0, "-"},
        {1, "DATETIME8", 0, "-"},
        {1, "BOOL1", 0, "-"}}},
  };
  for (const FixtureCase& c : cases) {
    SCOPED_TRACE(c.file);
    const std::vector<uint8_t> bytes = Fixture(c.file);
    const DbfTable t = ScanDbf(bytes);
    // A failed scan ends the test here, because the loops below index records and fields of the
    // table.
    ASSERT_TRUE(t.ok()) << t.Message();
    EXPECT_EQ(t.fields.size(), c.fields);
    EXPECT_EQ(t.record_count, c.records);
    EXPECT_FALSE(t.truncated);
    for (uint32_t r = 0; r < t.record_count; ++r) {
      // The value -1 matches no record, so files without a deleted record go through the same
      // comparison.
      EXPECT_EQ(DbfRecordDeleted(bytes, t, r), static_cast<int>(r) == c.deleted) << r;
    }
    for (const auto& [record, name, nth, expected] : c.values) {
      EXPECT_EQ(Show(DbfFieldValue(bytes, t, record, FieldIndex(t, name, nth))), expected)
          << name << " of record " << record;
    }
  }
}

// A column's format and width are derived from its field descriptor alone, without looking at the
// records.
TEST(DbfReader, FormatsAndWidthsComeFromTheFieldTypes) {
  const DbfTable t = ScanDbf(Fixture("infused_dbase_03.dbf"));
  ASSERT_TRUE(t.ok());
  const DbfField& text = t.fields[FieldIndex(t, "Comments")];
  const DbfField& date = t.fields[FieldIndex(t, "Date_Visit")];
  const DbfField& fixed = t.fields[FieldIndex(t, "GPS_Second")];
  const DbfField& wide = t.fields[FieldIndex(t, "Std_Dev")];
  EXPECT_EQ(DbfFieldFormat(text), format_byte::kText);
  EXPECT_EQ(DbfFieldWidth(text), 60);
  EXPECT_EQ(DbfFieldFormat(date), format_byte::kMonthDayYear);
  // The format byte of a number field equals its count of decimals, here 3 for GPS_Second and 6
  // for Std_Dev.
  EXPECT_EQ(DbfFieldFormat(fixed), 3);
  EXPECT_EQ(DbfFieldFormat(wide), 6);
  // Hand-made descriptors reach the caps that the fixture files do not: a length of 254 gives a
  // column width of 72, and 15 decimals give a format of 7.
  DbfField huge{"X", 'C', 254, 0, 1};
  EXPECT_EQ(DbfFieldWidth(huge), 72);
  DbfField many{"X", 'N', 19, 15, 1};
  EXPECT_EQ(DbfFieldFormat(many), 7);
}

TEST(DbfReader, ForeignAndDamagedFilesAreRefusedClearly) {
  EXPECT_EQ(ScanDbf(Fixture("sheetjs_dbf_d11.dbf")).Message(), "dBASE 7 Files Are Not Supported");
  // 146 descriptors: over the limit, refused before any is kept.
  const DbfTable many = ScanDbf(Fixture("infused_dbase_30.dbf"));
  EXPECT_EQ(many.status, DbfScanStatus::kTooManyFields);
  EXPECT_EQ(many.Message(), "Field count Exceeds 128");

  // The undamaged file must scan first; otherwise a refusal below would prove nothing about the
  // damage.
  const std::vector<uint8_t> good = Fixture("dbfread_people.dbf");
  ASSERT_TRUE(ScanDbf(good).ok());
  // Each case edits its own copy of the good file, so one damage cannot mask another.
  struct Damage {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> apply;
    DbfScanStatus status;
  };
  // The offsets belong to a file with two fields. Bytes 8 and 9 hold the header length, 10 and 11
  // the record length, and descriptors of 32 bytes start at 32, with the field length at offset 16
  // in each. The terminator is therefore at 32 + 2 * 32 = 96. Putting 0x0D at 32 ends the list
  // before its first descriptor, which counts as not being a dBASE file rather than as damage.
  const std::vector<Damage> damages = {
      {"short header", [](auto& b) { b.resize(20); }, DbfScanStatus::kUnreadable},
      {"unknown version", [](auto& b) { b[0] = 0x42; }, DbfScanStatus::kNotDbf},
      {"header past the end", [](auto& b) { b[8] = 0xFF, b[9] = 0xFF; }, DbfScanStatus::kDamaged},
      {"no terminator", [](auto& b) { b[96] = ' '; }, DbfScanStatus::kDamaged},
      {"field longer than the record", [](auto& b) { b[32 + 16] = 200; }, DbfScanStatus::kDamaged},
      {"record length 0", [](auto& b) { b[10] = 0, b[11] = 0; }, DbfScanStatus::kDamaged},
      {"no descriptors", [](auto& b) { b[32] = 0x0D; }, DbfScanStatus::kNotDbf},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    std::vector<uint8_t> bytes = good;
    d.apply(bytes);
    EXPECT_EQ(ScanDbf(bytes).status, d.status);
  }
  // A record count beyond the file: only the records that are there.
  std::vector<uint8_t> bytes = good;
  // The count is stored low byte first, so these bytes claim 0x7FFFFFFF records. The scan cuts
  // that to the 3 that fit in the file and reports it through truncated, with the status still
  // good.
  bytes[4] = 0xFF, bytes[5] = 0xFF, bytes[6] = 0xFF, bytes[7] = 0x7F;
  const DbfTable t = ScanDbf(bytes);
  ASSERT_TRUE(t.ok());
  EXPECT_EQ(t.record_count, 3u);
  EXPECT_TRUE(t.truncated);
  // Record 5 lies beyond the 3 records kept, and asking for it gives an empty value instead of a
  // read past the bytes.
  EXPECT_EQ(Show(DbfFieldValue(bytes, t, 5, 0)), "-");
}

TEST(DbfReader, NumberFieldsAreNumbersOnlyWhenWhollyNumbers) {
  // One N(8,2) field holding each text in turn.
  std::vector<uint8_t> bytes(32 + 32 + 2, 0);
  bytes[0] = 3;
  bytes[4] = 1;
  bytes[8] = 66;
  // A record is 9 bytes long: one byte for the deletion mark and 8 for the field.
  bytes[10] = 9;
  bytes[32] = 'X';
  bytes[32 + 11] = 'N';
  bytes[32 + 16] = 8;
  bytes[32 + 17] = 2;
  bytes[64] = 0x0D;
  // Blanks inside a number are dropped, so " 1 2 3  " is 123, and the 2 declared decimals do not
  // round -1E-5 away. Text that is not wholly a number becomes a label that keeps its leading
  // blanks and loses its trailing ones. That covers the decimal comma, inf, and 1E999, which is
  // too large for a double.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"   12.50", "N:12.5"},    {"   -1E-5", "N:-1e-05"},   {"  +3.   ", "N:3"},
      {" 1 2 3  ", "N:123"},     {"********", "L:********"}, {"  @SUM(A", "L:  @SUM(A"},
      {"  1,5   ", "L:  1,5"},   {"     inf", "L:     inf"}, {"        ", "-"},
      {"   1E999", "L:   1E999"}};
  for (const auto& [text, expected] : cases) {
    std::vector<uint8_t> file = bytes;
    // A blank in the first byte marks the record as not deleted.
    file.push_back(' ');
    file.insert(file.end(), text.begin(), text.end());
    const DbfTable t = ScanDbf(file);
    ASSERT_TRUE(t.ok());
    EXPECT_EQ(Show(DbfFieldValue(file, t, 0, 0)), expected) << text;
  }
}

// --- Writing ----------------------------------------------------------------

struct DbfSheet : FileSheet {
  // The date is fixed so that the date bytes in the header can be compared exactly. The first row
  // of the range supplies the headings and the rows below it become records.
  std::vector<uint8_t> Write(std::string_view first, std::string_view last) {
    const DbfWriteInput in{
        store, RangeRef::Of(At(first), At(last)), CalendarDate{2026, 12, 21}, {}};
    return WriteDbf(in);
  }
  // A small table: text, Fixed 2, a date column, a column of mixed values.
  void Table() {
    Enter("A1", "'Item name");
    // The Fixed 2 format is set on the heading cell; B2 and B3 are entered without one, and PRICE
    // still gets 2 decimals.
    Enter("B1", "'price", 0x02);
    Enter("C1", "'When", 0x79);
    Enter("D1", "'1st note");
    Enter("A2", "'apple");
    Number("B2", 12.5);
    Number("C2", DateSerial(1990, 12, 31), 0x79);
    Enter("D2", "'x;y \"q\"");
    Enter("A3", "'pear");
    // This value lies exactly halfway between two hundredths. It is expected back as -1234567.13,
    // so the writer rounds away from zero, where rounding half to even would give .12.
    Number("B3", -1234567.125);
    // This date has no date format of its own, yet it is written as a date because the column as a
    // whole is a date field.
    Number("C3", DateSerial(2026, 1, 2));
    // A number in a character field is written as its text, 0.1.
    Number("D3", 0.1);
    // Row 4 holds what does not fit its field: a label under PRICE, no cell at all under When, and
    // an ERR in the last column.
    Enter("A4", "\"right");
    Enter("B4", "'text in N");
    Enter("D4", "+1/0");
    store.column_widths().SetWidth(0, 12);
    store.column_widths().SetWidth(1, 30);  // an N field is at most 19 long
  }
};

TEST(DbfWriter, HeadingsGiveTheFieldsAndValuesReadBack) {
  DbfSheet s;
  s.Table();
  const std::vector<uint8_t> bytes = s.Write("A1", "D4");
  EXPECT_EQ(bytes[0], 3);
  // The year is stored as its distance from 1900, so 2026 gives 126; month and day follow.
  EXPECT_EQ(bytes[1], 126);
  EXPECT_EQ(bytes[2], 12);
  EXPECT_EQ(bytes[3], 21);
  EXPECT_EQ(bytes[29], 0x01);  // code page 437
  // The header and four descriptors take 5 * 32 = 160 bytes, so the terminator is at 160 and this
  // is the zero byte after it.
  EXPECT_EQ(bytes[32 * 5 + 1], 0x00);
  // The byte 0x1A marks the end of the file after the last record.
  EXPECT_EQ(bytes.back(), 0x1A);

  const DbfTable t = ScanDbf(bytes);
  ASSERT_TRUE(t.ok());
  ASSERT_EQ(t.fields.size(), 4u);
  // Names are upper-cased, a blank becomes an underscore, and a name starting with a digit gets an
  // F in front. Lengths follow the column widths, 12 for the first and the default 9 for the last.
  // PRICE is cut from 30 to 19, and a date field is 8 long whatever its column.
  const std::vector<std::tuple<std::string, char, int, int>> fields = {{"ITEM_NAME", 'C', 12, 0},
                                                                       {"PRICE", 'N', 19, 2},
                                                                       {"WHEN", 'D', 8, 0},
                                                                       {"F1ST_NOTE", 'C', 9, 0}};
  for (size_t i = 0; i < fields.size(); ++i) {
    EXPECT_EQ(t.fields[i].name, std::get<0>(fields[i]));
    EXPECT_EQ(t.fields[i].type, std::get<1>(fields[i]));
    EXPECT_EQ(t.fields[i].length, std::get<2>(fields[i]));
    EXPECT_EQ(t.fields[i].decimals, std::get<3>(fields[i]));
  }
  EXPECT_EQ(t.record_count, 3u);
  // The apostrophe and quote prefixes of labels are not part of the text written, so "right comes
  // back as right.
  const std::vector<std::vector<std::string>> rows = {
      {"L:apple", "N:12.5", Serial(1990, 12, 31), "L:x;y \"q\""},
      {"L:pear", "N:-1234567.13", Serial(2026, 1, 2), "L:0.1"},
      {"L:right", "-", "-", "-"},  // a label in an N field and ERR write blanks
  };
  for (uint32_t r = 0; r < rows.size(); ++r) {
    for (size_t f = 0; f < 4; ++f) {
      EXPECT_EQ(Show(DbfFieldValue(bytes, t, r, f)), rows[r][f]) << r << "," << f;
    }
  }
}

TEST(DbfWriter, NamesAreCleanedCutAndMadeUnique) {
  DbfSheet s;
  // Outer blanks go before names are compared, and case does not count, so this heading and the
  // next clash and the second gets _2.
  s.Enter("A1", "'  Amount  ");
  s.Enter("B1", "'amount");
  // Names hold 10 characters. Both long headings cut to A_VERY_LON, and the second is shortened
  // further to 8 characters so that _2 still fits: A_VERY_L_2.
  s.Enter("C1", "'A very long heading");
  s.Enter("D1", "'A very long heading too");
  // The number in a generated name is the column's position in the range: E gives FIELD5, and F,
  // which has no cell at all, gives FIELD6.
  s.Number("E1", 5);  // no label: a numbered name
  s.Enter("G1", "'Tax %");
  const DbfTable t = ScanDbf(s.Write("A1", "G1"));
  ASSERT_TRUE(t.ok());
  std::vector<std::string> names;
  for (const DbfField& f : t.fields) names.push_back(f.name);
  EXPECT_EQ(names, (std::vector<std::string>{"AMOUNT", "AMOUNT_2", "A_VERY_LON", "A_VERY_L_2",
                                             "FIELD5", "FIELD6", "TAX__"}));
  // A range of one row has headings only, and still makes a readable file with no records.
  EXPECT_EQ(t.record_count, 0u);
}

TEST(DbfWriter, NarrowNumberFieldsKeepTheValue) {
  DbfSheet s;
  s.Enter("A1", "'N", 0x07);
  s.Number("A2", 123456.75);
  s.Number("A3", 1.5e20);
  s.store.column_widths().SetWidth(0, 7);
  const std::vector<uint8_t> bytes = s.Write("A1", "A3");
  const DbfTable t = ScanDbf(bytes);
  ASSERT_TRUE(t.ok());
  EXPECT_EQ(t.fields[0].length, 7);
  EXPECT_EQ(t.fields[0].decimals, 5);  // at most length - 2
  // With 5 decimals 123456.75 would need 12 characters. Even one decimal needs 8, so the decimals
  // give way and the rounded 123457 fits in 7. The larger value fits only with an exponent.
  EXPECT_EQ(Show(DbfFieldValue(bytes, t, 0, 0)), "N:123457");
  EXPECT_EQ(Show(DbfFieldValue(bytes, t, 1, 0)), "N:1.5e+20");
}

// --- Other programs read what we write ----------------------------------------

bool HavePython(const char* module) {
  // The import runs in a separate interpreter, and exit status 0 means the module is there. Its
  // error text is discarded because a missing module only leads to a skip.
  return std::system(
             (std::string("/usr/bin/python3 -c 'import ") + module + "' 2>/dev/null").c_str()) == 0;
}

// Only standard output is collected and the exit status is ignored. A command that fails therefore
// shows up as a mismatch with the expected text.
std::string RunCommand(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
  pclose(pipe);
  return out;
}

TEST(DbfWriter, PythonDbfReadersReadTheFileExactly) {
  DbfSheet s;
  s.Table();
  const std::string path = s.scratch.Host("OUT.DBF");
  // Row 4 is left out, so both readers should see exactly two records.
  WriteHostFile(path, s.Write("A1", "D3"));
  if (!HavePython("dbfread") || !HavePython("dbf")) {
    GTEST_SKIP() << "python3-dbfread or python3-dbf is not installed";
  }
  // The path goes inside single quotes in a script that the shell sees in double quotes. The
  // encoding given matches the code page byte in our header.
  const std::string dbfread = RunCommand(
      "/usr/bin/python3 -c \"import dbfread\nt = dbfread.DBF('" + path +
      "', encoding='cp437')\nprint([(f.name, f.type, f.length, f.decimal_count) for f in "
      "t.fields])\nfor r in t: print(list(r.values()))\"");
  EXPECT_EQ(dbfread,
            "[('ITEM_NAME', 'C', 12, 0), ('PRICE', 'N', 19, 2), ('WHEN', 'D', 8, 0), ('F1ST_NOTE', "
            "'C', 9, 0)]\n"
            "['apple', 12.5, datetime.date(1990, 12, 31), 'x;y \"q\"']\n"
            "['pear', -1234567.13, datetime.date(2026, 1, 2), '0.1']\n");
  // The second reader leaves the padding of character fields to the caller, hence the strip calls;
  // numbers and dates are printed as it returns them.
  const std::string dbf = RunCommand("/usr/bin/python3 -c \"import dbf\nt = dbf.Table('" + path +
                                     "')\nt.open()\nfor r in t: print(r.item_name.strip(), "
                                     "r.price, r.when, r.f1st_note.strip())\"");
  EXPECT_EQ(dbf, "apple 12.5 1990-12-31 x;y \"q\"\npear -1234567.13 2026-01-02 0.1\n");
}

// LibreOffice reads dBASE files through its database drivers; without them
// (or without soffice) even a third-party file fails, and the test skips.
TEST(DbfWriter, LibreOfficeOpensTheFile) {
  DbfSheet s;
  s.Table();
  WriteHostFile(s.scratch.Host("out.dbf"), s.Write("A1", "D3"));
  WriteHostFile(s.scratch.Host("people.dbf"), Fixture("dbfread_people.dbf"));
  // Converts one file in the scratch directory and returns the CSV text. If the conversion fails,
  // no CSV file appears and the result is an empty string, so the exit status is not needed.
  const auto convert = [&](const std::string& name) {
    // The output lands in the current directory, hence the cd, and HOME points to the scratch
    // directory so that the user's own office profile is not touched.
    std::system(("cd '" + s.scratch.path() + "' && HOME='" + s.scratch.path() +
                 "' soffice --headless --convert-to csv " + name + ".dbf >/dev/null 2>&1")
                    .c_str());
    const std::vector<uint8_t> csv = ReadHostFile(s.scratch.Host(name + ".csv"));
    return std::string(csv.begin(), csv.end());
  };
  // The third-party file goes first: once it converts, the driver is known to work, and a wrong
  // result for our own file is a real failure.
  if (convert("people").find("Alice") == std::string::npos) {
    GTEST_SKIP() << "soffice with the dBASE driver (libreoffice-base-drivers) is not installed";
  }
  // The converter puts type, length and decimals into each heading, so this also checks the
  // descriptors. Quotes inside a value are doubled, as CSV requires.
  EXPECT_EQ(convert("out"),
            "\"ITEM_NAME,C,12\",\"PRICE,N,19,2\",\"WHEN,D\",\"F1ST_NOTE,C,9\"\n"
            "apple,12.5,12/31/1990,\"x;y \"\"q\"\"\"\n"
            "pear,-1234567.13,01/02/2026,0.1\n");
}

}  // namespace
}  // namespace planix
