// The preview's pages drawn into a 640 x 350 framebuffer and read back by
// pixel; keys scripted.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/video.h"
#include "print/print_preview.h"
#include "print_fixture.h"

namespace planix {
namespace {

class ScriptedPreviewScreen : public PreviewScreen {
 public:
  ScriptedPreviewScreen() { video_.ShowGraphics(640, 350); }
  void Open() override { ++opened; }
  void Close() override { ++closed; }
  Video& video() override { return video_; }
  int screen_choice() const override { return 5; }
  int char_height() const override { return 14; }
  int columns() const override { return 80; }
  int rows() const override { return 25; }
  void WriteAt(std::string_view text, int col, int row, uint8_t) override {
    writes.push_back(std::to_string(col) + "," + std::to_string(row) + ":" + std::string(text));
  }
  uint8_t menu_attr() const override { return 0x1F; }
  PreviewKey ReadKey() override {
    if (keys.empty()) return PreviewKey::kEsc;
    const PreviewKey key = keys.front();
    keys.pop_front();
    return key;
  }

  std::deque<PreviewKey> keys;
  std::vector<std::string> writes;
  int opened = 0;
  int closed = 0;

 private:
  Video video_;
};

// Black (text) pixels in the device rectangle, inclusive.
int Ink(const Video& v, int x1, int y1, int x2, int y2) {
  int n = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) n += v.Pixel(x, y) == 0 ? 1 : 0;
  }
  return n;
}

struct PrintPreviewTest : PrintFixture {
  ScriptedPreviewScreen screen;
  PrintPreviewTest() { config.SetPrintDeviceWord(1); }
  void Rows(int count) {
    for (int i = 0; i < count; ++i) Label(At(0, i), "'R" + std::to_string(i + 1));
    settings().range = Span(0, 0, 0, count - 1);
  }
  std::string Run() { return RunPrintPreview(context, *session, screen, false, {}); }
  const Video& video() { return screen.video(); }
};

// Full view on 640 x 350: line pitch 316/66, P8 38, so print line n stands
// at canvas y 8 + (n-1)*38/8 and device row rnd(y * 350/349); glyphs are 3
// rows high. Line 66 (the footer of a page without margins): canvas 316,
// device row 317.
TEST_F(PrintPreviewTest, FooterOnLine66StandsOnTheLastRowOfThePage) {
  Rows(60);  // a full page: the footer is printed
  settings().margins = {0, 80, 66, 0, 0};
  settings().footer = "FOOTFOOT";
  EXPECT_EQ(DrawPreviewPage(context, *session, screen, 1, {}), 2);
  // Centred in 80: characters 36..43, about x 303..333.
  EXPECT_GT(Ink(video(), 295, 317, 340, 320), 10);
  EXPECT_EQ(Ink(video(), 160, 321, 480, 323), 0);  // nothing below it on the page
  EXPECT_EQ(Ink(video(), 160, 309, 480, 316), 0);  // lines 64 and 65 are empty
  // R1 is line 4 (header, 2 blanks): canvas 8 + 3*38/8 = 22, device 22.
  EXPECT_GT(Ink(video(), 160, 22, 200, 25), 3);
}

// Condensed: 136 characters across the page, at most 132 drawn, none past
// the page's right edge less 8.
TEST_F(PrintPreviewTest, CondensedRangeOf240ColumnsStaysOnThePage) {
  config.SetPrintDeviceWord(3);
  for (int c = 0; c < 27; ++c) Label(At(c, 0), "'" + std::string(9, static_cast<char>('A' + c % 26)));
  settings().range = Span(0, 0, 26, 0);
  settings().margins = {0, 240, 66, 2, 2};
  DrawPreviewPage(context, *session, screen, 1, {});
  // R1's line: canvas 8 + 5*38/8 = 31 -> device 31.
  EXPECT_GT(Ink(video(), 440, 31, 472, 34), 4);  // the text runs far right
  EXPECT_EQ(Ink(video(), 477, 31, 481, 34), 0);  // and stops before the edge
}

TEST_F(PrintPreviewTest, HalfViewIsWiderAndKeptForTheNextPreview) {
  Rows(3);
  screen.keys = {PreviewKey::kF1};
  EXPECT_EQ(Run(), "");
  EXPECT_FALSE(session->preview().full);
  EXPECT_EQ(session->preview().left, 50);
  EXPECT_EQ(session->preview().width, 540);
  // Page colour from x 48 to 592 at mid height; the desk outside it.
  EXPECT_EQ(video().Pixel(49, 200), 7);
  EXPECT_EQ(video().Pixel(591, 200), 7);
  EXPECT_NE(video().Pixel(40, 200), 7);
  // Line pitch 600/66: R1 (line 6) at canvas 8 + 5*73/8 = 53, device 53;
  // glyphs 7 rows high.
  EXPECT_GT(Ink(video(), 60, 53, 80, 60), 6);
  EXPECT_EQ(screen.opened, 1);
  EXPECT_EQ(screen.closed, 1);
  ScriptedPreviewScreen again;
  EXPECT_EQ(RunPrintPreview(context, *session, again, false, {}), "");
  EXPECT_EQ(Ink(again.video(), 60, 53, 80, 60), Ink(video(), 60, 53, 80, 60));
}

TEST_F(PrintPreviewTest, PagingStopsAtTheFirstAndTheLastPageWithABeep) {
  Rows(70);  // 56 rows a page: pages 1 and 2
  screen.keys = {PreviewKey::kPgUp, PreviewKey::kPgDn, PreviewKey::kPgDn, PreviewKey::kPgDn};
  EXPECT_EQ(Run(), "");
  EXPECT_EQ(jobs.beeps, 3);
  ASSERT_FALSE(screen.writes.empty());
  EXPECT_NE(screen.writes.back().find("Pg:2"), std::string::npos);
  // Page 2 shows R57 on its line 6.
  EXPECT_GT(Ink(video(), 160, 31, 200, 34), 3);
  EXPECT_EQ(Ink(video(), 160, 300, 480, 320), 0);  // R70 is the last row
  EXPECT_EQ(settings().destination, PrintDestination::kPrinter);
}

TEST_F(PrintPreviewTest, RefusedPreviews) {
  struct Case {
    const char* name;
    bool range;
    bool windows;
    int page_length;
    std::string_view message;
  };
  const Case cases[] = {
      {"no range", false, false, 66, print_message::kRangeUndefined},
      {"windows", true, true, 66, preview_message::kWindows},
      {"page length 0", true, false, 0, preview_message::kNoPageLength},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings().range = c.range ? Span(0, 0, 0, 3) : RangeRef::None();
    settings().set_margin(Margin::kPageLength, c.page_length);
    ScriptedPreviewScreen s;
    EXPECT_EQ(RunPrintPreview(context, *session, s, c.windows, {}), c.message);
    EXPECT_EQ(s.opened, 0);
  }
}

// A code row's bytes come without CR LF and are drawn whole; a page so
// short that a glyph would be taller than its 20-row cell draws clamped.
TEST_F(PrintPreviewTest, CodeBytesDrawnWholeAndTallGlyphsClamped) {
  Label(At(0, 0), "|AB");
  settings().range = Span(0, 0, 0, 0);
  settings().margins = {0, 80, 66, 0, 0};
  settings().mode = PrintMode::kUnformatted;
  DrawPreviewPage(context, *session, screen, 1, {});
  // Line 1 at device 8: "AB" from x 168, two characters of about 3.8 px.
  EXPECT_GT(Ink(video(), 168, 8, 171, 11), 0);
  EXPECT_GT(Ink(video(), 172, 8, 175, 11), 0);

  Label(At(0, 0), "'W");
  session->preview().full = false;
  settings().set_margin(Margin::kPageLength, 2);
  ScriptedPreviewScreen tall;
  DrawPreviewPage(context, *session, tall, 1, {});
  EXPECT_GT(Ink(tall.video(), 60, 8, 80, 28), 20);
  EXPECT_EQ(Ink(tall.video(), 60, 29, 80, 40), 0);
}

// Rows per page 56 (66 - 2 - 2 - 6): a graph anchored in the range's row
// 120 falls on page 3, line 120 - 112 + 2 + 3 = 13.
TEST_F(PrintPreviewTest, PictureBoxOnlyOnItsPage) {
  PreviewPage page;
  page.left = 160;
  page.top = 8;
  page.width = 320;
  page.height = 316;
  page.char_width = 320 / 85.0;
  page.pitch8 = 38;
  page.range = Span(0, 0, 5, 199);
  page.left_margin = 0;
  page.right_margin = 80;
  page.page_length = 66;
  page.top_margin = 2;
  page.bottom_margin = 2;
  page.rows_per_page = 56;
  PreviewAnchor anchor{At(1, 120), 3, 10, 27, 9};
  for (int p = 1; p <= 4; ++p) {
    page.page = p;
    EXPECT_EQ(PictureBox(page, anchor).has_value(), p == 3) << p;
  }
  page.page = 3;
  const DeviceBox box = *PictureBox(page, anchor);
  EXPECT_EQ(box.left, 201);             // (11 * C + 160)
  EXPECT_EQ(box.top, 8 + 13 * 38 / 8);  // line 14
  EXPECT_EQ(box.width, 102);
  EXPECT_EQ(box.height, 48);
  anchor.columns = 6;  // past the range's last column
  EXPECT_FALSE(PictureBox(page, anchor).has_value());
  anchor = {At(1, 160), 3, 10, 27, 9};  // line 53: over the footer block
  page.page = 3;
  EXPECT_FALSE(PictureBox(page, anchor).has_value());
}

}  // namespace
}  // namespace planix
