/*
 * Parses key scripts into lists of items and compares kind and value with a table; no key reaches
 * a machine, since just the parse result is looked at. Malformed scripts need to give a non-empty
 * error, whose wording is left open. The mouse cell of a click is checked apart from the table.
 */
#include "platform/key_script.h"

#include <gtest/gtest.h>

#include "platform/keyboard.h"

namespace planix {
namespace {

using K = ScriptItem::Kind;

struct ScriptCase {
  const char* text;
  // A key's number is scan code times 256 plus character: Ctrl+A is 30 << 8 | 1, or 0x1E01. A
  // plain 'a' is expected with a zero scan code.
  std::vector<std::pair<K, int>> expected;  // kind and word/count
};

TEST(KeyScript, ParsesNamedKeysCharactersAndMouse) {
  const ScriptCase cases[] = {
      {"ab", {{K::kKey, 'a'}, {K::kKey, 'b'}}},
      {"{Enter}{esc}{F10}", {{K::kKey, 0x1C0D}, {K::kKey, 0x011B}, {K::kKey, 68 << 8}}},
      {"{Down 3}", {{K::kKey, 80 << 8}, {K::kKey, 80 << 8}, {K::kKey, 80 << 8}}},
      {"{{x", {{K::kKey, '{'}, {K::kKey, 'x'}}},
      {"{Ctrl+A}{Ctrl+Z}", {{K::kKey, 30 << 8 | 1}, {K::kKey, 44 << 8 | 26}}},
      {"{Alt+X}{Alt+1}{Alt+0}", {{K::kKey, 45 << 8}, {K::kKey, 120 << 8}, {K::kKey, 129 << 8}}},
      {"{BackTab}{Ctrl+PgUp}", {{K::kKey, 15 << 8}, {K::kKey, 132 << 8}}},
      {"{Click 3,4}", {{K::kPress, 0}, {K::kRelease, 0}}},
      {"{Wait 18}{Interrupt}{Snap}", {{K::kWait, 18}, {K::kInterrupt, 0}, {K::kSnap, 0}}},
      {"{ScrollLock}", {{K::kLockToggle, shift::kScrollLock}}},
      // UTF-8 is mapped back to code page 437.
      {"\xC3\xA9\xE2\x94\x82", {{K::kKey, 0x82}, {K::kKey, 0xB3}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    KeyScript script = ParseKeyScript(c.text);
    ASSERT_EQ(script.error, "");
    ASSERT_EQ(script.items.size(), c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(script.items[i].kind, c.expected[i].first);
      int value = script.items[i].kind == K::kWait ? script.items[i].count : script.items[i].word;
      // The 0 beside a press or release in the table is a filler and is not compared; the cell is
      // checked after the loop.
      if (c.expected[i].first != K::kPress && c.expected[i].first != K::kRelease) {
        EXPECT_EQ(value, c.expected[i].second) << "item " << i;
      }
    }
  }
  KeyScript click = ParseKeyScript("{Click 3,4}");
  EXPECT_EQ(click.items[0].col, 3);
  EXPECT_EQ(click.items[0].row, 4);
}

TEST(KeyScript, RejectsMalformedScripts) {
  for (const char* text : {"{Nope}", "{Enter", "{Down x}", "{Click 3}", "{Wait}", "\xFF"}) {
    SCOPED_TRACE(text);
    EXPECT_NE(ParseKeyScript(text).error, "");
  }
}

}  // namespace
}  // namespace planix
