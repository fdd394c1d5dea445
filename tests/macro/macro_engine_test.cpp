// The macro engine over the real dialogues, without the shell: step mode,
// a running macro kept on its cells by an insert, and the subroutine stack.
#include "macro/macro_engine.h"

#include <gtest/gtest.h>

#include "../ui/screen_fixture.h"
#include "commands/insert_delete.h"
#include "commands/range_names.h"

namespace planix {
namespace {

struct MacroFixture : PromptRig {
  explicit MacroFixture(std::string_view script = {}) : PromptRig(script) {
    context.names = &names;
    ConnectRangeNames(names, engine.settings().names, context.hooks);
    macro.Connect();
  }
  void Label(CellRef cell, std::string_view text) {
    ASSERT_TRUE(entry.store().StoreEntry("'" + std::string(text), cell) == EntryOutcome::kStored);
  }
  // Reads keys as READY mode would until the macro stops or `stop` comes.
  void RunUntil(KeyCode stop = 0) {
    try {
      while (macro.running()) {
        if (keys.ReadKeyCode() == stop && stop != 0) return;
      }
    } catch (const SessionEnd&) {
    }
  }
  double Value(CellRef cell) { return store.ValueAt(cell); }

  RangeNameTable names{store.range_registry()};
  MacroEngine macro{
      MacroServices{machine, keys, screen, display, prompts, menus, menu_settings, context}};
};

TEST(MacroEngineTest, EscAtTheStepPromptStops) {
  MacroFixture f("{Enter}{Esc}");
  f.Label(At(0, 0), "{LET B1,1}");
  f.Label(At(0, 1), "{LET B2,2}");
  f.macro.SetStepMode(true);
  ASSERT_TRUE(f.macro.Start(Span(0, 0, 0, 0)));
  f.RunUntil();
  EXPECT_FALSE(f.macro.running());
  EXPECT_EQ(f.Value(At(1, 0)), 1);
  EXPECT_EQ(f.store.FindCell(At(1, 1)), 0u);
  EXPECT_EQ(f.prompts.errors_shown(), 0);
}

TEST(MacroEngineTest, StepModeShowsTheCell) {
  MacroFixture f("{Snap}");
  f.Label(At(0, 0), "{LET B1,1}");
  f.macro.SetStepMode(true);
  ASSERT_TRUE(f.macro.Start(Span(0, 0, 0, 0)));
  f.RunUntil();
  EXPECT_EQ(f.Row(0).substr(0, 16), " A1: {LET B1,1} ");
  EXPECT_NE(f.Row(24).find("--STEP--"), std::string::npos);
}

TEST(MacroEngineTest, InsertAboveARunningMacroKeepsItOnItsCells) {
  MacroFixture f;
  f.Label(At(0, 4), "{LET B1,1}x");
  f.Label(At(0, 5), "{LET C20,2}");
  ASSERT_TRUE(f.macro.Start(Span(0, 4, 0, 4)));
  f.RunUntil('x');
  ASSERT_TRUE(f.macro.running());
  ASSERT_TRUE(InsertRows(f.engine, 0, 1).ok());
  f.RunUntil();
  EXPECT_EQ(f.Value(At(2, 19)), 2);  // A7 ran, not A6 (the old A5) again
  EXPECT_EQ(f.prompts.errors_shown(), 0);
}

TEST(MacroEngineTest, ReturnResumesInTheCallingCellEvenWhenItShrank) {
  MacroFixture f;
  // The subroutine rewrites the calling cell shorter than the return point.
  f.Label(At(0, 0), "{CALL A10}{LET B1,B1+1}{LET B1,B1+1}{LET B1,B1+1}");
  f.Label(At(0, 1), "{LET B2,7}");
  f.Label(At(0, 9), "{LET A1,1}{RET}");
  ASSERT_TRUE(f.macro.Start(Span(0, 0, 0, 0)));
  f.RunUntil();
  EXPECT_EQ(f.Value(At(1, 1)), 7);  // went on with the next cell
  EXPECT_EQ(f.store.FindCell(At(1, 0)), 0u);
}

TEST(MacroEngineTest, ForWithStepZeroRunsItsBodyOnce) {
  MacroFixture f;
  f.Label(At(0, 0), "{FOR B1,5,1,0}{LET B2,B2+1}{NEXT}");
  ASSERT_TRUE(f.macro.Start(Span(0, 0, 0, 0)));
  f.RunUntil();
  EXPECT_EQ(f.Value(At(1, 1)), 1);
  EXPECT_EQ(f.macro.depth(), 0u);
}

}  // namespace
}  // namespace planix
