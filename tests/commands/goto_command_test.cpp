/*
 * Exercises the GOTO command with typed addresses, range names, refused answers and the name list
 * that ESC opens. The fixture supplies two names through the context hooks, and window.gone_to
 * records each jump, so an empty list means that the pointer stayed put.
 */
#include "commands/goto_command.h"

#include "command_fixture.h"

namespace planix {
namespace {

struct GotoFixture : CommandFixture {
  GotoFixture() {
    context.hooks.range_of_name = [](std::string_view name) -> std::optional<RangeRef> {
      if (name == "SALES") return Span(3, 9, 1, 4);  // B5..D10, corners reversed
      // A known name without a range, as opposed to nullopt for an unknown one. Neither may move
      // the pointer.
      if (name == "BROKEN") return RangeRef::None();
      return std::nullopt;
    };
    context.hooks.range_names = [] {
      return std::vector<NamedRange>{{"BROKEN", RangeRef::None()}, {"SALES", Span(3, 9, 1, 4)}};
    };
  }
};

// A range leads to its top-left corner whichever way it is written, so b2..a1 goes to A1 and SALES
// to B5. Case, surrounding blanks and dollar signs make no difference.
TEST_F(GotoFixture, AnswersThatMove) {
  const struct {
    std::string answer;
    CellRef target;
  } cases[] = {
      {"c3", At(2, 2)},    {" b2..a1 ", At(0, 0)}, {"$IV$8192", At(255, 8191)},
      {"sales", At(1, 4)}, {"cursor", At(5, 6)},   {"A1.B2", At(0, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    window.cursor = At(5, 6);
    window.gone_to.clear();
    dialogue.texts = {c.answer};
    GotoCommand(context);
    ASSERT_EQ(window.gone_to.size(), 1u);
    EXPECT_EQ(window.gone_to[0], c.target);
  }
}

TEST_F(GotoFixture, AnswersThatDoNotMove) {
  // IW and 8193 are each one step beyond the last column and row.
  for (std::string answer : {"", "IW1", "A8193", "nosuch", "broken", "1A"}) {
    SCOPED_TRACE(answer);
    dialogue.texts = {answer};
    GotoCommand(context);
    EXPECT_TRUE(window.gone_to.empty());
  }
}

TEST_F(GotoFixture, LastAnswerIsOfferedTrimmedAndUpperCased) {
  dialogue.texts = {"  d4 "};
  GotoCommand(context);
  dialogue.texts = {};  // ESC, then ESC in the list
  GotoCommand(context);
  EXPECT_EQ(dialogue.offered_texts, (std::vector<std::string>{"", "D4"}));
  EXPECT_EQ(dialogue.asked[0], "GOTO:Enter Cell,(ESC for LIST) ? ");
  EXPECT_EQ(dialogue.max_lengths[0], 11);
  EXPECT_EQ(state.goto_answer, "D4");
}

TEST_F(GotoFixture, EscListsTheNames) {
  // Picks count from 1, so this is SALES.
  dialogue.picks = {2};
  GotoCommand(context);
  EXPECT_EQ(dialogue.asked.back(), " GOTO : Select Range Name ");
  EXPECT_EQ(dialogue.pick_items,
            (std::vector<std::string>{"BROKEN      : ", "SALES       : B5..D10"}));
  ASSERT_EQ(window.gone_to.size(), 1u);
  EXPECT_EQ(window.gone_to[0], At(1, 4));
  dialogue.picks = {1};  // a name without a valid range goes nowhere
  GotoCommand(context);
  EXPECT_EQ(window.gone_to.size(), 1u);
}

// The plain fixture installs no name hooks, so ESC has no list to show.
TEST_F(CommandFixture, EscWithoutNamesDoesNothing) {
  GotoCommand(context);
  EXPECT_TRUE(dialogue.pick_items.empty());
  EXPECT_TRUE(window.gone_to.empty());
}

}  // namespace
}  // namespace planix
