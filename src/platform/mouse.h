// The mouse driver's state: level-based buttons and a position in driver
// pixels (text column * 8, text row * CharHeight), clamped to the ranges the
// program set. The text-mode pointer is drawn by the front end, never written
// into the text cells.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>

namespace planix {

class Mouse {
 public:
  static constexpr uint8_t kLeft = 1, kRight = 2, kMiddle = 4;

  bool Present() const { return present_; }
  void SetPresent(bool present) { present_ = present; }

  // Driver functions 0, 7, 8, 4, 15.
  void Reset();
  void SetRangeX(int min_x, int max_x);
  void SetRangeY(int min_y, int max_y);
  void MoveTo(int x, int y);
  void SetMickeyRatio(int horizontal, int vertical);

  // Functions 1 and 2: hiding counts, showing acts when the count returns to 0.
  void Show();
  void Hide() { ++hide_count_; }
  bool PointerVisible() const { return present_ && hide_count_ <= 0; }
  int HideCount() const { return hide_count_; }
  // Function 10: the attribute under the pointer is XORed with this mask.
  void SetTextCursorMask(uint8_t xor_mask) { text_xor_mask_ = xor_mask; }
  uint8_t TextCursorMask() const { return text_xor_mask_; }

  // Function 3: button bits and position.
  uint8_t Buttons() const { return present_ ? buttons_ : 0; }
  int X() const { return x_; }
  int Y() const { return y_; }

  // Fed by front ends; the position is clamped to the ranges.
  void SetButtons(uint8_t buttons) { buttons_ = buttons; }
  void SetPosition(int x, int y);

  int CharHeight() const { return char_height_; }
  void SetCharHeight(int height) { char_height_ = height; }

 private:
  bool present_ = true;
  uint8_t buttons_ = 0;
  int x_ = 0, y_ = 0;
  int min_x_ = 0, max_x_ = 639, min_y_ = 0, max_y_ = 199;
  int hide_count_ = 1;
  uint8_t text_xor_mask_ = 0x7C;
  int char_height_ = 8;
  int mickey_h_ = 4, mickey_v_ = 8;
};

// The button states a front end received, handed to the driver so that a
// program that looks at the level of the buttons sees every change:
//   - a change of the buttons ends a step: a press and its release that came
//     together are applied by two looks, so neither a click nor a second
//     click of a double click folds away; moves alone are folded;
//   - a poll applies a release only once the press has been down kClickHold,
//     because the program that took the press as input polls again to learn
//     which button it was; a wait for input applies it at once.
class MouseQueue {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr auto kClickHold = std::chrono::milliseconds(100);

  // A position in driver pixels; the same state as the last queued is dropped.
  void Push(int x, int y, uint8_t buttons);
  // True when any state was applied.
  bool Apply(Mouse& mouse, bool from_poll, Clock::time_point now = Clock::now());
  void Clear() { queue_.clear(); }

 private:
  struct State {
    int x, y;
    uint8_t buttons;
  };
  std::deque<State> queue_;
  Clock::time_point press_applied_at_{};
};

}  // namespace planix
