// The terminal front end against a pseudo-terminal: what the program draws
// reaches the terminal only as code page 437 pictures, and what the terminal
// sends reaches the machine's keyboard and mouse.
#include "platform/terminal_front_end.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/machine.h"

namespace planix {
namespace {

class TerminalFrontEndTest : public testing::Test {
 protected:
  void SetUp() override {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master_, 0);
    ASSERT_EQ(grantpt(master_), 0);
    ASSERT_EQ(unlockpt(master_), 0);
    slave_ = std::fopen(ptsname(master_), "r+");
    ASSERT_NE(slave_, nullptr);
    Open("xterm-256color", MachineOptions{});
  }
  void Open(const char* term, const MachineOptions& options) {
    front_end_.reset();
    front_end_ = std::make_unique<TerminalFrontEnd>(options, slave_, slave_, term);
    Drain();
  }
  void TearDown() override {
    front_end_.reset();
    if (slave_ != nullptr) std::fclose(slave_);
    if (master_ >= 0) close(master_);
  }

  // Everything the front end wrote, until the terminal is quiet for 50 ms.
  std::string Drain() {
    std::string out;
    char buf[4096];
    for (;;) {
      struct pollfd p {
        master_, POLLIN, 0
      };
      if (poll(&p, 1, 50) <= 0) return out;
      ssize_t n = read(master_, buf, sizeof buf);
      if (n <= 0) return out;
      out.append(buf, static_cast<size_t>(n));
    }
  }
  void Type(const std::string& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  int master_ = -1;
  std::FILE* slave_ = nullptr;
  std::unique_ptr<TerminalFrontEnd> front_end_;
  Machine machine_;
};

TEST_F(TerminalFrontEndTest, ControlBytesInCellsReachTheTerminalAsPictures) {
  Video& video = machine_.video();
  const char text[] = "\x1b[2J\x07\x9b\x0d";  // would clear the screen and ring, if sent raw
  for (int i = 0; text[i] != '\0'; ++i) video.Put(i, 0, static_cast<uint8_t>(text[i]), 0x07);
  front_end_->Present(machine_);
  std::string out = Drain();
  EXPECT_NE(out.find("\xE2\x86\x90[2J\xE2\x80\xA2\xC2\xA2\xE2\x99\xAA"), std::string::npos);
  EXPECT_EQ(out.find('\a'), std::string::npos);

  // Nothing changed: nothing is sent.
  front_end_->Present(machine_);
  EXPECT_EQ(Drain(), "");
}

TEST_F(TerminalFrontEndTest, ColoursFollowWhatTheTerminalCanShow) {
  struct Case {
    const char* term;
    uint8_t attr;
    const char* expected;  // a sequence the cell must be drawn with
  };
  const Case cases[] = {
      {"xterm-256color", 0x1E, "\x1b[38;5;227m\x1b[48;5;19m"},  // the PC's yellow on blue
      {"xterm-256color", 0xC0, "\x1b[38;5;16m\x1b[48;5;203m"},  // bit 7: bright background
      {"xterm", 0x1E, "\x1b[0;1m"},                             // bright foreground as bold
      {"xterm", 0x1E, "\x1b[44m"},                              // ANSI blue background
      {"vt100", 0x70, "\x1b[0;7m"},                             // no colours: reverse video
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.term << " " << int{c.attr});
    Open(c.term, MachineOptions{});
    machine_.video().Put(0, 0, 'X', c.attr);
    machine_.video().Put(1, 0, 'Y', c.attr);
    front_end_->Present(machine_);
    std::string out = Drain();
    EXPECT_NE(out.find(c.expected), std::string::npos) << testing::PrintToString(out);
    EXPECT_NE(out.find("XY"), std::string::npos);
  }
}

TEST_F(TerminalFrontEndTest, MousePointerXorsTheAttributeUnderIt) {
  Mouse& mouse = machine_.mouse();
  mouse.SetCharHeight(8);
  mouse.Show();  // the driver starts hidden
  mouse.SetTextCursorMask(0x7F);
  mouse.SetPosition(2 * 8, 0);
  machine_.video().Put(2, 0, 'P', 0x07);
  front_end_->Present(machine_);
  // 0x07 ^ 0x7F = 0x78: dark grey on light grey.
  EXPECT_NE(Drain().find("\x1b[38;5;240m\x1b[48;5;248mP"), std::string::npos);
  // The cell itself is untouched; hiding the pointer draws it plain again.
  EXPECT_EQ(machine_.video().At(2, 0).attr, 0x07);
  mouse.Hide();
  front_end_->Present(machine_);
  EXPECT_NE(Drain().find("\x1b[38;5;248m\x1b[48;5;16mP"), std::string::npos);
}

TEST_F(TerminalFrontEndTest, GraphicsScreenIsDrawnInHalfBlocks) {
  Video& video = machine_.video();
  video.ShowGraphics(640, 350);
  video.ClearPixels(0);
  for (int x = 0; x < 640; ++x) video.SetPixel(x, 100, 14);  // one thin line survives scaling
  front_end_->Present(machine_);
  std::string out = Drain();
  EXPECT_NE(out.find("\xE2\x96\x80"), std::string::npos);
  EXPECT_NE(out.find(";5;227m"), std::string::npos);  // the line's yellow, top or bottom half
}

TEST_F(TerminalFrontEndTest, BellUnlessQuiet) {
  front_end_->Bell();
  EXPECT_NE(Drain().find('\a'), std::string::npos);
  MachineOptions quiet;
  quiet.quiet = true;
  Open("xterm-256color", quiet);
  front_end_->Bell();
  EXPECT_EQ(Drain().find('\a'), std::string::npos);
}

TEST_F(TerminalFrontEndTest, KeysAndLockTogglesReachTheKeyboard) {
  Type("\x03\x7f\x1b[1;5D\x1b[24~");
  Keyboard& keyboard = machine_.keyboard();
  for (int i = 0; i < 20 && !keyboard.HasKey(); ++i) front_end_->WaitForInput(machine_, 100);
  front_end_->Poll(machine_);
  EXPECT_EQ(keyboard.Pop(), 0x2E03);  // Ctrl+C, no signal
  EXPECT_EQ(keyboard.Pop(), 0x0E08);
  EXPECT_EQ(keyboard.Pop(), 0x7300);
  EXPECT_FALSE(keyboard.HasKey());
  EXPECT_NE(keyboard.ShiftFlags() & shift::kScrollLock, 0);
}

TEST_F(TerminalFrontEndTest, LoneEscapeArrivesAfterTheDelay) {
  Type("\x1b");
  auto start = std::chrono::steady_clock::now();
  while (!machine_.keyboard().HasKey() &&
         std::chrono::steady_clock::now() - start < std::chrono::seconds(2)) {
    front_end_->WaitForInput(machine_, 100);
  }
  EXPECT_EQ(machine_.keyboard().Pop(), 0x011B);
}

TEST_F(TerminalFrontEndTest, ClickWithItsReleaseInOneReadIsSeenDown) {
  Mouse& mouse = machine_.mouse();
  mouse.SetCharHeight(14);
  mouse.SetRangeX(0, 639);
  mouse.SetRangeY(0, 349);
  Type("\x1b[<0;5;3M\x1b[<0;5;3m");
  for (int i = 0; i < 20 && mouse.Buttons() == 0; ++i) front_end_->WaitForInput(machine_, 100);
  EXPECT_EQ(mouse.Buttons(), Mouse::kLeft);
  EXPECT_EQ(mouse.X(), 4 * 8);
  EXPECT_EQ(mouse.Y(), 2 * 14);
  // The program polls again at once to learn which button it was: still down.
  front_end_->Poll(machine_);
  EXPECT_EQ(mouse.Buttons(), Mouse::kLeft);
  front_end_->WaitForInput(machine_, 0);
  EXPECT_EQ(mouse.Buttons(), 0);
}

// A program that reads the button level once per wait sees every click of a
// double click that came in one read: each change of the buttons is a step
// of its own.
TEST_F(TerminalFrontEndTest, DoubleClickInOneReadShowsTwoPresses) {
  Mouse& mouse = machine_.mouse();
  Type("\x1b[<0;5;3M\x1b[<0;5;3m\x1b[<0;5;3M\x1b[<0;5;3m");
  std::vector<int> levels;  // the level after each wait, repeats folded
  for (int i = 0; i < 20 && levels.size() < 4; ++i) {
    front_end_->WaitForInput(machine_, 100);
    if (levels.empty() || levels.back() != mouse.Buttons()) levels.push_back(mouse.Buttons());
  }
  EXPECT_EQ(levels, (std::vector<int>{Mouse::kLeft, 0, Mouse::kLeft, 0}));
}

// What a terminal type gets: refused without cursor addressing; on the way
// out, the alternate screen left, or, where there is none, the screen cleared.
TEST_F(TerminalFrontEndTest, TerminalTypesStartAndEndAsTheyCan) {
  struct Case {
    const char* term;
    bool starts;
    const char* exit_sequence;  // sent when the front end ends
  };
  const Case cases[] = {
      {"dumb", false, ""},
      {"xterm-256color", true, "\x1b[?1049l"},  // leaves the alternate screen
      {"vt100", true, "\x1b[H\x1b[J"},          // no alternate screen: cleared
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    front_end_.reset();
    Drain();
    if (!c.starts) {
      try {
        TerminalFrontEnd refused(MachineOptions{}, slave_, slave_, c.term);
        ADD_FAILURE() << "started on a terminal without cursor addressing";
      } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("cannot place the cursor"), std::string::npos)
            << e.what();
      }
      // Refused without a trace: no control sequence sent, and another front
      // end can start.
      EXPECT_EQ(Drain().find('\x1b'), std::string::npos);
      continue;
    }
    Open(c.term, MachineOptions{});
    front_end_.reset();
    std::string out = Drain();
    EXPECT_NE(out.find(c.exit_sequence), std::string::npos) << testing::PrintToString(out);
  }
  Open("xterm-256color", MachineOptions{});
}

}  // namespace
}  // namespace planix
