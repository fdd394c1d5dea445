/*
 * Feeds raw terminal bytes to a TerminalKeyDecoder and checks the key words, lock toggles and
 * mouse reports it appends to a vector. The table tests run each case through Decode with a new
 * decoder, so neither a held button nor half a sequence carries over to the next case, and compare
 * the results as text made by Describe. An unfinished escape sequence stays pending in the decoder
 * until more bytes complete it or Timeout settles it, which is why the cases say whether the delay
 * passes.
 */
#include "platform/terminal_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/mouse.h"

namespace planix {
namespace {

using In = TerminalInput;

// A key word has the scan code in its high byte and the character in its low byte: 0x1C0D is scan
// code 0x1C with a carriage return. Plain text comes with scan code 0, so Key('a') is 0x0061.
In Key(int word) {
  return In::Key(static_cast<uint16_t>(word));
}
// Keys without a character have a zero low byte: Ext(45), Alt+X, is 0x2D00.
In Ext(int scan_code) {
  return In::Key(static_cast<uint16_t>(scan_code << 8));
}

// Turns a list into one line of text, so that a failed comparison shows readable events. Order and
// number of events count too, since each adds its own entry.
std::string Describe(const std::vector<In>& inputs) {
  std::string s;
  // The longest entry is a mouse report: three ints of up to 11 characters make 43 with the fixed
  // text, and the terminator makes 44.
  char buf[48];
  for (const In& in : inputs) {
    if (in.kind == In::Kind::kKey) {
      std::snprintf(buf, sizeof buf, "key %04X ", in.key_word);
    } else if (in.kind == In::Kind::kMouse) {
      std::snprintf(buf, sizeof buf, "mouse %d,%d b%d ", in.col, in.row, in.buttons);
    } else {
      std::snprintf(buf, sizeof buf, "lock %02X ", in.lock_bit);
    }
    s += buf;
  }
  return s;
}

// The bytes are a std::string so that a case can build them, as the overlong sequence does.
// Literals convert up to their first zero byte, so a case with a NUL in it would need an explicit
// length.
struct DecodeCase {
  const char* what;
  std::string bytes;
  bool timeout_after;  // the escape delay passes after the bytes
  std::vector<In> expected;
};

std::vector<In> Decode(const std::string& bytes, bool timeout_after) {
  TerminalKeyDecoder decoder;
  // The clamping cases depend on this size: a report for column 200, row 90 must end at 79, 24.
  decoder.SetScreenSize(80, 25);
  std::vector<In> out;
  decoder.Feed(bytes, out);
  // Without this call a lone ESC gives no event, because it may still be the start of a sequence.
  if (timeout_after) decoder.Timeout(out);
  return out;
}

TEST(TerminalKeyDecoder, TurnsTerminalBytesIntoBiosKeyWords) {
  // In the CSI forms the number after the semicolon is the modifier: 2 is Shift, 3 Alt and 5 Ctrl,
  // so "15;5~" is Ctrl+F5. The Alt+digit bytes are split into several literals because a hex
  // escape takes in every hex digit after it, and "\x1b5" would be read as one number.
  const DecodeCase cases[] = {
      {"printable", "a1", false, {Key('a'), Key('1')}},
      {"Backspace (DEL) and Ctrl+H", "\x7f\x08", false, {Key(0x0E08), Key(0x0E08)}},
      {"Enter and Tab", "\r\t", false, {Key(0x1C0D), Key(0x0F09)}},
      {"Ctrl+A, Ctrl+C, Ctrl+Z pass through raw",
       "\x01\x03\x1a",
       false,
       {Key(0x1E01), Key(0x2E03), Key(0x2C1A)}},
      {"Ctrl+\\", "\x1c", false, {Key(0x2B1C)}},
      {"UTF-8 mapped to code page 437", "\xC3\xA9\xE2\x94\x82", false, {Key(0x82), Key(0xB3)}},
      {"UTF-8 outside the code page is dropped", "\xE2\x82\xACz", false, {Key('z')}},
      {"malformed UTF-8 is dropped, the next byte kept", "\xff\xC3(", false, {Key('(')}},
      {"a pasted control picture is no control key", "\xE2\x98\xBA", false, {}},

      {"Alt+letter is ESC then the letter", "\x1bx", false, {Ext(45)}},
      {"Alt+Shift+letter is the same Alt key", "\x1bX", false, {Ext(45)}},
      {"Alt+digit",
       "\x1b"
       "5\x1b"
       "0",
       false,
       {Ext(124), Ext(129)}},
      {"lone ESC after the delay", "\x1b", true, {Key(0x011B)}},
      {"no ESC before the delay passes", "\x1b", false, {}},
      {"ESC ESC", "\x1b\x1b", true, {Key(0x011B), Key(0x011B)}},
      {"ESC then punctuation is both keys", "\x1b/", false, {Key(0x011B), Key('/')}},
      {"ESC O alone is Alt+O", "\x1bO", true, {Ext(24)}},

      {"F1 in SS3, VT220 and Linux console forms",
       "\x1bOP\x1b[11~\x1b[[A",
       false,
       {Ext(59), Ext(59), Ext(59)}},
      {"F5..F10",
       "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
       false,
       {Ext(63), Ext(64), Ext(65), Ext(66), Ext(67), Ext(68)}},
      {"F11", "\x1b[23~", false, {Ext(133)}},
      {"Shift+F1, Ctrl+F5, Alt+F10, Shift+F11",
       "\x1b[1;2P\x1b[15;5~\x1b[21;3~\x1b[23;2~",
       false,
       {Ext(84), Ext(98), Ext(113), Ext(135)}},
      {"F12, Shift+F12 and Ctrl+F12 are the lock keys",
       "\x1b[24~\x1b[24;2~\x1b[24;5~",
       false,
       {In::Lock(shift::kScrollLock), In::Lock(shift::kNumLock), In::Lock(shift::kCapsLock)}},

      {"arrows in CSI and SS3 forms",
       "\x1b[A\x1bOB\x1b[C\x1bOD",
       false,
       {Ext(72), Ext(80), Ext(77), Ext(75)}},
      {"Ctrl+Left and Ctrl+Right (xterm, rxvt)",
       "\x1b[1;5D\x1b[1;5C\x1bOd\x1bOc",
       false,
       {Ext(115), Ext(116), Ext(115), Ext(116)}},
      {"Shift+arrow is the arrow", "\x1b[1;2A\x1b[b", false, {Ext(72), Ext(80)}},
      {"Home and End, every form",
       "\x1b[H\x1b[1~\x1b[7~\x1bOH\x1b[F\x1b[4~\x1b[8~",
       false,
       {Ext(71), Ext(71), Ext(71), Ext(71), Ext(79), Ext(79), Ext(79)}},
      {"Ctrl+End (xterm, rxvt)", "\x1b[1;5F\x1b[8^", false, {Ext(117), Ext(117)}},
      {"PgUp, PgDn, Ctrl+PgUp, Ctrl+PgDn",
       "\x1b[5~\x1b[6~\x1b[5;5~\x1b[6^",
       false,
       {Ext(73), Ext(81), Ext(132), Ext(118)}},
      {"Ins and Del", "\x1b[2~\x1b[3~", false, {Ext(82), Ext(83)}},
      {"Shift+Tab", "\x1b[Z", false, {Ext(15)}},
      {"keypad Enter in application mode", "\x1bOM", false, {Key(0x1C0D)}},
      {"a key right after a sequence", "\x1b[Aq", false, {Ext(72), Key('q')}},

      {"unknown tilde number", "\x1b[99~", false, {}},
      {"device attribute answer", "\x1b[?1;2c", false, {}},
      {"bracketed paste marks", "\x1b[200~x\x1b[201~", false, {Key('x')}},
      {"unknown final byte", "\x1b[1;5X", false, {}},
      {"overlong sequence is consumed whole",
       "\x1b[" + std::string(40, '1') + "~a",
       false,
       {Key('a')}},
      {"partial sequence dropped at the delay", "\x1b[1", true, {}},
      {"a control byte breaks a sequence and counts", "\x1b[1\r", false, {Key(0x1C0D)}},
  };
  for (const DecodeCase& c : cases) {
    // One test runs the whole table, so the trace is what names the failing case.
    SCOPED_TRACE(c.what);
    std::vector<In> got = Decode(c.bytes, c.timeout_after);
    EXPECT_EQ(Describe(got), Describe(c.expected));
  }
}

TEST(TerminalKeyDecoder, PartialSequenceDoesNotLeakIntoTheNextKey) {
  TerminalKeyDecoder decoder;
  std::vector<In> out;
  decoder.Feed("\x1b[1", out);
  EXPECT_TRUE(decoder.Pending());
  // The delay ends the sequence without an event. If "\x1b[1" were kept, the next byte would
  // complete "\x1b[1A", a form of Up.
  decoder.Timeout(out);
  EXPECT_FALSE(decoder.Pending());
  decoder.Feed("A", out);  // an 'A' typed later is the letter, not Up
  EXPECT_EQ(Describe(out), Describe({Key('A')}));
}

TEST(TerminalKeyDecoder, MouseReportsGiveCellAndLevelButtons) {
  constexpr uint8_t L = Mouse::kLeft, R = Mouse::kRight, M = Mouse::kMiddle;
  // Reports count cells from 1, events from 0: "10;5" is cell 9, 4. In SGR reports button 0 is
  // left, 1 middle and 2 right, 32 is added for motion, and a final 'm' means release. So 35 is
  // motion with no button (32 + 3). X10 reports add 32 to each value: 0x25 is column 5, cell 4,
  // and '#' is 3, a release. The buttons in an event are those held after the report, which is why
  // middle pressed after right gives R | M.
  const DecodeCase cases[] = {
      {"SGR left press and release",
       "\x1b[<0;10;5M\x1b[<0;10;5m",
       false,
       {In::MouseAt(9, 4, L), In::MouseAt(9, 4, 0)}},
      {"right and middle",
       "\x1b[<2;1;1M\x1b[<1;3;3M",
       false,
       {In::MouseAt(0, 0, R), In::MouseAt(2, 2, R | M)}},
      {"drag keeps the button down",
       "\x1b[<0;2;2M\x1b[<32;20;6M",
       false,
       {In::MouseAt(1, 1, L), In::MouseAt(19, 5, L)}},
      {"releasing one of two buttons",
       "\x1b[<0;1;1M\x1b[<2;1;1M\x1b[<0;1;1m",
       false,
       {In::MouseAt(0, 0, L), In::MouseAt(0, 0, L | R), In::MouseAt(0, 0, R)}},
      {"a move with nothing held clears missed releases",
       "\x1b[<0;1;1M\x1b[<35;4;2M",
       false,
       {In::MouseAt(0, 0, L), In::MouseAt(3, 1, 0)}},
      {"clamped to the screen",
       "\x1b[<0;200;90M\x1b[<0;0;0m",
       false,
       {In::MouseAt(79, 24, L), In::MouseAt(0, 0, 0)}},
      {"wheel is no PC button", "\x1b[<64;5;5M\x1b[<65;5;5M", false, {}},
      {"X10 press and release",
       "\x1b[M \x25\x23\x1b[M#\x25\x23",
       false,
       {In::MouseAt(4, 2, L), In::MouseAt(4, 2, 0)}},
      {"malformed SGR report", "\x1b[<0;5M\x1b[<0;1:2;1M", false, {}},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Describe(Decode(c.bytes, c.timeout_after)), Describe(c.expected));
  }
}

}  // namespace
}  // namespace planix
