// Print with graphs: page 1 of the range with the current graph plotted at
// its anchor, the text beside it sent inside the plot's feeds.
#include "print/print_graphs_job.h"

#include <gtest/gtest.h>

#include "graph/graph_state.h"
#include "print_fixture.h"
#include "store/display_format.h"

namespace planix {
namespace {

struct PrintGraphsTest : PrintFixture {
  GraphState graphs{store.range_registry(), nullptr};

  PrintGraphsTest() {
    context.graph = &graphs;
    const char* months[] = {"Jan", "Feb", "Mar", "Apr"};
    for (int r = 0; r < 4; ++r) {
      Label({0, static_cast<int16_t>(r)}, std::string("'") + months[r]);
      Number({1, static_cast<int16_t>(r)}, r + 1.0);
    }
    graphs.current().SetRange(0, RangeRef{0, 0, 0, 3});
    graphs.current().SetRange(1, RangeRef{1, 0, 1, 3});
    graphs.set_printer_density(1);
    config.SetGraphPrinterIndex(3);
    settings().range = RangeRef{0, 0, 3, 5};
    settings().destination = PrintDestination::kPrinterWithGraphs;
  }
};

TEST_F(PrintGraphsTest, GraphPlottedBesideItsLines) {
  // C2 anchors the current graph over 2 columns and 4 rows.
  Label({2, 1}, "'G:2,4", format_byte::kPicture);
  int asked = 0;
  session->hooks().picture_at = [&asked](CellRef cell) -> std::optional<PrintedPicture> {
    ++asked;
    if (cell.column != 2 || cell.row != 1) return std::nullopt;
    return PrintedPicture{"", false, 2, 4};
  };
  Run(73);
  EXPECT_TRUE(dialogue.errors.empty());
  EXPECT_GE(asked, 1);
  const std::string out = Host("lpt1.out");
  // Row 1 is a plain line; row 2 carries the picture: its line and the
  // next ones go out between CRs inside the plot.
  const size_t jan = out.find("Jan");
  ASSERT_NE(jan, std::string::npos);
  EXPECT_EQ(out.substr(out.find('\r', jan), 2), "\r\n");
  const size_t feb = out.find("Feb");
  ASSERT_NE(feb, std::string::npos);
  const size_t graphics = out.find("\x1bK");
  ASSERT_NE(graphics, std::string::npos);
  EXPECT_LT(feb, graphics);  // the picture's own line first, then the plot
  const size_t mar = out.find("Mar");
  ASSERT_NE(mar, std::string::npos);
  EXPECT_GT(mar, graphics);  // beside the graph, inside its feeds
  EXPECT_EQ(out[mar - 1], '\r');
  EXPECT_NE(out.substr(out.find('\r', mar), 2), "\r\n");
  EXPECT_EQ(out.substr(out.find('\r', mar) + 1, 2), "\x1b" "3");  // the rest of the split feed
  // Each text line once.
  EXPECT_EQ(out.find("Mar", mar + 1), std::string::npos);
  EXPECT_EQ(out.find("Apr", out.find("Apr") + 1), std::string::npos);
}

TEST_F(PrintGraphsTest, WithoutPicturesTheTextAlone) {
  Run(73);
  const std::string out = Host("lpt1.out");
  EXPECT_EQ(out.find("\x1bK"), std::string::npos);
  for (std::string_view month : {"Jan", "Feb", "Mar", "Apr"}) {
    const size_t at = out.find(month);
    ASSERT_NE(at, std::string::npos) << month;
    EXPECT_EQ(out.substr(out.find('\r', at), 2), "\r\n") << month;
  }
  settings().range = RangeRef{};
  Run(73);
  EXPECT_EQ(dialogue.errors.back(), "Print Range Undefined");
}

}  // namespace
}  // namespace planix
