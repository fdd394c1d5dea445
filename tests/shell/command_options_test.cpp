/*
 * Checks how the command line becomes one text and how options are looked up in it. FromArgs joins
 * the parameters into that text, and the three lookups search it by name; their tables build
 * CommandOptions straight from a text to reach spellings such as a missing final blank. A lookup
 * that finds nothing gives 0 or an empty string, never an error.
 */
#include "shell/command_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace planix {
namespace {

TEST(CommandOptionsTest, ParametersAreJoinedWithABlankAndUpperCased) {
  std::vector<std::string> args = {"/e", "/vm=300", "/dir=c:\\data"};
  EXPECT_EQ(CommandOptions::FromArgs(args).text(), "/E /VM=300 /DIR=C:\\DATA ");
  EXPECT_EQ(CommandOptions::FromArgs(std::vector<std::string>{}).text(), "");
}

TEST(CommandOptionsTest, HasOptionMatchesSubstrings) {
  struct Case {
    const char* text;
    const char* option;
    size_t position;
  };
  // Positions count from 1, which leaves 0 free for "not found". The whole name must fit in the
  // limit: "/Q" at 39 ends on character 40 and is found, one place further it is not.
  const Case cases[] = {
      {"/EVM ", "/E", 1},
      {"/EVM ", "/EV", 1},
      {"/EVM ", "/EVM", 1},
      {"/EVM ", "/EM", 0},
      {"/ATT2 ", "/ATT", 1},
      {"/H2 ", "/H", 1},
      {"/Q /MONO ", "/MONO", 4},
      {"/q ", "/Q", 1},
      {"/Q ", "/NT", 0},
      {"", "/Q", 0},
      // Option names must lie within the first 40 characters.
      {"/DIR=C:\\AAAAAAAAAAAAAAAAAAAAAAAAAAAAAA /Q ", "/Q", 0},
      {"/DIR=C:\\AAAAAAAAAAAAAAAAAAAAAAAAAAAAA /Q ", "/Q", 39},
      {"/DIR=C:\\AAAAAAAAAAAAAAAAAAAAAAAAAAA /MONO ", "/MONO", 0},
      {"/DIR=C:\\AAAAAAAAAAAAAAAAAAAAAAAAAA /MONO ", "/MONO", 36},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.option);
    EXPECT_EQ(CommandOptions(c.text).HasOption(c.option), c.position);
  }
}

// An option without a value and an absent option both give "", so this lookup cannot tell them
// apart.
TEST(CommandOptionsTest, OptionValueEndsAtBlankSlashOrSemicolon) {
  struct Case {
    const char* text;
    const char* option;
    const char* value;
  };
  const Case cases[] = {
      {"/CFG=C:\\X.CFG /Q ", "/CFG=", "C:\\X.CFG"},
      {"/AUTO=BUDGET.WKS/Q ", "/AUTO=", "BUDGET.WKS"},
      {"/VP=D:\\SWAP;X ", "/VP=", "D:\\SWAP"},
      {"/DIR=", "/DIR=", ""},
      {"/Q ", "/DIR=", ""},
      // A value is read whole even where it runs past the 40th character.
      {"/DIR=C:\\A\\VERY\\LONG\\PATH\\THAT\\GOES\\ON\\AND\\ON\\ ",
       "/DIR=", "C:\\A\\VERY\\LONG\\PATH\\THAT\\GOES\\ON\\AND\\ON\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CommandOptions(c.text).OptionValue(c.option), c.value);
  }
}

// Digits are read up to the first other character, and a number too large is held at 32767.
TEST(CommandOptionsTest, OptionNumberSkipsOneSeparatorAfterAThreeCharacterOption) {
  struct Case {
    const char* text;
    const char* option;
    int number;
  };
  const Case cases[] = {
      {"/VM=300 ", "/VM", 300},  {"/VM:300 ", "/VM", 300},
      {"/VM 300 ", "/VM", 300},  {"/VM ", "/VM", 0},
      {"/VM=X ", "/VM", 0},      {"/VM300 ", "/VM", 0},  // the "3" is the skipped separator
      {"/MS=12 /Q ", "/MS", 12}, {"/VI=99999999 ", "/VI", 32767},
      {"/BK=25 ", "/BK=", 25},  // four characters: nothing skipped
      {"/Q ", "/VM", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CommandOptions(c.text).OptionNumber(c.option), c.number);
  }
}

}  // namespace
}  // namespace planix
