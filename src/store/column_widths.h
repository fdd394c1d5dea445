// Column widths: one byte per column (255 = the global default width) and the
// 257 cumulative start positions derived from them, kept current on every
// change. Start(c) is the character offset of column c from the left edge of
// column A; Start(256) is the width of the whole sheet.
#pragma once

#include <array>
#include <cstdint>

namespace planix {

class ColumnWidths {
 public:
  static constexpr uint8_t kUseGlobal = 255;
  static constexpr int kDefaultGlobalWidth = 9;

  ColumnWidths() { ResetAll(); }

  // The stored byte of a column (kUseGlobal when it follows the global width).
  uint8_t RawWidth(int column) const { return widths_[column]; }
  // The width a column is drawn with.
  int Width(int column) const {
    return widths_[column] == kUseGlobal ? global_width_ : widths_[column];
  }
  int global_width() const { return global_width_; }
  int Start(int column) const { return starts_[column]; }
  const std::array<int32_t, 257>& starts() const { return starts_; }

  // Sets one column (kUseGlobal resets it to the global width).
  void SetWidth(int column, uint8_t width);
  void SetGlobalWidth(int width);
  // Every column back to the global width.
  void ResetAll();
  const std::array<uint8_t, 256>& raw() const { return widths_; }

 private:
  void Recompute();

  std::array<uint8_t, 256> widths_;
  std::array<int32_t, 257> starts_{};
  int global_width_ = kDefaultGlobalWidth;
};

}  // namespace planix
