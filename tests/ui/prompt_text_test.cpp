/*
 * Puts text, number and integer questions to the prompts with the replies queued beforehand, then
 * checks the caller's variable, how the question ended and what was drawn. That variable works
 * both ways: it holds the offered answer going in, and keeps it when the user escapes or the reply
 * cannot be evaluated. Finish reports a failure if a question reads more keys than were queued.
 */
#include <cmath>
#include <queue>

#include "screen_expect.h"
#include "screen_fixture.h"

namespace planix {
namespace {

struct PromptText : PromptRig, ::testing::Test {};

TEST_F(PromptText, TypingReplacesTheOfferedAnswer) {
  std::string answer = "OLD";
  Type("new");
  Enter();
  KeyCode end = 0;
  Finish([&] { end = prompts.AskText("Name: ", answer); });
  EXPECT_EQ(end, key::kEnter);
  EXPECT_EQ(answer, "new");
  EXPECT_TRUE(prompts.command_done());
  EXPECT_EQ(Row(1).substr(0, 10), "Name: new ");
}

// The first key decides what happens to the offer: a printable character replaces it, while End
// keeps it and puts the cursor behind the D.
TEST_F(PromptText, EndFirstKeepsTheAnswerAndAppends) {
  std::string answer = "OLD";
  Extended(scan::kEnd);
  Type("er");
  Enter();
  Finish([&] { prompts.AskText("Name: ", answer); });
  EXPECT_EQ(answer, "OLDer");
}

// Right moves the cursor from before the a to behind it, so X is inserted there. In the second
// question Enter is the first key and accepts the offer as it stands.
TEST_F(PromptText, MovementKeysAndEnterKeepTheAnswer) {
  std::string answer = "abc";
  Extended(scan::kRight);
  Type("X");
  Enter();
  Finish([&] { prompts.AskText("? ", answer); });
  EXPECT_EQ(answer, "aXbc");  // the cursor started after the prompt
  Enter();
  Finish([&] { prompts.AskText("? ", answer); });
  EXPECT_EQ(answer, "aXbc");
}

TEST_F(PromptText, EscGivesTheOldAnswerBack) {
  std::string answer = "keep";
  Type("zz");
  Esc();  // clears the text
  Esc();  // ends
  KeyCode end = 0;
  Finish([&] { end = prompts.AskText("Name: ", answer); });
  EXPECT_EQ(end, key::kEsc);
  EXPECT_EQ(answer, "keep");
  EXPECT_FALSE(prompts.command_done());
  // The prompt borrows the edit line of cell entry, so its length limit must be back at the normal
  // value afterwards.
  EXPECT_EQ(entry.edit_line().max_length(), kMaxEntryLength);
}

// Four of the nine digits fit; each of the other five is refused with a beep.
TEST_F(PromptText, MaximumLengthHoldsForOneQuestion) {
  std::string answer;
  Type("123456789");
  Enter();
  TextPromptOptions options;
  options.max_length = 4;
  Finish([&] { prompts.AskText("? ", answer, options); });
  EXPECT_EQ(answer, "1234");
  EXPECT_EQ(Beeps(), 5);
  EXPECT_EQ(entry.edit_line().max_length(), kMaxEntryLength);
}

TEST_F(PromptText, MacroAnswerTakesKeysUpToEnter) {
  // This stays true throughout, so the carriage return in the queue ends the answer, not the end
  // of the macro. Nothing is queued on the keyboard.
  bool running = true;
  keys.hooks().macro_running = [&] { return running; };
  std::queue<KeyCode> macro_keys;
  for (char c : std::string("b7\r")) macro_keys.push(static_cast<KeyCode>(c));
  keys.hooks().macro_next_key = [&]() -> std::optional<KeyCode> {
    if (macro_keys.empty()) return std::nullopt;
    const KeyCode k = macro_keys.front();
    macro_keys.pop();
    return k;
  };
  std::string answer = "A1";
  TextPromptOptions options;
  options.macro_answer = true;
  Finish([&] { prompts.AskText("GOTO ", answer, options); });
  EXPECT_EQ(answer, "b7");
  EXPECT_TRUE(prompts.command_done());
}

// The whole screen is compared, because the boxed question must clean up after itself; plain
// AskText leaves its text on row 1, where other tests read it.
TEST_F(PromptText, InBoxRestoresTheRowsUnderIt) {
  const std::string before = Screen();
  std::string answer = "x";
  Extended(scan::kEnd);
  Type("yz");
  Enter();
  Finish([&] { prompts.AskTextInBox("Confirm DOS Shell ? ", answer); });
  EXPECT_EQ(answer, "xyz");
  EXPECT_EQ(Screen(), before);
}

TEST_F(PromptText, InBoxDrawsAFrameWithThePromptOnTop) {
  std::string answer = "cmd";
  std::string top;
  std::string inside;
  // The box is on screen while the first key is read.
  keys.hooks().macro_running = [&] {
    if (top.empty()) {
      top = Chars(0, 1, 12);
      inside = Chars(0, 2, 80);
    }
    return false;
  };
  Enter();
  Finish([&] { prompts.AskTextInBox("Confirm", answer); });
  EXPECT_EQ(top, "\xDA\xC4 Confirm \xC4");
  // The literal is split because c is a hex digit and would otherwise be taken into the \xB3
  // escape.
  EXPECT_EQ(inside.substr(0, 5),
            "\xB3"
            "cmd ");
  EXPECT_EQ(inside.back(), '\xB3');
}

struct NumberCase {
  std::string typed;
  double offered;
  double expected;
};

class PromptNumber : public PromptRig, public ::testing::TestWithParam<NumberCase> {};

// The result tells that Enter ended the question, not that the reply was a number, so it is true
// even for replies that leave the offered value in place.
TEST_P(PromptNumber, EvaluatesTheAnswer) {
  const NumberCase& c = GetParam();
  double value = c.offered;
  Type(c.typed);
  Enter();
  bool done = false;
  Finish([&] { done = prompts.AskNumber("Value: ", value); });
  EXPECT_TRUE(done);
  EXPECT_DOUBLE_EQ(value, c.expected);
  // An answer that is no number leaves nothing pending.
  EXPECT_FALSE(errors.error());
  EXPECT_EQ(errors.message(), "");
}

// Unfinished formulas, quoted text and a division by zero all leave the offered 7 untouched.
INSTANTIATE_TEST_SUITE_P(Answers, PromptNumber,
                         ::testing::Values(NumberCase{"2*3", 1, 6}, NumberCase{"1/4", 0, 0.25},
                                           NumberCase{"2*", 7, 7}, NumberCase{"@SUM(", 7, 7},
                                           NumberCase{"\"text\"", 7, 7}, NumberCase{"1/0", 7, 7},
                                           NumberCase{"", 7, 7}));

TEST_F(PromptText, NumberOffersItsGeneralText) {
  double value = 0.5;
  Enter();
  Finish([&] { prompts.AskNumber("Value: ", value); });
  EXPECT_EQ(Row(1).substr(0, 10), "Value: 0.5");
  EXPECT_EQ(value, 0.5);
}

TEST_F(PromptText, EscInANumberKeepsIt) {
  double value = 12;
  Type("99");
  Esc();
  Esc();
  // Starts as true so that the false checked below can only come from the call.
  bool done = true;
  Finish([&] { done = prompts.AskNumber("Value: ", value); });
  EXPECT_FALSE(done);
  EXPECT_EQ(value, 12);
}

struct IntegerCase {
  int low, high;
  std::string typed;
  int expected;
};

class PromptInteger : public PromptRig, public ::testing::TestWithParam<IntegerCase> {};

TEST_P(PromptInteger, ClampsThenRounds) {
  const IntegerCase& c = GetParam();
  // Starting from the lower bound makes the expected value for "junk" the offered one, kept
  // because the reply does not evaluate.
  int value = c.low;
  Type(c.typed);
  Enter();
  Finish([&] { prompts.AskInteger(c.low, c.high, "Number of Panels ", value); });
  EXPECT_EQ(value, c.expected);
}

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. 7.6 stops at the bound 7 instead of
// becoming 8, and 1E30, far beyond what an int holds, must still come out as 72.
INSTANTIATE_TEST_SUITE_P(
    Answers, PromptInteger,
    ::testing::Values(IntegerCase{1, 400, "500", 400}, IntegerCase{1, 400, "-3", 1},
                      IntegerCase{0, 7, "2.5", 3}, IntegerCase{0, 7, "7.6", 7},
                      IntegerCase{0, 7, "-0.4", 0}, IntegerCase{-5, 5, "-2.5", -3},
                      IntegerCase{0, 72, "1E30", 72}, IntegerCase{0, 72, "-1E30", 0},
                      IntegerCase{0, 72, "junk", 0}));

// AskInteger itself adds the bounds and the question mark to the caller's text, so callers pass
// only the wording before them.
TEST_F(PromptText, IntegerPromptShowsItsBounds) {
  int value = 9;
  Enter();
  Finish([&] { prompts.AskInteger(0, 72, "Enter Column Width: ", value); });
  EXPECT_EQ(Row(1).substr(0, 34), "Enter Column Width: [0..72] ? 9   ");
  EXPECT_EQ(value, 9);
}

// A dot already in the name keeps the extension that was typed, so OLD is neither replaced nor
// followed by WKS.
TEST(AddExtension, OnlyToNamesWithoutDot) {
  EXPECT_EQ(AddExtension("BUDGET", "WKS"), "BUDGET.WKS");
  EXPECT_EQ(AddExtension("BUDGET.OLD", "WKS"), "BUDGET.OLD");
  EXPECT_EQ(AddExtension("", "WKS"), "");
}

}  // namespace
}  // namespace planix
