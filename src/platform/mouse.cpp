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
  if (hide_count_ > 0) --hide_count_;
}

void Mouse::SetPosition(int x, int y) {
  x_ = std::clamp(x, min_x_, max_x_);
  y_ = std::clamp(y, min_y_, max_y_);
}

}  // namespace planix
