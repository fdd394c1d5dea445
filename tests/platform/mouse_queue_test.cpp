// What a program that reads the button level sees of the states a front end
// queued: every press and release, however many came at once, and a click
// that came whole still down when the program polls again right after the
// press.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mouse.h"

namespace planix {
namespace {

constexpr uint8_t L = Mouse::kLeft, R = Mouse::kRight;
using Clock = MouseQueue::Clock;

struct QueuedState {
  int x;
  uint8_t buttons;
};

// The level after each look; a look is a wait ("w") or a poll ("p"), `ms`
// apart, starting at a fixed time.
std::vector<int> Looks(const std::vector<QueuedState>& states, std::string_view looks, int ms) {
  Mouse mouse;
  MouseQueue queue;
  for (const QueuedState& s : states) queue.Push(s.x, 0, s.buttons);
  std::vector<int> levels;
  Clock::time_point now{};
  for (char look : looks) {
    queue.Apply(mouse, look == 'p', now);
    levels.push_back(mouse.Buttons());
    now += std::chrono::milliseconds(ms);
  }
  return levels;
}

TEST(MouseQueue, EveryChangeOfTheButtonsIsALookOfItsOwn) {
  struct Case {
    const char* what;
    std::vector<QueuedState> states;
    const char* looks;
    int ms;
    std::vector<int> levels;
  };
  const Case cases[] = {
      {"click, waits", {{8, L}, {8, 0}}, "ww", 0, {L, 0}},
      {"double click, waits", {{8, L}, {8, 0}, {8, L}, {8, 0}}, "wwww", 0, {L, 0, L, 0}},
      {"moves fold into the press", {{8, 0}, {16, 0}, {16, L}, {24, L}}, "ww", 0, {L, L}},
      {"second button, then one released", {{0, L}, {0, L | R}, {0, R}}, "www", 0, {L, L | R, R}},
      // The program takes the press as input, then polls to learn which
      // button: the release waits until the press has been down a while.
      {"poll right after the press", {{8, L}, {8, 0}}, "wppp", 40, {L, L, L, 0}},
      {"a wait releases at once", {{8, L}, {8, 0}}, "wpw", 10, {L, L, 0}},
      {"a press is never held back", {{8, L}}, "p", 0, {L}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Looks(c.states, c.looks, c.ms), c.levels);
  }
}

TEST(MouseQueue, PositionComesWithTheState) {
  Mouse mouse;
  MouseQueue queue;
  queue.Push(40, 16, 0);
  queue.Push(48, 24, L);
  EXPECT_TRUE(queue.Apply(mouse, false));
  EXPECT_EQ(mouse.X(), 48);
  EXPECT_EQ(mouse.Y(), 24);
  EXPECT_FALSE(queue.Apply(mouse, false));
}

}  // namespace
}  // namespace planix
