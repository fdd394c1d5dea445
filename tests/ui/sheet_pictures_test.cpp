/*
 * Checks how a picture label is parsed and how the picture layer draws, clips, caches and moves
 * what the labels name. The layer tests store labels through PictureRig and redraw the window,
 * then read pixels back from the machine or look at what the two callbacks recorded. Pictures
 * other than the striped one are filled with colour 13, so finding that value means finding the
 * picture.
 */
#include "ui/sheet_pictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../platform/pcx_writer.h"
#include "commands/insert_delete.h"
#include "formula/formula_engine.h"
#include "screen_fixture.h"
#include "store/display_format.h"

namespace planix {
namespace {

TEST(PictureAnchorText, NamesAndSizes) {
  struct Case {
    const char* label;
    bool shown;
    const char* name;
    bool pcx;
    int columns, rows;
  };
  // The size follows the last colon, as the drive colon in the third case shows, with columns
  // before rows. A # after the label prefix marks a PCX file and is not part of the name.
  const Case cases[] = {
      {"'#LOGO.PCX:4,6", true, "LOGO.PCX", true, 4, 6},
      {"'SALES:8,12", true, "SALES", false, 8, 12},
      {"^#C:\\PICS\\A.PCX:2,1", true, "C:\\PICS\\A.PCX", true, 2, 1},
      {"'SALES:8,123", false, "", false, 0, 0},  // rows take at most two digits
      {"'SALES:x,3", false, "", false, 0, 0},
      {"'SALES:0,3", false, "", false, 0, 0},
      {"'SALES:3", false, "", false, 0, 0},
      {"'SALES", false, "", false, 0, 0},
      {"':3,3", false, "", false, 0, 0},
      {"'#:3,3", false, "", false, 0, 0},
      {"", false, "", false, 0, 0},
  };
  for (const Case& c : cases) {
    std::optional<PictureAnchor> anchor = ParsePictureAnchor(c.label);
    ASSERT_EQ(anchor.has_value(), c.shown) << c.label;
    if (!anchor) continue;
    EXPECT_EQ(anchor->name, c.name) << c.label;
    EXPECT_EQ(anchor->pcx, c.pcx) << c.label;
    EXPECT_EQ(anchor->columns, c.columns) << c.label;
    EXPECT_EQ(anchor->rows, c.rows) << c.label;
  }
}

// A sheet on the 640 x 350 EGA screen (14-pixel characters) with the picture
// layer attached; picture files are written to the working directory.
struct PictureRig : SheetRig {
  PictureRig() {
    screen.SetScreen(5);
    pictures.Connect();
    pictures.report = [this](std::string_view message) { reports.emplace_back(message); };
    pictures.draw_graph = [this](std::string_view name, const PictureArea& area) {
      graphs.push_back(std::string(name) + " " + std::to_string(area.x) + "," + std::to_string(area.y) +
                       " " + std::to_string(area.width) + "x" + std::to_string(area.height));
    };
  }
  // Runs before the members are destroyed, so the list of names is still there, and cleans up even
  // when an ASSERT ends the test early.
  ~PictureRig() {
    for (const std::string& file : files) std::filesystem::remove(file);
  }
  void Anchor(CellRef cell, std::string_view label) {
    ASSERT_TRUE(store.StoreLabel(cell, label, format_byte::kPicture).ok());
  }
  void File(const std::string& name, const std::vector<uint8_t>& bytes) {
    test::WritePcxFile(name, bytes);
    files.push_back(name);
  }
  // Marks the layer stale first, so that this redraw takes in anchors stored since the last one.
  void Redraw() {
    pictures.MarkStale();
    display.RedrawWindow();
  }
  uint8_t Pixel(int x, int y) const { return machine.video().Pixel(x, y); }

  SheetPictures pictures{screen, display, store, machine.files()};
  std::vector<std::string> reports;
  std::vector<std::string> graphs;
  std::vector<std::string> files;
};

// Column C starts 18 characters into the grid, whose text begins at screen
// column 6; sheet row 3 is screen row 4.
constexpr int kPicX = (18 + 6) * 8;
// C3, which is CellRef{2, 2}, thus starts at pixel 192,56: 24 characters of 8 pixels across and 4
// rows of 14 down. Row index r lies on screen row r + 2 until the pane scrolls.
constexpr int kPicY = 4 * 14;

TEST(SheetPictures, PcxPicturesShowAtTheirAnchorInBothPlaneCounts) {
  for (int planes : {1, 4}) {
    SCOPED_TRACE(planes);
    PictureRig rig;
    rig.File("PICTST1.PCX", test::EncodePcx(60, 30, planes, test::PcxStripes));
    rig.Anchor(CellRef{2, 2}, "'#PICTST1.PCX:4,6");
    rig.Redraw();
    for (int y = 0; y < 30; y += 7) {
      for (int x = 0; x < 60; x += 5) {
        uint8_t want = test::PcxStripes(x, y);
        if (planes == 1) want = want ? 15 : 0;
        ASSERT_EQ(rig.Pixel(kPicX + x, kPicY + y), want) << x << "," << y;
      }
    }
    EXPECT_TRUE(rig.reports.empty());
    ASSERT_EQ(rig.pictures.entries().size(), 1u);
    EXPECT_TRUE(rig.pictures.entries()[0].image != nullptr);  // kept for the next showing
  }
}

TEST(SheetPictures, ATallPictureIsCutAtTheWindowsBottomFrame) {
  PictureRig rig;
  rig.File("PICTST2.PCX", test::EncodePcx(40, 400, 4, [](int, int) { return uint8_t{13}; }));
  rig.Anchor(CellRef{2, 2}, "'#PICTST2.PCX:2,2");
  rig.Redraw();
  // The anchor asks for two rows, or 28 pixels, yet the picture runs down to the line above the
  // frame: the window cuts it, not the anchor's size.
  const int frame_top = rig.display.windows().current().bottom * 14;
  EXPECT_EQ(rig.Pixel(kPicX + 5, frame_top - 1), 13);
  for (int y = frame_top; y < 350; ++y) {
    for (int x = kPicX; x < kPicX + 40; ++x) ASSERT_NE(rig.Pixel(x, y), 13) << x << "," << y;
  }
}

TEST(SheetPictures, OnlyPicturesWhollyInsideThePaneShow) {
  PictureRig rig;
  rig.File("PICTST3.PCX", test::EncodePcx(16, 8, 4, [](int, int) { return uint8_t{13}; }));
  rig.Anchor(CellRef{2, 17}, "'#PICTST3.PCX:1,6");  // rows 18..23: past the 20 shown
  rig.Anchor(CellRef{6, 2}, "'#PICTST3.PCX:3,1");   // columns G..I: I is not shown
  rig.Redraw();
  EXPECT_NE(rig.Pixel(kPicX, (17 + 2) * 14), 13);
  // Column G starts 6 * 9 characters into the grid, at x = 480. The grid's 74 characters hold
  // eight whole columns of 9, A to H.
  EXPECT_NE(rig.Pixel((6 * 9 + 6) * 8, kPicY), 13);
  EXPECT_EQ(rig.pictures.entries().size(), 2u);  // listed all the same
  // Nothing in the text screen choices.
  rig.screen.SetScreen(0);
  rig.Anchor(CellRef{2, 2}, "'#PICTST3.PCX:1,1");
  rig.Redraw();
  EXPECT_FALSE(rig.machine.video().GraphicsShown());
}

TEST(SheetPictures, ABadFileDrawsNothingAndIsToldOnce) {
  PictureRig rig;
  std::vector<uint8_t> bad = test::EncodePcx(16, 8, 4, [](int, int) { return uint8_t{13}; });
  bad[65] = 3;
  rig.File("PICTST4.PCX", bad);
  rig.Anchor(CellRef{2, 2}, "'#PICTST4.PCX:1,1");
  rig.Anchor(CellRef{4, 2}, "'#NOSUCH.PCX:1,1");
  rig.Redraw();
  // The second redraw must not repeat the message, and the missing NOSUCH.PCX adds none at all.
  rig.Redraw();
  EXPECT_EQ(rig.reports, (std::vector<std::string>{"PICTST4.PCX: PCX image must have 1 or 4 planes"}));
  EXPECT_NE(rig.Pixel(kPicX, kPicY), 13);
  // Clearing also forgets that the bad file was reported, so the next redraw tells it once more.
  rig.pictures.ClearPictures();
  rig.Redraw();
  EXPECT_EQ(rig.reports.size(), 2u);
}

TEST(SheetPictures, NamedGraphsGetTheirAreaAndTenAnchorsAtMost) {
  PictureRig rig;
  rig.Anchor(CellRef{2, 2}, "'SALES:2,3");
  rig.Redraw();
  // Two columns of 9 characters, three rows of 14 pixels, less one pixel.
  ASSERT_FALSE(rig.graphs.empty());
  for (const std::string& drawn : rig.graphs) EXPECT_EQ(drawn, "SALES 192,56 143x41");
  // SALES is already listed, so the first nine calls fill the list to ten and the last three add
  // nothing.
  for (int i = 0; i < 12; ++i) rig.pictures.AddPicture(30 + i, 0);
  EXPECT_EQ(rig.pictures.entries().size(), 10u);
  rig.pictures.AddPicture(30, 0);
  EXPECT_EQ(rig.pictures.entries().size(), 10u);
}

TEST(SheetPictures, InsertedRowsMoveAnAnchorWithItsCachedImage) {
  PictureRig rig;
  FormulaEngine engine(rig.store, rig.errors);
  rig.File("PICTST5.PCX", test::EncodePcx(16, 8, 4, [](int, int) { return uint8_t{13}; }));
  rig.Anchor(CellRef{2, 2}, "'#PICTST5.PCX:1,1");
  rig.Redraw();
  ASSERT_EQ(rig.pictures.entries().size(), 1u);
  // The address is kept for comparison: it must be the same after the insertion, because the image
  // moves with its entry instead of being loaded again.
  const PcxImage* cached = rig.pictures.entries()[0].image.get();
  ASSERT_NE(cached, nullptr);
  // Two rows go in at index 1, above the anchor, which moves from row index 2 to 4, or 28 pixels
  // down. The redraw that follows is a plain one, without MarkStale.
  InsertRows(engine, 1, 2);
  rig.display.RedrawWindow();
  ASSERT_EQ(rig.pictures.entries().size(), 1u);
  EXPECT_EQ(rig.pictures.entries()[0].anchor.first_row, 4);
  EXPECT_EQ(rig.pictures.entries()[0].image.get(), cached);
  EXPECT_EQ(rig.Pixel(kPicX, kPicY + 2 * 14), 13);
  EXPECT_NE(rig.Pixel(kPicX, kPicY), 13);
}

TEST(SheetPictures, ScrollingMovesAPictureAndDropsItWhenPartlyOut) {
  PictureRig rig;
  rig.File("PICTST6.PCX", test::EncodePcx(16, 8, 4, [](int, int) { return uint8_t{13}; }));
  rig.Anchor(CellRef{2, 19}, "'#PICTST6.PCX:1,1");  // the last row shown
  rig.Anchor(CellRef{4, 0}, "'#PICTST6.PCX:1,2");   // rows 1 and 2
  rig.Redraw();
  const int y = (19 + 2) * 14;
  const int x2 = (36 + 6) * 8;
  ASSERT_EQ(rig.Pixel(kPicX, y), 13);
  ASSERT_EQ(rig.Pixel(x2, 2 * 14), 13);
  rig.Move({key::kDown});
  // Twenty steps in all take the pointer from row index 0 to 20, one past the last row shown, so
  // the pane scrolls by exactly one row and pictures move up 14 pixels.
  for (int i = 0; i < 19; ++i) rig.Move({key::kDown});
  EXPECT_EQ(rig.display.pane().top_row, 1);
  EXPECT_EQ(rig.Pixel(kPicX, y - 14), 13);
  EXPECT_NE(rig.Pixel(kPicX, y), 13);
  EXPECT_NE(rig.Pixel(x2, 2 * 14), 13);  // its first row scrolled out
}

}  // namespace
}  // namespace planix
