/*
 * Checks the line of text that ControlPanelText composes for a cell: its address, bracketed
 * attribute codes where there are some, then its contents. Each test fills the fixture's store and
 * compares whole strings, so spacing counts too. The formula text callback starts empty, which
 * lets one test compare the output before and after it is set.
 */
#include "store/control_panel_text.h"

#include <gtest/gtest.h>

#include <vector>

#include "store/cell_store.h"
#include "store/error_state.h"
#include "store/memory_manager.h"

namespace planix {
namespace {

CellRef At(int column, int row) {
  return CellRef{static_cast<int16_t>(column), static_cast<int16_t>(row)};
}

class PanelFixture : public ::testing::Test {
 protected:
  std::string Panel(CellRef cell, int page_length = kDefaultPageLength) {
    return ControlPanelText(store, cell, page_length, formula_text, intl);
  }
  // Declaration order matters: memory takes errors and store takes both, so they must be
  // constructed in this order.
  ErrorState errors;
  MemoryManager memory{errors, PoolOptions{}};
  CellStore store{memory, errors};
  InternationalSettings intl;
  std::function<std::string(CellRef)> formula_text;
};

TEST_F(PanelFixture, AddressAttributesAndContents) {
  store.StoreLabel(At(0, 0), "^Title");
  store.StoreNumber(At(1, 0), 3.25, 0x02);
  store.StoreNumber(At(2, 0), 1234567);
  store.column_widths().SetWidth(2, 12);
  store.StoreBlank(At(3, 0), 0x7F);
  EXPECT_EQ(Panel(At(0, 0)), " A1: ^Title");
  EXPECT_EQ(Panel(At(1, 0)), " B1 [F2]: 3.25");
  EXPECT_EQ(Panel(At(2, 0)), " C1 [W12]: 1.234567E+06");
  EXPECT_EQ(Panel(At(3, 0)), " D1: ");  // the unprotected default has no code
  EXPECT_EQ(Panel(At(4, 99)), " E100: ");
  // With 100 rows to a page, row index 150 is row 50 of page 1, shown as B and 51.
  EXPECT_EQ(Panel(At(0, 150), 100), " B:A51: ");
}

TEST_F(PanelFixture, ProtectionCodes) {
  store.set_protection(true);
  store.StoreNumber(At(0, 0), 1, 0x82);  // protected Fixed 2
  store.StoreNumber(At(1, 0), 1, 0x7F);
  EXPECT_EQ(Panel(At(0, 0)), " A1 [Pr F]: 1");
  EXPECT_EQ(Panel(At(1, 0)), " B1 [Un]: 1");
  EXPECT_EQ(Panel(At(2, 0)), " C1 [Pr]: ");  // no record
}

TEST_F(PanelFixture, FormulasShowTheirTextOnceItCanBeHad) {
  FormulaInit init;
  init.value = 6;
  store.StoreFormula(At(0, 0), std::vector<uint8_t>{1, 0}, init);
  FormulaInit err;
  err.error = true;
  store.StoreFormula(At(0, 1), std::vector<uint8_t>{1, 0}, err);
  EXPECT_EQ(Panel(At(0, 0)), " A1: 6");
  EXPECT_EQ(Panel(At(0, 1)), " A2: ERR");
  // Nothing is stored again, so the new text comes only from the callback, which wins over both
  // the value and ERR.
  formula_text = [](CellRef c) { return c.row == 0 ? std::string("+B1*2") : std::string("@ERR"); };
  EXPECT_EQ(Panel(At(0, 0)), " A1: +B1*2");
  EXPECT_EQ(Panel(At(0, 1)), " A2: @ERR");
}

}  // namespace
}  // namespace planix
