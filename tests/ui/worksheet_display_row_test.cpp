#include "ui/worksheet_display_row.h"

#include <gtest/gtest.h>

#include <string>

#include "store/cell_store.h"
#include "store/display_format.h"
#include "store/error_state.h"
#include "store/memory_manager.h"

namespace planix {
namespace {

CellRef At(int column, int row) {
  return CellRef{static_cast<int16_t>(column), static_cast<int16_t>(row)};
}

class RowFixture : public ::testing::Test {
 protected:
  RowFixture() {
    layout.Refresh(store.column_widths(), 9);
    ctx.store = &store;
    ctx.layout = &layout;
    ctx.colours = &colours;
    ctx.international = &intl;
    ctx.hooks = &hooks;
  }
  // Columns first..first+n-1 of a row, `width` characters.
  RenderedRow Render(int row, int first = 0, int n = 3, bool spill = true) {
    layout.Refresh(store.column_widths(), 9);
    RenderedRow out;
    int width = layout.Span(first, first + n);
    RenderRow(ctx, row, first, first + n - 1, width, spill, out);
    return out;
  }
  uint8_t Attr(Colour c) const { return colours.Attr(c); }

  ErrorState errors;
  MemoryManager memory{errors, PoolOptions{}};
  CellStore store{memory, errors};
  ColumnLayout layout;
  ColourTable colours;
  InternationalSettings intl;
  DisplayHooks hooks;
  RowRenderContext ctx;
};

TEST_F(RowFixture, LabelPrefixesAlignWithinTheColumn) {
  struct Case {
    const char* label;
    const char* shown;  // column A, 9 characters
  };
  const Case cases[] = {
      {"'left", "left     "},
      {"\"right", "   right "},
      {"^mid", "   mid   "},
      {"\\-=", "---------"},  // the first character repeated
      {"\\", "         "},    // repeat with no text: blanks
      {"\xAE"
       "ab",
       ".......ab"},
      {"\xAF"
       "ab",
       "ab......."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    store.StoreLabel(At(0, 0), c.label);
    EXPECT_EQ(Render(0).text.substr(0, 9), c.shown);
  }
}

TEST_F(RowFixture, ALabelSpillsFromUpToThreeColumnsLeftOfTheView) {
  store.StoreLabel(At(0, 0), "'0123456789012345678901234567890123456789");
  // View starts at column C (two columns right of the label): still spills in.
  EXPECT_EQ(Render(0, 2, 1).text, "890123456");
  // Four columns to the right it is out of reach.
  EXPECT_EQ(Render(0, 4, 1).text, "         ");
  EXPECT_EQ(Render(0, 2, 1, false).text, "         ");
}

TEST_F(RowFixture, EveryCellWithContentsStopsASpill) {
  store.StoreLabel(At(0, 0), "'a label much longer than its column");
  store.StoreLabel(At(1, 0), "'");  // an empty label
  EXPECT_EQ(Render(0).text, "a label m                  ");
  store.StoreNumber(At(1, 0), 7, 0x76);  // hidden
  EXPECT_EQ(Render(0).text, "a label m                  ");
  store.StoreBlank(At(1, 0));  // a blank with no format shows nothing
  EXPECT_EQ(Render(0).text, "a label much longer than it");
}

TEST_F(RowFixture, NumbersFormulasAndErrors) {
  store.StoreNumber(At(0, 0), 3.14159, 0x02);
  store.StoreNumber(At(1, 0), 123456789012.0);
  FormulaInit err;
  err.error = true;
  store.StoreFormula(At(2, 0), std::vector<uint8_t>{1, 0}, err);
  EXPECT_EQ(Render(0).text, "    3.14 *********     ERR ");
  EXPECT_EQ(Render(0).attrs[20], static_cast<char>((Attr(Colour::kValue) & 0xF0) | 0x0F));
}

TEST_F(RowFixture, TextFormatShowsTheFormulaText) {
  FormulaInit init;
  init.value = 5;
  store.StoreFormula(At(0, 0), std::vector<uint8_t>{1, 0}, init, 0x75);
  EXPECT_EQ(Render(0, 0, 1).text, "       5 ");  // no text callback yet: the value
  hooks.formula_text = [](CellRef) { return std::string("+B1*2+C1*300"); };
  EXPECT_EQ(Render(0, 0, 2).text, "+B1*2+C1*300      ");
}

TEST_F(RowFixture, CellColours) {
  ctx.highlight_negative = true;
  store.StoreNumber(At(0, 0), -5);
  store.StoreLabel(At(1, 0), "'text");
  store.StoreNumber(At(2, 0), 300, 0x7B);
  const RenderedRow row = Render(0);
  const uint8_t value = Attr(Colour::kValue);
  EXPECT_EQ(static_cast<uint8_t>(row.attrs[8]), (value & 0xF0) | (Attr(Colour::kNeg) & 0x0F));
  EXPECT_EQ(static_cast<uint8_t>(row.attrs[9]), Attr(Colour::kLabel));
  EXPECT_EQ(static_cast<uint8_t>(row.attrs[18]), 300 % 256);

  // Unprotected cells take "UnPro" while protection is shown; a later rule
  // wins over an earlier one.
  store.StoreNumber(At(0, 1), 1, 0x71);  // bit 7 clear: unprotected
  store.StoreNumber(At(1, 1), 2, 0xF1);
  ctx.show_unprotected = true;
  const RenderedRow second = Render(1);
  EXPECT_EQ(static_cast<uint8_t>(second.attrs[0]), Attr(Colour::kUnPro));
  EXPECT_EQ(static_cast<uint8_t>(second.attrs[9]), value);
}

TEST_F(RowFixture, ShadedAndBoxedBlanks) {
  store.StoreBlank(At(0, 0), 0x0A);
  EXPECT_EQ(Render(0, 0, 1).text, std::string(9, '\xB1'));
  EXPECT_EQ(static_cast<uint8_t>(Render(0, 0, 1).attrs[0]), 0x20);
  // A boxed blank with boxed neighbours above and to the right: └ and a line
  // to the right.
  store.StoreBlank(At(1, 4), 0x7D);
  store.StoreBlank(At(1, 5), 0x7D);
  store.StoreBlank(At(2, 5), 0x7D);
  EXPECT_EQ(Render(5, 1, 1).text, "    \xC0\xC4\xC4\xC4\xC4");
}

TEST(BoxCellText, JunctionsAndFills) {
  EXPECT_EQ(BoxCellText(false, false, false, false, 5), "     ");
  EXPECT_EQ(BoxCellText(false, false, true, true, 5), "\xC4\xC4\xC4\xC4\xC4");
  EXPECT_EQ(BoxCellText(false, true, false, true, 5), "  \xDA\xC4\xC4");
  EXPECT_EQ(BoxCellText(true, true, true, true, 4), "\xC4\xC4\xC5\xC4");
  EXPECT_EQ(BoxCellText(true, false, false, false, 1), "\xB3");
  EXPECT_EQ(BoxCellText(true, false, false, false, 0), "");
}

}  // namespace
}  // namespace planix
