/*
 * Opens the error and message boxes on the simulated machine and reads the drawn characters,
 * attributes and counters back. Keys or scripted clicks must be queued before ShowError is called,
 * because it does not return until one of them closes the box. The box placement is also checked
 * as plain arithmetic, without a screen.
 */
#include "screen_expect.h"
#include "screen_fixture.h"
#include "ui/colour_table.h"

namespace planix {
namespace {

struct ErrorBox : PromptRig, ::testing::Test {
  explicit ErrorBox(std::string_view script = {}) : PromptRig(script) {}
};

// No Esc is queued, so ShowError runs out of keys and throws while the box is still drawn, which
// lets the checks below read it.
TEST_F(ErrorBox, StaysUntilEsc) {
  int stops = 0;
  prompts.hooks().stop_macro = [&] { ++stops; };
  Type("x");
  Enter();  // neither closes it
  EXPECT_THROW(prompts.ShowError("Protected Cell"), SessionEnd);
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(Beeps(), 1);
  // The box: 40 wide, centred on the 80 columns, frame from column 19.
  EXPECT_EQ(Chars(19, 5, 42), "\xDA" + std::string(40, '\xC4') + "\xBF");
  // The 14 characters leave 26 blanks, 13 on each side; the 23 of the next row leave 17, and the
  // odd one goes to the right.
  EXPECT_EQ(Chars(19, 6, 42), "\xB3             Protected Cell             \xB3");
  EXPECT_EQ(Chars(19, 7, 42), "\xB3        Press [ESC] to Continue         \xB3");
  EXPECT_EQ(Chars(19, 8, 1), "\xC0");
  EXPECT_EQ(AttrAt(20, 6), screen.colours().Attr(Colour::kMenuFr));
  EXPECT_EQ(AttrAt(20, 7), screen.colours().Attr(Colour::kBottom));
  EXPECT_EQ(Chars(34, 24, 10), "\xB3 *ERROR*\xB3");
}

TEST_F(ErrorBox, EscClosesItAndRedraws) {
  const std::string before = Screen();
  Enter();
  Esc();
  Finish([&] { prompts.ShowError("Out of Memory"); });
  EXPECT_FALSE(screen.busy_indicator_active());
  EXPECT_EQ(prompts.errors_shown(), 1);
  std::istringstream a(before), b(Screen());
  std::string la, lb;
  for (int row = 0; std::getline(a, la) && std::getline(b, lb); ++row) {
    // Rows 0 and 1 are left out, so only the screen from row 2 down has to come back unchanged.
    if (row >= 2) {
      EXPECT_EQ(la, lb) << "row " << row;
    }
  }
  EXPECT_FALSE(KeysLeft());
}

TEST_F(ErrorBox, LongMessageWidensTheBoxWithinTheScreen) {
  const std::string message(70, 'm');
  Esc();
  std::string row6;
  // The row is caught while the first key is read, since closing the box redraws what was under
  // it.
  keys.hooks().macro_running = [&] {
    if (row6.empty()) row6 = Chars(0, 6, 80);
    return false;
  };
  Finish([&] { prompts.ShowError(message); });
  // 74 wide: the frame from column 2 to column 77.
  EXPECT_EQ(row6.substr(2, 1), "\xB3");
  EXPECT_EQ(row6.substr(5, 70), message);
  EXPECT_EQ(row6.substr(77, 1), "\xB3");
}

struct ErrorBoxMouse : ErrorBox {
  // A left click is ignored; a right click closes the box.
  ErrorBoxMouse() : ErrorBox("{Click 30,10}{RightClick 30,10}") {}
};

TEST_F(ErrorBoxMouse, RightClickCloses) {
  Finish([&] { prompts.ShowError("Protected Cell"); });
  EXPECT_EQ(prompts.errors_shown(), 1);
  EXPECT_EQ(machine.mouse().Buttons(), 0);
}

// The first three are inputs; left and width describe the inside of the box, while bottom is the
// frame's lower row.
struct PlaceCase {
  int length, lines, cols;
  int left, width, bottom;
};

TEST(MessageBoxPlace, CentredAndNeverOffTheScreen) {
  // Width is the text plus 4, at least 40 and at most cols - 2: 70 gives 74, and 100 gives 78
  // rather than 104. Thirty lines would end at row 36, but bottom stops at 21.
  const PlaceCase cases[] = {
      {14, 2, 80, 20, 40, 8},  {70, 1, 80, 3, 74, 7}, {100, 1, 80, 1, 78, 7},
      {10, 2, 132, 46, 40, 8}, {10, 1, 40, 1, 38, 7}, {5, 30, 80, 20, 40, 21},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.length << " in " << c.cols);
    const MessageBoxGeometry g = MessageBoxPlace(c.length, c.lines, c.cols);
    EXPECT_EQ(g.left, c.left);
    EXPECT_EQ(g.width, c.width);
    EXPECT_EQ(g.top, 5);
    EXPECT_EQ(g.bottom, c.bottom);
    EXPECT_GE(g.left - 1, 0);
    EXPECT_LE(g.left + g.width, c.cols - 1);
  }
}

TEST_F(ErrorBox, MessageBoxLines) {
  // Title lands on row 6, and the lines numbered 1 and 2 follow on rows 7 and 8. The leading ^
  // centres its text and is not drawn.
  prompts.ShowMessageBox(0x13, "Title");
  prompts.ShowMessageBox(1, "^mid");
  prompts.ShowMessageBox(2, "left");
  prompts.ShowMessageBox(3, "beyond the box");  // the frame's row: not written
  EXPECT_EQ(Chars(20, 6, 40), std::string(17, ' ') + "Title" + std::string(18, ' '));
  EXPECT_EQ(Chars(20, 7, 40), std::string(18, ' ') + "mid" + std::string(19, ' '));
  EXPECT_EQ(Chars(20, 8, 40), "left" + std::string(36, ' '));
  EXPECT_EQ(Chars(19, 9, 3), "\xC0\xC4\xC4");
}

}  // namespace
}  // namespace planix
