// The graphs in worksheet files: saved, retrieved and saved again to the
// same bytes; records of other programs and damaged records; series ranges
// kept on their cells by structure changes; another program still reads
// the sheet.
#include <cstdlib>

#include "../files/files_fixture.h"
#include "commands/insert_delete.h"
#include "graph/graph_file_group.h"
#include "graph/graph_state.h"

namespace planix {
namespace {

// A sheet whose files also carry graphs. The base comes first because graphs and group are built
// from its store and files, and graphs stands before group, which uses it. The hooks capture this
// object's address, so it must stay where it was built.
struct GraphSheet : FileSheet {
  GraphState graphs{store.range_registry(), nullptr};
  GraphFileGroup group{graphs, files.settings()};
  int overlay = 0;

  GraphSheet() {
    // The overlay travels in the settings pseudo-name, as the shell wires it.
    files.hooks().get_flags = [this] {
      // The file has its own value for no overlay, while the tests and GraphState use 0. Both
      // hooks translate, so a sheet without an overlay comes back as 0.
      WorksheetFlags f;
      f.graph_overlay = overlay == 0 ? kNoGraphOverlay : overlay;
      return f;
    };
    files.hooks().set_flags = [this](const WorksheetFlags& f) {
      overlay = f.graph_overlay == kNoGraphOverlay ? 0 : f.graph_overlay;
    };
    // GraphState keeps no overlay of its own here: it reads and writes the member that the hooks
    // save and load.
    graphs.set_overlay_source([this] { return overlay; }, [this](int v) { overlay = v; });
  }
};

// A current graph and three named ones that differ in every kind of field.
void FillGraphs(GraphSheet& s) {
  s.Number("A1", 1);
  s.Number("A2", 2);
  s.Number("B1", 10);
  s.Number("B2", 20);
  // One set of settings is changed on each round and copied by Create, so changes add up: G0 has
  // one series, G2 has three, with range 3 reaching from B1 to B4.
  GraphSettings& g = s.graphs.current();
  for (int i = 0; i < 3; ++i) {
    g.SetRange(0, RangeRef{0, 0, 0, 1});
    g.SetRange(1 + i, RangeRef{1, 0, 1, static_cast<int16_t>(1 + i)});
    g.SetRange(7 + i, RangeRef{2, 0, 2, 1});
    g.ChooseType(i + 1);
    g.SetTitle(0, "Sales " + std::to_string(i));
    g.SetLegend(i, "Legend");
    g.SetManualScale(Axis::kY, true);
    g.SetLower(Axis::kY, -2.5 * i);
    g.SetUpper(Axis::kY, 1e5 + i);
    g.SetSteps(Axis::kX, 7 + i);
    g.SetColours(i, 12, 3);
    g.SetMark(i, 12);
    g.SetPattern(7, i);
    g.SetFontSize(4, 2.25);
    g.SetMinorDivisions(Axis::kY, 9 + i);
    s.graphs.named().Create("G" + std::to_string(i), g);
  }
  // Done after the last Create, so the current graph differs from G2 and a mix-up of the two would
  // show.
  g.SetTitle(1, "current");
  s.overlay = 0x82;
}

TEST(GraphFiles, SavedRetrievedAndSavedAgainGiveTheSameBytes) {
  GraphSheet first;
  FillGraphs(first);
  // The bytes are kept for the second save, which must match them exactly: a field that is lost or
  // changed on the way in shows up there.
  const std::vector<uint8_t> bytes = first.files.SaveBytes();

  GraphSheet second;
  ASSERT_EQ(second.files.LoadBytes(bytes), FileOutcome::kDone);
  EXPECT_EQ(second.graphs.current(), first.graphs.current());
  ASSERT_EQ(second.graphs.named().count(), 3);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(second.graphs.named().at(i).name, first.graphs.named().at(i).name);
    EXPECT_EQ(second.graphs.named().at(i).settings, first.graphs.named().at(i).settings) << i;
  }
  EXPECT_EQ(second.graphs.overlay(), 0x82);
  EXPECT_EQ(second.files.SaveBytes(), bytes);

  // The records, as the file holds them.
  const auto standard = ListRecords(bytes);
  int named = 0;
  for (const auto& r : standard) {
    if (r.opcode == wks::kGraph) EXPECT_EQ(r.data.size(), 437u);
    if (r.opcode == wks::kNamedGraph) {
      // The 437 bytes of a graph after a name field of 16. The names must also come in the order
      // the graphs were created.
      EXPECT_EQ(r.data.size(), 453u);
      EXPECT_EQ(std::string(r.data.begin(), r.data.begin() + 3),
                "G" + std::to_string(named) + std::string(1, '\0'));
      ++named;
    }
  }
  EXPECT_EQ(named, 3);
  int extension = 0;
  for (const auto& r : ListRecords(bytes, true)) {
    if (r.opcode == wks::kExtGraph || r.opcode == wks::kExtNamedGraph) {
      EXPECT_EQ(r.data.size(), 113u);
      ++extension;
    }
  }
  // One for the current graph and one for each of the three named ones.
  EXPECT_EQ(extension, 4);
}

TEST(GraphFiles, RetrieveReplacesWhatWasThere) {
  GraphSheet s;
  FillGraphs(s);
  GraphSheet plain;
  // Saved from an empty sheet, so loading it must put every graph setting back to its default and
  // clear the overlay too.
  const std::vector<uint8_t> bytes = plain.files.SaveBytes();
  ASSERT_EQ(s.files.LoadBytes(bytes), FileOutcome::kDone);
  EXPECT_EQ(s.graphs.named().count(), 0);
  EXPECT_EQ(s.graphs.current(), GraphSettings());
  EXPECT_EQ(s.graphs.overlay(), 0);
}

// A file as another program writes it: no settings pseudo-name, no
// extension part.
std::vector<uint8_t> ForeignFile(const std::vector<std::vector<uint8_t>>& graphs,
                                 const std::vector<std::vector<uint8_t>>& named = {}) {
  // The one cell, A1 with 7 stored low byte first, lets a test see that the sheet still loads when
  // its graph records are damaged.
  std::vector<uint8_t> out;
  AppendRecord(out, wks::kBof, {0x04, 0x04});
  std::vector<uint8_t> number = CellHeader(0x71, 0, 0);
  number.push_back(7);
  number.push_back(0);
  AppendRecord(out, wks::kInteger, number);
  for (const auto& g : graphs) AppendRecord(out, wks::kGraph, g);
  for (const auto& n : named) AppendRecord(out, wks::kNamedGraph, n);
  AppendRecord(out, wks::kEof, {});
  return out;
}

TEST(GraphFiles, RecordsOfOtherProgramsAreCheckedBeforeUse) {
  GraphSettings sample;
  sample.SetRange(1, RangeRef{0, 0, 0, 0});
  auto record = sample.StandardRecord();
  std::vector<uint8_t> data(record.begin(), record.end());
  data[105] = 0xFF;  // display flags: only the grid bits count here
  data[104] = 99;    // no such type
  data[435] = 0;     // steps
  // 9000 is 0x2328, low byte first. The row is off the sheet, so the range is dropped, while the
  // bad type falls back to 0 and the steps to 5.
  data[10] = 0x28, data[11] = 0x23;  // series A's first row 9000

  GraphSheet s;
  ASSERT_EQ(s.files.LoadBytes(ForeignFile({data})), FileOutcome::kDone);
  const GraphSettings& g = s.graphs.current();
  EXPECT_EQ(g.DisplayFlags(), 0x03);
  EXPECT_EQ(g.Type(), 0);
  EXPECT_EQ(g.Steps(Axis::kX), 5);
  EXPECT_FALSE(g.Range(1).IsSet());
  EXPECT_EQ(s.Value("A1"), "7");

  // A record of 440 bytes or more is skipped; a short one fills what it has.
  std::vector<uint8_t> longer(data);
  longer.resize(440, 0);
  longer[153] = 'Z';
  // Title 0 starts at byte 153, so a record cut at 160 still brings its first letter. What lies
  // past the cut keeps its default.
  std::vector<uint8_t> shorter(data.begin(), data.begin() + 160);
  shorter[153] = 'S';
  GraphSheet t;
  ASSERT_EQ(t.files.LoadBytes(ForeignFile({longer, shorter})), FileOutcome::kDone);
  EXPECT_EQ(t.graphs.current().Title(0), "S");
  EXPECT_EQ(t.graphs.current().Title(1), "");
}

TEST(GraphFiles, NamedGraphRecordsStopAtFiftyAndNeedAName) {
  GraphSettings sample;
  const auto record = sample.StandardRecord();
  std::vector<std::vector<uint8_t>> named;
  const auto named_record = [&record](std::string_view name) {
    // The name field is 16 bytes filled with zeros, so a name given here must not be longer than
    // that.
    std::vector<uint8_t> data(16, 0);
    std::copy(name.begin(), name.end(), data.begin());
    data.insert(data.end(), record.begin(), record.end());
    return data;
  };
  named.push_back(named_record("main"));  // the current graph's name: no graph
  named.push_back(named_record(""));
  // 55 are offered after two that are refused. Those two take no place: G0 is first, G49 is the
  // fiftieth, and the last five are dropped.
  for (int i = 0; i < 55; ++i) named.push_back(named_record("g" + std::to_string(i)));
  GraphSheet s;
  ASSERT_EQ(s.files.LoadBytes(ForeignFile({}, named)), FileOutcome::kDone);
  ASSERT_EQ(s.graphs.named().count(), 50);
  EXPECT_EQ(s.graphs.named().at(1).name, "G0");
  EXPECT_EQ(s.graphs.named().at(50).name, "G49");
}

TEST(GraphFiles, AnOverlayNamingNoGraphReadsAsNone) {
  GraphSheet s;
  FillGraphs(s);
  // Set past GraphState on purpose: the check is made when the overlay is read. Without 0x80 this
  // is position 5, and only 3 graphs exist.
  s.overlay = 0x85;  // graph 5 of 3
  EXPECT_EQ(s.graphs.overlay(), 0);
  s.overlay = 3;
  EXPECT_EQ(s.graphs.overlay(), 3);
}

TEST(GraphFiles, StructureChangesMoveTheSeriesOfEveryGraph) {
  GraphSheet s;
  FillGraphs(s);
  // Rows 0 and 1 become 2 and 3. The named graphs have to move as well: the third one's range 3
  // goes from rows 0 to 3 to rows 2 to 5.
  ASSERT_TRUE(InsertRows(s.engine, 0, 2).ok());
  EXPECT_EQ(s.graphs.current().Range(1), (RangeRef{1, 2, 1, 3}));
  EXPECT_EQ(s.graphs.current().Range(0), (RangeRef{0, 2, 0, 3}));
  EXPECT_EQ(s.graphs.named().at(3).settings.Range(3), (RangeRef{1, 2, 1, 5}));
  ASSERT_TRUE(InsertColumns(s.engine, 0, 1).ok());
  EXPECT_EQ(s.graphs.current().Range(7), (RangeRef{3, 2, 3, 3}));
  // Takes out the two inserted rows, so the rows return to 0 and 1 while the column stays one to
  // the right.
  ASSERT_TRUE(DeleteRows(s.engine, 0, 2).ok());
  EXPECT_EQ(s.graphs.current().Range(1), (RangeRef{2, 0, 2, 1}));
}

bool HaveSoffice() { return std::system("command -v soffice >/dev/null 2>&1") == 0; }

TEST(GraphFiles, AnotherProgramReadsTheCellsOfASheetWithGraphs) {
  if (!HaveSoffice()) GTEST_SKIP() << "soffice (LibreOffice) is not installed";
  GraphSheet s;
  FillGraphs(s);
  s.Enter("C1", "+A1+B1");
  ASSERT_EQ(s.files.Save("D:\\GRAPHS.WKS", ExistingFile::kReplace), FileOutcome::kDone);
  // The program runs in the scratch directory, where the CSV is expected, and HOME points there
  // too, so the user's own profile is not touched.
  const std::string command = "cd '" + s.scratch.path() + "' && HOME='" + s.scratch.path() +
                              "' soffice --headless --convert-to csv GRAPHS.WKS >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::vector<uint8_t> csv = ReadHostFile(s.scratch.Host("GRAPHS.csv"));
  const std::string text(csv.begin(), csv.end());
  // C1 is 1 + 10, so the first row ends in 11: the formula came through as well as the numbers.
  EXPECT_NE(text.find("1,10,11"), std::string::npos) << text;
  EXPECT_NE(text.find("2,20"), std::string::npos) << text;
}

}  // namespace
}  // namespace planix
