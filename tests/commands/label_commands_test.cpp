/*
 * Sets label prefixes through the scripted dialogue: the menu choice itself, the prefix of labels
 * already in a range, and the default for labels stored later. Each routine takes its answers from
 * choices and ranges, which must be filled before the call.
 */
#include "commands/label_commands.h"

#include "command_fixture.h"

namespace planix {
namespace {

TEST_F(CommandFixture, PrefixItemsGiveTheirCharacters) {
  const std::vector<uint8_t> expected{'\'', '^', '"', 0xAF, 0xAE};
  for (int item = 1; item <= 5; ++item) {
    dialogue.choices = {item};
    EXPECT_EQ(ChooseLabelPrefix(dialogue), expected[static_cast<size_t>(item - 1)]) << item;
  }
  dialogue.choices = {6};
  EXPECT_FALSE(ChooseLabelPrefix(dialogue).has_value());
  const std::string text = LabelPrefixOptionText();
  // The expected strings are built with a length because a zero byte inside them would otherwise
  // end them early.
  EXPECT_EQ(text.substr(18, 10), std::string("Dot:\0L\xAF...", 10));
  EXPECT_EQ(text.substr(29), std::string("Dot:\0\xAE...R ", 11));
}

TEST_F(CommandFixture, RangePrefixReplacesOnlyLabelPrefixes) {
  Label(At(0, 0), "abc");
  Label(At(0, 1), "^mid");
  Number(At(0, 2), 5);
  Label(At(1, 0), "outside");
  // Item 3 is the double quote. The number in the range keeps its value, and the label in B1,
  // outside the range, keeps its prefix.
  dialogue.choices = {3};
  dialogue.ranges = {Span(0, 0, 0, 2)};
  RangeLabelPrefixCommand(context);
  EXPECT_EQ(dialogue.asked[1], "PREFIX");
  EXPECT_EQ(store.LabelText(store.FindCell(At(0, 0))), "\"abc");
  EXPECT_EQ(store.LabelText(store.FindCell(At(0, 1))), "\"mid");
  EXPECT_EQ(store.ValueAt(At(0, 2)), 5);
  EXPECT_EQ(store.LabelText(store.FindCell(At(1, 0))), "'outside");
}

TEST_F(CommandFixture, GlobalPrefixIsTheDefaultForNewLabels) {
  dialogue.choices = {2};
  GlobalLabelPrefixCommand(context);
  EXPECT_EQ(store.default_label_prefix(), '^');
  Label(At(0, 0), "x");
  EXPECT_EQ(store.LabelText(store.FindCell(At(0, 0))), "^x");
  dialogue.choices = {};  // ESC keeps it
  GlobalLabelPrefixCommand(context);
  EXPECT_EQ(store.default_label_prefix(), '^');
}

}  // namespace
}  // namespace planix
