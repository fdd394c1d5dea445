/*
 * Checks how KeyInput turns raw keyboard words, mouse buttons and macro text into key codes, and
 * what it does while it waits. The first group of tests pushes words into a machine's keyboard and
 * reads them back, with hooks standing in for the macro player. The second group gives the machine
 * a front end that moves the clock forward a minute per wait, so that the clock display and screen
 * blanking can be followed without real time passing. Hooks have to be set before the read that is
 * expected to call them.
 */
#include "ui/key_input.h"

#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "ui/text_screen.h"

namespace planix {
namespace {

class KeyInputTest : public ::testing::Test {
 protected:
  KeyInputTest() : screen_(machine_), keys_(machine_, screen_) { screen_.SetScreen(0); }

  // Pushes one word and reads once, so a key that yields no code must come back as kNone instead
  // of making the reader wait for another.
  KeyCode Read(uint16_t word) {
    machine_.keyboard().Push(word);
    return keys_.ReadKeyCode();
  }

  // The declaration order matters: members are constructed from top to bottom, and screen_ and
  // keys_ are built from the ones before them.
  Machine machine_;
  TextScreen screen_;
  KeyInput keys_;
};

// A BIOS key word has the scan code in its high byte and the character in its low byte. Keys
// without a character have a low byte of 0, so Ext(72) is 0x4800.
constexpr uint16_t Ext(int scan_code) { return static_cast<uint16_t>(scan_code << 8); }

TEST_F(KeyInputTest, TranslatesBiosKeys) {
  // Several words may lead to one code: Ext(67) and 0x2E03 both give kCalc, Ext(15) and Ext(115)
  // both give kBackTab. For a plain character the low byte is the code, so 0x1E41 gives 'A'.
  const std::pair<uint16_t, KeyCode> cases[] = {
      {Ext(63), key::kGoto},     {Ext(117), key::kCtrlEnd}, {Ext(15), key::kBackTab},
      {Ext(115), key::kBackTab}, {Ext(116), key::kTab},     {0x0F09, key::kTab},
      {Ext(67), key::kCalc},     {0x2E03, key::kCalc},      {Ext(59), key::kHelp},
      {0x2B1C, key::kHelp},      {0x1C0D, key::kEnter},     {0x1E41, 'A'},
      {Ext(133), key::kNone},    {Ext(72), key::kUp},       {Ext(68), key::kGraph},
  };
  for (const auto& [word, code] : cases) {
    SCOPED_TRACE(word);
    EXPECT_EQ(Read(word), code);
  }
}

TEST_F(KeyInputTest, DropsCtrlAAndKeyboardCtrlT) {
  machine_.keyboard().Push(0x1E01);  // Ctrl+A
  machine_.keyboard().Push(0x1414);  // Ctrl+T: only macro text may carry 20
  machine_.keyboard().Push(0x1E61);
  // One read has to skip both dropped words and go on to the third; returning kNone for them would
  // fail here.
  EXPECT_EQ(keys_.ReadKeyCode(), 'a');
}

TEST_F(KeyInputTest, AltLetterStartsMacroOrBeeps) {
  // With no start_alt_macro hook set, the letter has no macro to start, so the read beeps and
  // returns kNone.
  EXPECT_EQ(Read(AltKeyWord('X')), key::kNone);
  EXPECT_EQ(machine_.events().Lines().size(), 1u);
  EXPECT_EQ(machine_.events().Lines()[0], "beep");

  char asked = 0;
  // The hook's answer decides the code: true for 'M' makes the read return kEnter, false for '7'
  // gives kNone. `asked` shows that the hook was consulted in both cases, digits included.
  keys_.hooks().start_alt_macro = [&](char letter) {
    asked = letter;
    return letter == 'M';
  };
  EXPECT_EQ(Read(AltKeyWord('M')), key::kEnter);
  EXPECT_EQ(asked, 'M');
  EXPECT_EQ(Read(AltKeyWord('7')), key::kNone);
  EXPECT_EQ(asked, '7');
}

TEST_F(KeyInputTest, MacroKeysComeFirstAndCommandPrefixRuns) {
  std::vector<KeyCode> text = {'1', key::kMacroCommand, '2'};
  size_t next = 0;
  int commands = 0;
  keys_.hooks().macro_running = [&] { return next < text.size(); };
  // The hook advances `next` itself, and macro_running turns false once all three codes are taken.
  // The keyboard stays empty, so both characters must come from the macro.
  keys_.hooks().macro_next_key = [&]() -> std::optional<KeyCode> { return text[next++]; };
  keys_.hooks().run_macro_command = [&] { ++commands; };
  EXPECT_EQ(keys_.ReadKeyCode(), '1');
  // This single read takes the prefix, runs the command and goes on to '2'; the prefix itself is
  // never handed to the caller.
  EXPECT_EQ(keys_.ReadKeyCode(), '2');
  EXPECT_EQ(commands, 1);
}

TEST_F(KeyInputTest, ComposeBufferStopsAt2048Keys) {
  keys_.SetComposing(true);
  for (int i = 0; i < 2100; ++i) machine_.keyboard().Push(0x1E61);
  // Reading continues past the limit: keys that no longer fit are still consumed, but the buffer
  // stops growing at kComposeLimit.
  for (int i = 0; i < 2100; ++i) keys_.ReadKeyCode();
  EXPECT_EQ(keys_.compose_buffer().size(), KeyInput::kComposeLimit);
}

TEST_F(KeyInputTest, MouseButtonsBecomeKeys) {
  machine_.mouse().SetButtons(Mouse::kLeft);
  EXPECT_EQ(keys_.ReadKeyCode(), key::kGoto);
  machine_.mouse().SetButtons(Mouse::kRight);
  EXPECT_EQ(keys_.ReadKeyCode(), key::kEsc);
  // The right button was the last one set, yet with no mouse present both queries must answer
  // false.
  machine_.mouse().SetPresent(false);
  EXPECT_FALSE(keys_.LeftButton());
  EXPECT_FALSE(keys_.OtherButton());
}

TEST_F(KeyInputTest, InsKeyFlipsBiosInsertBit) {
  // The bit is compared with its earlier value instead of a fixed one, so the test holds whatever
  // state the keyboard starts in.
  uint8_t before = machine_.keyboard().ShiftFlags() & shift::kInsert;
  EXPECT_EQ(Read(Ext(82)), key::kIns);
  EXPECT_NE(machine_.keyboard().ShiftFlags() & shift::kInsert, before);
}

}  // namespace
}  // namespace planix

namespace planix {
namespace {

// A front end whose every wait is one minute of idle time; after `idle_waits`
// waits it types the queued words one per wait.
class MinuteFrontEnd : public FrontEnd {
 public:
  explicit MinuteFrontEnd(int idle_waits, std::vector<uint16_t> words)
      : idle_waits_(idle_waits), words_(std::move(words)) {}
  void WaitForInput(Machine& machine, int) override {
    if (idle_waits_ > 0) {
      --idle_waits_;
      // The cast drops the fraction of a tick, so one more is added to make sure that a full
      // minute passes.
      machine.clock().Advance(static_cast<uint32_t>(60 * Clock::kTicksPerSecond) + 1);
      return;
    }
    // Running out of words ends the session by exception; otherwise a read that expects more keys
    // than were queued would wait forever.
    if (next_ >= words_.size()) throw SessionEnd{3};
    machine.keyboard().Push(words_[next_++]);
  }
  void Poll(Machine&) override {}
  void Present(const Machine&) override {}
  void Bell() override {}
  bool Headless() const override { return true; }

 private:
  int idle_waits_;
  std::vector<uint16_t> words_;
  size_t next_ = 0;
};

TEST(KeyInputIdle, ClockShowsAndBlankingRestoresOnAnyKey) {
  MachineOptions options;
  options.time = DosDateTime{2000, 1, 1, 13, 5, 30, 0};
  // From 13:05:30 the waits lead through 13:06:30 and past the two-minute blanking limit before
  // the first word is typed. That word, 'a', is used up by the wake-up.
  Machine machine(options, std::make_unique<MinuteFrontEnd>(4, std::vector<uint16_t>{0x1E61, 0x3062}));
  TextScreen screen(machine);
  screen.SetScreen(0);
  KeyInput keys(machine, screen);
  std::vector<std::string> clocks;
  int redraws = 0;
  keys.hooks().show_clock = [&](const std::string& text) { clocks.push_back(text); };
  keys.hooks().redraw_all = [&] {
    ++redraws;
    // Checked inside the hook because the order matters here: the redraw must be requested while
    // cell (0, 0) still has the blank attribute.
    EXPECT_EQ(machine.video().At(0, 0).attr, 0);  // blanked until the key
  };
  keys.SetBlankMinutes(2);
  // The first key only ends the blanking; the second is delivered.
  EXPECT_EQ(keys.ReadKeyCode(), 'b');
  EXPECT_EQ(redraws, 1);
  ASSERT_GE(clocks.size(), 2u);
  EXPECT_EQ(clocks[0], " 1:05 pm");
  EXPECT_EQ(clocks[1], " 1:06 pm");
}

TEST(KeyInputIdle, BlankingNeverWhenSetToNever) {
  MachineOptions options;
  options.time = DosDateTime{};
  Machine machine(options, std::make_unique<MinuteFrontEnd>(40, std::vector<uint16_t>{0x1E61}));
  TextScreen screen(machine);
  screen.SetScreen(0);
  KeyInput keys(machine, screen);
  int redraws = 0;
  keys.hooks().redraw_all = [&] { ++redraws; };
  // 32767 switches blanking off. After 40 idle minutes the first key is therefore delivered as 'a'
  // and not swallowed by a wake-up.
  keys.SetBlankMinutes(32767);
  EXPECT_EQ(keys.ReadKeyCode(), 'a');
  EXPECT_EQ(redraws, 0);
}

// While a full-screen view owns the screen the idle loop draws no clock and
// no lock-key marks into it; the clock comes back once the view is gone.
TEST(KeyInputIdle, AViewThatOwnsTheScreenGetsNoClockOrLockMarks) {
  MachineOptions options;
  options.time = DosDateTime{2000, 1, 1, 13, 5, 30, 0};
  Machine machine(options,
                  std::make_unique<MinuteFrontEnd>(3, std::vector<uint16_t>{0x1E61, 0x3062}));
  TextScreen screen(machine);
  screen.SetScreen(0);
  KeyInput keys(machine, screen);
  std::vector<std::string> clocks;
  int lock_marks = 0;
  keys.hooks().show_clock = [&](const std::string& text) { clocks.push_back(text); };
  keys.hooks().lock_keys_changed = [&](uint8_t) { ++lock_marks; };
  keys.SetBlankMinutes(32767);
  // Taken before the lock key is toggled and before the three idle minutes pass, so both the clock
  // and the lock marks have a reason to be drawn during the first read.
  screen.TakeForView();
  machine.keyboard().ToggleShiftBit(shift::kScrollLock);
  EXPECT_EQ(keys.ReadKeyCode(), 'a');
  EXPECT_TRUE(clocks.empty());
  EXPECT_EQ(lock_marks, 0);
  screen.ReleaseFromView();
  EXPECT_EQ(keys.ReadKeyCode(), 'b');
  ASSERT_EQ(clocks.size(), 1u) << "drawn afresh after the view";
  // The three minutes spent under the view still count: 13:05:30 has become 13:08:30 by the time
  // the clock is drawn again.
  EXPECT_EQ(clocks[0], " 1:08 pm");
}

}  // namespace
}  // namespace planix
