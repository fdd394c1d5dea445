// Merge over the current sheet, the link store behind @LINK with the fetch
// of linked files, and the file-menu services (erase, change directory)
// over the one current directory.
#include "files_fixture.h"

namespace planix {
namespace {

namespace fs = std::filesystem;

// The bytes of a sheet built by `fill` in a sheet of its own, with name
// records (name, range) after the first record, where the program writes
// them: before the cells.
template <class Fill>
std::vector<uint8_t> SourceFile(Fill fill, std::vector<std::pair<std::string, RangeRef>> names = {}) {
  // The source bytes come from saving a scratch sheet, whose records are then copied one by one so
  // that name records can be slipped in after the first. With no names the listed records go out
  // unchanged.
  FileSheet src;
  fill(src);
  std::vector<uint8_t> out;
  bool first = true;
  for (const ListedRecord& r : ListRecords(src.files.SaveBytes())) {
    AppendRecord(out, r.opcode, r.data);
    if (std::exchange(first, false)) {
      for (const auto& [name, range] : names) {
        // A name record is 16 bytes of zero-padded name and then four 16-bit numbers, low byte
        // first. The copy has no length check, so a name must fit in those 16 bytes. PART over
        // A1..A2 gives 0, 0, 0, 1 as first column, first row, last column, last row.
        std::vector<uint8_t> d(16, 0);
        std::copy(name.begin(), name.end(), d.begin());
        for (int16_t w : {range.first_column, range.first_row, range.last_column, range.last_row}) {
          d.push_back(static_cast<uint8_t>(w));
          d.push_back(static_cast<uint8_t>(w >> 8));
        }
        AppendRecord(out, wks::kName, d);
      }
    }
  }
  return out;
}

// The source the merge tests share: its A4 is worth 10, PART covers A1..A2 and FAR covers C3
// alone. The expected values below depend on these cells, so a change here must be followed there.
std::vector<uint8_t> NumbersFile() {
  return SourceFile(
      [](FileSheet& s) {
        s.Number("A1", 5);
        s.Number("A2", 2.5);
        s.Enter("A3", "'incoming");
        s.Enter("A4", "+A1*2");
        s.Enter("B1", "@ERR");
        s.Number("C3", 100);
      },
      {{"PART", RangeRef{0, 0, 0, 1}}, {"FAR", RangeRef{2, 2, 2, 2}}});
}

class Merge : public testing::Test {
 protected:
  // Sets the destination of the top left cell and leaves the other options at their defaults.
  MergeOptions At(std::string_view address) {
    MergeOptions o;
    o.at = FileSheet::At(address);
    return o;
  }
  FileSheet s;
};

TEST_F(Merge, SumAndDiffIntoNumbersLabelsAndErrors) {
  struct Case {
    MergeCombine combine;
    bool values;
    const char* a1;  // 10 there before
    const char* a2;  // a label there before
    const char* a4;  // the formula
    const char* b1;  // ERR incoming
  };
  // A label already there counts as 0 when a number is combined with it, so Diff leaves 0 - 2.5 =
  // -2.5 in A2; the empty A4 likewise gives 0 - 10 = -10. With values only, A4 takes the 10 stored
  // in the file. With formulas kept it is worked out on the merged sheet, where A1 is 10 + 5 = 15,
  // hence 30.
  for (Case c : {Case{MergeCombine::kReplace, true, "5", "2.5", "10", "ERR"},
                 Case{MergeCombine::kSum, true, "15", "2.5", "10", "ERR"},
                 Case{MergeCombine::kDiff, true, "5", "-2.5", "-10", "ERR"},
                 Case{MergeCombine::kSum, false, "15", "2.5", "30", "ERR"}}) {
    // A new sheet for each case, since Sum and Diff build on what the cells held before.
    FileSheet t;
    t.Number("A1", 10);
    t.Enter("A2", "'label");
    t.Enter("A3", "'old");
    MergeOptions o;
    o.combine = c.combine;
    o.values_only = c.values;
    ASSERT_EQ(t.files.MergeBytes(NumbersFile(), o), FileOutcome::kDone);
    EXPECT_EQ(t.Value("A1"), c.a1);
    EXPECT_EQ(t.Value("A2"), c.a2);
    EXPECT_EQ(t.Value("A3"), "'incoming");  // labels replace in every mode
    EXPECT_EQ(t.Value("A4"), c.a4);
    EXPECT_EQ(t.Value("B1"), c.b1);
    // Only the Formula choice keeps formulas, which replace in every mode.
    EXPECT_EQ(t.FormulaText("A4").empty(), c.values) << static_cast<int>(c.combine);
  }
}

TEST_F(Merge, FormulasFollowTheirNewPlaceAndTheSheetStays) {
  s.Number("Z1", 1);
  s.store.column_widths();
  // Column 3 is D, the first column merged into, so a width taken from the incoming file would
  // show here.
  const int widths_before = s.store.column_widths().Width(3);
  MergeOptions o = At("D10");
  ASSERT_EQ(s.files.MergeBytes(NumbersFile(), o), FileOutcome::kDone);
  EXPECT_EQ(s.Value("D10"), "5");
  EXPECT_EQ(s.FormulaText("D13"), "+D10*2");
  EXPECT_EQ(s.Value("D13"), "10");
  EXPECT_EQ(s.Value("Z1"), "1");  // not erased
  EXPECT_EQ(s.store.column_widths().Width(3), widths_before);
  // The merged block runs from the source's A1 to its last used column and row, C and 4, moved by
  // 3 columns and 9 rows: D10..F13.
  EXPECT_EQ(s.files.last_merge().merged, (RangeRef{3, 9, 5, 12}));
  EXPECT_EQ(s.files.current_name(), "");
}

// A part of the file lands with its own first cell at the destination, so C3 taken by address goes
// to H1 and not to J3. A name that is not in the file still returns kDone and changes nothing;
// name_found is what tells the two apart.
TEST_F(Merge, ByNameByAddressAndAMissingName) {
  MergeOptions by_name = At("E5");
  by_name.name = "PART";
  ASSERT_EQ(s.files.MergeBytes(NumbersFile(), by_name), FileOutcome::kDone);
  EXPECT_TRUE(s.files.last_merge().name_found);
  EXPECT_EQ(s.Value("E5"), "5");
  EXPECT_EQ(s.Value("E6"), "2.5");
  EXPECT_EQ(s.Value("E7"), "-");  // outside the named range

  MergeOptions by_address = At("H1");
  by_address.window = RangeRef{2, 2, 2, 2};  // C3
  ASSERT_EQ(s.files.MergeBytes(NumbersFile(), by_address), FileOutcome::kDone);
  EXPECT_EQ(s.Value("H1"), "100");

  const std::string before = s.Describe();
  MergeOptions missing = At("A1");
  missing.name = "NOSUCH";
  ASSERT_EQ(s.files.MergeBytes(NumbersFile(), missing), FileOutcome::kDone);
  EXPECT_FALSE(s.files.last_merge().name_found);
  EXPECT_EQ(s.Describe(), before);
}

TEST_F(Merge, AllEntersShiftedNamesAndCellsPastTheEdgeAreSkipped) {
  std::vector<std::pair<std::string, RangeRef>> entered;
  // The hook receives the names of the incoming file with their ranges already moved: PART, A1..A2
  // in the file, arrives as B2..B3.
  s.files.hooks().enter_name = [&](std::string_view name, RangeRef range) {
    entered.emplace_back(name, range);
  };
  ASSERT_EQ(s.files.MergeBytes(NumbersFile(), At("B2")), FileOutcome::kDone);
  ASSERT_EQ(entered.size(), 2u);
  EXPECT_EQ(entered[0].first, "PART");
  EXPECT_EQ(entered[0].second, (RangeRef{1, 1, 1, 2}));

  FileSheet edge;
  // IV is the last column and 8192 the last row, so just A1 and A2 of the source have a place. A3
  // and A4 would fall below the sheet, B1 and C3 to its right. The merge still reports kDone, and
  // the loss shows in the count and the message.
  ASSERT_EQ(edge.files.MergeBytes(NumbersFile(), At("IV8191")), FileOutcome::kDone);
  EXPECT_EQ(edge.Value("IV8191"), "5");
  EXPECT_EQ(edge.Value("IV8192"), "2.5");
  EXPECT_GT(edge.files.last_merge().outside, 0);
  EXPECT_EQ(edge.errors.message(), file_message::kMergedPastEdge);
}

TEST_F(Merge, RefusesWhatIsNoWorksheetAndLeavesTheSheet) {
  s.Number("A1", 3);
  const std::vector<uint8_t> junk{1, 2, 3, 4, 5};
  EXPECT_EQ(s.files.MergeBytes(junk, At("A1")), FileOutcome::kFailed);
  EXPECT_EQ(s.Value("A1"), "3");
  // Cleared so that the message checked below can come only from the missing file.
  s.errors.Clear();
  EXPECT_EQ(s.files.Merge("D:\\MISSING.WKS", At("A1")), FileOutcome::kFailed);
  EXPECT_EQ(s.errors.message(), file_message::kNotFound);
}

// --- Linked files -------------------------------------------------------------------

class Links : public testing::Test {
 protected:
  // Writes the linked file anew under the same name, so a second call stands for another user
  // changing it. C3 is a formula, which lets the tests see that a link brings its result, a1 + 1.
  void WriteLinked(double a1, std::string_view b2) {
    WriteHostFile(s.scratch.Host("LINKED.WKS"), SourceFile([&](FileSheet& f) {
                    f.Number("A1", a1);
                    f.Enter("B2", std::string("'") + std::string(b2));
                    f.Enter("C3", "+A1+1");
                  }));
  }
  FileSheet s;
};

TEST_F(Links, ValuesComeWithTheFetchAndFollowTheFile) {
  WriteLinked(7, "seven");
  s.Enter("A1", "@LINK(\"linked>A1\")");
  s.Enter("A2", "@LINK(\"LINKED>B2\")");
  s.Enter("A3", "@LINK(\"linked.wks>C3\")");
  s.Enter("A4", "@LINK(\"LINKED>A1\")+1");
  EXPECT_EQ(s.Value("A1"), "\"N/A\"");
  // Two formulas on one file and cell share an entry; "LINKED.WKS" is
  // another name as written.
  ASSERT_EQ(s.files.links().files().size(), 2u);
  // "linked" and "LINKED" are one entry, and its three formulas ask for two cells, A1 and B2.
  EXPECT_EQ(s.files.links().files()[0].cells.size(), 2u);

  // The count goes by entries in the store: both lead to the same file on disk, and the result is
  // 2.
  EXPECT_EQ(s.files.FetchLinks(), 2);
  EXPECT_EQ(s.Value("A1"), "7");
  EXPECT_EQ(s.Value("A2"), "\"seven\"");
  EXPECT_EQ(s.Value("A3"), "8");
  EXPECT_EQ(s.Value("A4"), "8");

  WriteLinked(20, "twenty");
  EXPECT_EQ(s.Value("A1"), "7");  // until fetched again
  s.files.FetchLinks();
  EXPECT_EQ(s.Value("A1"), "20");
  EXPECT_EQ(s.Value("A2"), "\"twenty\"");
}

TEST_F(Links, MissingSelfAndDeviceFilesAreNotRead) {
  WriteLinked(1, "x");
  s.Enter("A1", "@LINK(\"LINKED>A1\")");
  // This fetch gives A1 its 1 before the file is removed, so that the next one can show an old
  // value being kept.
  s.files.FetchLinks();
  fs::remove(s.scratch.Host("LINKED.WKS"));
  s.Enter("A2", "@LINK(\"GONE>A1\")");
  s.Enter("A3", "@LINK(\"NUL>A1\")");
  s.Enter("A4", "@LINK(\"SELF>A1\")");
  s.Number("A5", 5);
  // Saving makes SELF.WKS both an existing file and the sheet's own, so its refusal below is not
  // for want of a file.
  ASSERT_EQ(s.files.Save("D:\\SELF.WKS", ExistingFile::kReplace), FileOutcome::kDone);
  std::vector<std::string> missing;
  EXPECT_EQ(s.files.FetchLinks([&](std::string_view p) { missing.emplace_back(p); }), 0);
  // Names are reported in completed form, with directory and extension, and in the order the
  // formulas were entered. NUL is still known as a device after it has become D:\NUL.WKS.
  EXPECT_EQ(missing, (std::vector<std::string>{"D:\\LINKED.WKS", "D:\\GONE.WKS", "D:\\NUL.WKS",
                                               "D:\\SELF.WKS"}));
  EXPECT_EQ(s.Value("A1"), "1");  // the old value stays
  EXPECT_EQ(s.Value("A2"), "\"N/A\"");
  EXPECT_EQ(s.Value("A4"), "\"N/A\"");
}

TEST_F(Links, ANewWorksheetEmptiesTheStore) {
  // Entering the formula is enough to make a store entry; no fetch has run and no linked file was
  // written.
  s.Enter("A1", "@LINK(\"LINKED>A1\")");
  EXPECT_FALSE(s.files.links().files().empty());
  s.files.NewWorksheet();
  EXPECT_TRUE(s.files.links().files().empty());
}

// --- The current directory and erase -------------------------------------------------

TEST(FileMenu, OneCurrentDirectoryValidated) {
  FileSheet s;
  fs::create_directory(s.scratch.Host("Sub"));
  EXPECT_EQ(s.files.current_directory(), "D:\\");
  // Blanks around the name are dropped and case is ignored. The file services show the path in
  // capitals, while the machine keeps the directory's own spelling.
  EXPECT_TRUE(s.files.ChangeDirectory(" sub "));
  EXPECT_EQ(s.files.current_directory(), "D:\\SUB\\");
  EXPECT_EQ(s.dos.CurrentDirectory(), "D:\\Sub\\");  // the machine's is the one
  EXPECT_EQ(s.files.CompleteName("x"), "D:\\SUB\\X.WKS");
  // A refused change must leave the directory where it was, so it is checked after each bad name.
  for (const char* bad : {"NOWHERE", "*.*", "NUL", "Q:\\", ""}) {
    EXPECT_FALSE(s.files.ChangeDirectory(bad)) << bad;
    EXPECT_EQ(s.files.current_directory(), "D:\\SUB\\") << bad;
  }
  EXPECT_TRUE(s.files.ChangeDirectory(".."));
  EXPECT_EQ(s.files.current_directory(), "D:\\");
}

TEST(FileMenu, EraseTakesOneLiteralFileOnly) {
  FileSheet s;
  // Two files that the patterns below would match, so that an erase which expanded them would be
  // noticed.
  WriteHostFile(s.scratch.Host("a.wks"), {1});
  WriteHostFile(s.scratch.Host("b.wks"), {1});
  fs::create_directory(s.scratch.Host("dir"));
  for (const char* refused : {"D:\\*.*", "D:\\?.WKS", "D:\\DIR", "D:\\NUL", "NUL", "D:\\NONE"}) {
    EXPECT_FALSE(s.files.EraseFile(refused)) << refused;
  }
  EXPECT_TRUE(fs::exists(s.scratch.Host("a.wks")));
  EXPECT_TRUE(fs::exists(s.scratch.Host("dir")));
  // The DOS name in capitals finds the host's a.wks, and b.wks beside it must survive.
  EXPECT_TRUE(s.files.EraseFile("D:\\A.WKS"));
  EXPECT_FALSE(fs::exists(s.scratch.Host("a.wks")));
  EXPECT_TRUE(fs::exists(s.scratch.Host("b.wks")));
}

}  // namespace
}  // namespace planix
