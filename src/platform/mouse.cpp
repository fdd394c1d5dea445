/*
 * Keeps the pointer inside the ranges in force and replays queued front-end states into it. Push
 * adds at the back of the queue; Apply takes from the front, feeds SetPosition and SetButtons, and
 * stops after a button change so the caller can see that level before the next one.
 */
#include "platform/mouse.h"

#include <algorithm>

namespace planix {

void Mouse::Reset() {
  buttons_ = 0;
  hide_count_ = 1;
  min_x_ = 0;
  max_x_ = 639;
  min_y_ = 0;
  max_y_ = 199;
  x_ = (max_x_ + 1) / 2;
  y_ = (max_y_ + 1) / 2;
}

void Mouse::SetRangeX(int min_x, int max_x) {
  min_x_ = std::min(min_x, max_x);
  max_x_ = std::max(min_x, max_x);
  x_ = std::clamp(x_, min_x_, max_x_);
}

void Mouse::SetRangeY(int min_y, int max_y) {
  min_y_ = std::min(min_y, max_y);
  max_y_ = std::max(min_y, max_y);
  y_ = std::clamp(y_, min_y_, max_y_);
}

void Mouse::MoveTo(int x, int y) { SetPosition(x, y); }

void Mouse::SetMickeyRatio(int horizontal, int vertical) {
  mickey_h_ = horizontal;
  mickey_v_ = vertical;
}

void Mouse::Show() {
  // The count stops at 0, so surplus calls are not saved up against a later Hide.
  if (hide_count_ > 0) --hide_count_;
}

void Mouse::SetPosition(int x, int y) {
  x_ = std::clamp(x, min_x_, max_x_);
  y_ = std::clamp(y, min_y_, max_y_);
}

void MouseQueue::Push(int x, int y, uint8_t buttons) {
  if (!queue_.empty()) {
    const State& last = queue_.back();
    if (last.x == x && last.y == y && last.buttons == buttons) return;
  }
  queue_.push_back({x, y, buttons});
}

bool MouseQueue::Apply(Mouse& mouse, bool from_poll, Clock::time_point now) {
  bool applied = false;
  while (!queue_.empty()) {
    const State state = queue_.front();
    const uint8_t before = mouse.Buttons();
    // Held bits missing from the next state are releases: 3 held and 1 next gives 2. The state
    // stays queued for a later call.
    if (from_poll && (before & ~state.buttons) != 0 && now - press_applied_at_ < kClickHold) {
      break;
    }
    queue_.pop_front();
    mouse.SetPosition(state.x, state.y);
    mouse.SetButtons(state.buttons);
    applied = true;
    if ((state.buttons & ~before) != 0) press_applied_at_ = now;
    if (state.buttons != before) break;
  }
  return applied;
}

}  // namespace planix
