// The expansion of macro text into keys, and the serial settings text.
#include "macro/macro_expander.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "macro/macro_engine.h"
#include "macro/macro_names.h"

namespace planix {
namespace {

// The number callback relies on std::stod, which throws when no digits can be read, so a case with
// a count must give a numeric one. SUB1 is the sole range name; {FOO} therefore ends as a syntax
// error while {SUB1} becomes a call.
MacroExpansion Expand(std::string_view text) {
  MacroExpanderContext context;
  context.is_range_name = [](std::string_view name) { return name == "SUB1"; };
  context.number = [](std::string_view t) { return std::stod(std::string(t)); };
  MacroExpansion out;
  ExpandMacroText(text, context, out);
  return out;
}

// Building the string from iterators keeps embedded zero bytes, which {?} needs: its whole
// expansion is one zero key.
std::string Keys(std::string_view text) {
  const MacroExpansion e = Expand(text);
  return std::string(e.keys.begin(), e.keys.end());
}

TEST(MacroExpanderTest, TextGivesKeys) {
  struct Case {
    std::string_view text;
    std::string keys;
  };
  // Expected strings such as "\x14" "EA1" are split because a hex escape takes every hex digit
  // after it, so "\x14EA1" would be read as one escape. A syntax error shows as the two keys 14h
  // and 11h, after whatever keys came before it: "ab{FOO" keeps its "ab".
  const Case cases[] = {
      {"{DN 3}~", "\x10\x10\x10\r"},
      {"{RIGHT}{RT}{R}", "\x04\x04\x04"},
      {"{D}", "\x10"},
      {"{dn 0}", "\x10"},      // a count below 1 counts as 1
      {"{DN 40000}", "\x10"},  // so does one of 32767 or more
      {"{LET A1,5}",
       "\x14"
       "EA1\r5\r"},
      {"{LET A1 5}",
       "\x14"
       "EA1\r5\r"},
      {"{GOTO A1}", std::string("\x06") + "A1\r"},
      {"{BLANK B2}", "/REB2\r"},
      {"{HELP/NA}", "HELP"},
      {"{?}", std::string(1, '\0')},
      {"{SUB1}",
       "\x14"
       "CSUB1\r"},
      {"{FOO}", "\x14\x11"},
      {"ab{FOO", "ab\x14\x11"},
      {"{LET A1,@SUM(B1,B2)}",
       "\x14"
       "EA1\r@SUM(B1,B2)\r"},
      {"{WRITE \"a, b}\"}", "\x14o\"a, b}\"\r"},
      {"{LET A1,(2 + 3}", "\x14\x11"},  // the parenthesis never closes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(Keys(c.text), c.keys);
  }
}

TEST(MacroExpanderTest, CommandsKeepTheirArgumentsAsOneUnit) {
  const MacroExpansion e = Expand("{LET A1}{DN}");
  ASSERT_EQ(e.commands.size(), 1u);
  EXPECT_EQ(e.commands[0].args, 1);
  EXPECT_EQ(e.commands[0].end, 5u);  // 20, E, A, 1, Enter: Down is not its argument
  EXPECT_EQ(e.keys.back(), 16);
  EXPECT_EQ(e.CommandAt(0), &e.commands[0]);
  // Key 1 lies inside the command that starts at key 0, so a look-up succeeds at a command's first
  // key and not within it.
  EXPECT_EQ(e.CommandAt(1), nullptr);
}

TEST(MacroExpanderTest, ExpansionIsNotCutAt240Keys) {
  EXPECT_EQ(Expand("{DN 5000}").keys.size(), 5000u);
  std::string many;
  // 32766 is the largest count that isn't taken as 1. Twenty-four of them give 786,384 keys.
  for (int i = 0; i < 24; ++i) many += "{DN 32766}";
  EXPECT_EQ(Expand(many).keys.size(), 24u * 32766u);
}

TEST(MacroExpanderTest, HostileTextEndsInASyntaxError) {
  const std::string braces(240, '{');
  EXPECT_EQ(Keys(braces), "\x14\x11");
  const std::string long_name = "{" + std::string(300, 'X') + "}";
  EXPECT_EQ(Keys(long_name), "\x14\x11");
  // The three quotation marks leave a string open, so the closing brace is part of that string.
  EXPECT_EQ(Keys("{LET A1,\"(\"\"}"), "\x14\x11");
}

TEST(MacroNamesTest, EveryNameIsFoundInTableOrder) {
  const auto names = MacroNames();
  ASSERT_EQ(names.size(), 98u);
  EXPECT_EQ(names[0].name, "?");
  EXPECT_EQ(names[34].name, "INSON");  // before INSOFF, as the table has it
  EXPECT_EQ(names[97].name, "WINDOWSON");
  // Comparing addresses also catches duplicates: a second entry of the same name would get the
  // first one's address.
  for (const MacroName& entry : names) EXPECT_EQ(FindMacroName(entry.name), &entry) << entry.name;
  EXPECT_EQ(FindMacroName("NOPE"), nullptr);
  EXPECT_EQ(FindMacroName("BREAKOFF")->code, FindMacroName("ESCOFF")->code);
}

TEST(SerialSettingsTest, ParameterByte) {
  struct Case {
    std::string_view text;
    int port;
    int params;
  };
  // The byte is speed * 32 + parity * 8 + stop bits + data bits. The first case gives 128 + 24 + 0
  // + 2 = 154. 19200 shares the 7 of 9600, and a stop field of 5 counts like 2.
  const Case cases[] = {
      {"COM1,1200,E,7,1", 1, 4 * 32 + 3 * 8 + 0 + 2},
      {"com2:9600:n:8:2", 2, 7 * 32 + 0 + 4 + 3},
      {"COM1,110,O,8,1", 1, 0 + 8 + 0 + 3},
      {"COM1,19200,X,7,5", 1, 7 * 32 + 16 + 4 + 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    const SerialLineSettings s = ParseSerialSettings(c.text, {});
    EXPECT_EQ(s.port, c.port);
    EXPECT_EQ(s.params, c.params);
  }
  const SerialLineSettings s = ParseSerialSettings("COM1,1200,N,8,1,40,x", {});
  EXPECT_EQ(s.max_reply, 40);
  EXPECT_EQ(s.timeout_count, 100);  // not numeric: kept
}

TEST(SerialSettingsTest, Escapes) {
  // The leading bar turns escapes on and is dropped. Digits are decimal, so \065 is "A"; \999
  // exceeds a byte and \06 is a digit short, so both stay as text.
  EXPECT_EQ(SerialEscapes("|\\065\\066C"), "ABC");
  EXPECT_EQ(SerialEscapes("\\065"), "\\065");
  EXPECT_EQ(SerialEscapes("|\\999\\06"), "\\999\\06");
}

}  // namespace
}  // namespace planix
