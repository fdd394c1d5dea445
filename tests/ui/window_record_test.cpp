/*
 * Pins the byte layout of pane and window records and the way a window set loads them. Tests fill
 * a record with distinct values, pack it, look at single bytes and unpack it again to compare with
 * the original. A packed window is two panes of 31 bytes followed by eight single bytes, so a
 * changed offset breaks these numbers.
 */
#include "ui/window_record.h"

#include <gtest/gtest.h>

#include <array>

#include "ui/pane_state.h"

namespace planix {
namespace {

// Puts the low byte first whatever the host's byte order, so the bytes FE FF read as 0xFFFE.
uint16_t WordAt(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

TEST(PaneState, FieldsLieAtTheirOffsets) {
  PaneState p;
  // Entry i belongs at byte 2 * i. The null entry holds the place of default_format, which is set
  // separately below.
  int16_t* fields[] = {&p.pointer_column,
                       &p.pointer_row,
                       nullptr,
                       &p.default_width,
                       &p.last_visible_column,
                       &p.visible_rows,
                       &p.first_visible_column,
                       &p.top_row,
                       &p.title_columns,
                       &p.title_rows,
                       &p.first_title_column,
                       &p.first_title_row,
                       &p.grid_origin_column,
                       &p.first_grid_row,
                       &p.grid_width};
  for (int i = 0; i < 15; ++i) {
    // The values run from 0x2101 to 0x2F0F. Their two bytes differ, so swapped bytes show up as
    // well as swapped fields.
    if (fields[i]) *fields[i] = static_cast<int16_t>(0x0101 * (i + 1) + 0x2000);
  }
  p.default_format = 0x3371;
  p.pane_byte = 0xA5;
  std::array<uint8_t, PaneState::kSize> bytes{};
  p.Pack(bytes.data());
  for (int i = 0; i < 15; ++i) {
    SCOPED_TRACE(i);
    const uint16_t expected = fields[i] ? static_cast<uint16_t>(0x0101 * (i + 1) + 0x2000) : 0x3371;
    EXPECT_EQ(WordAt(&bytes[static_cast<size_t>(2 * i)]), expected);
  }
  EXPECT_EQ(bytes[30], 0xA5);
  EXPECT_EQ(PaneState::Unpack(bytes.data()), p);
}

TEST(WindowRecord, WindowBytesFollowTheTwoPanes) {
  WindowRecord w;
  w.panes[1].pointer_row = -2;
  // The values 1 to 8 follow the packed order, with top before left. Flags set to 2 and 4 must
  // come back unchanged, not reduced to 1.
  w.synchronised = 1;
  w.split_vertical = 2;
  w.window_byte = 3;
  w.split = 4;
  w.top = 5;
  w.left = 6;
  w.bottom = 7;
  w.right = 8;
  std::array<uint8_t, WindowRecord::kSize> bytes{};
  w.Pack(bytes.data());
  EXPECT_EQ(WordAt(&bytes[31 + 2]), 0xFFFE);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(bytes[static_cast<size_t>(62 + i)], i + 1);
  EXPECT_EQ(WindowRecord::Unpack(bytes.data()), w);
}

TEST(WindowRecord, InitialWindowCoversTheWindowArea) {
  const WindowRecord w = MakeInitialWindow(25, 80, 2);
  EXPECT_EQ(w.left, 7);
  EXPECT_EQ(w.top, 2);
  EXPECT_EQ(w.right, 79);
  EXPECT_EQ(w.bottom, 22);
  EXPECT_EQ(w.active(), kDefaultPaneState);  // the default pane fits 25 x 80
  EXPECT_EQ(w.other(), w.active());
  const WindowRecord wide = MakeInitialWindow(50, 132, 2);
  // The right edge is 131, so the width is 131 - 7 = 124; the rows are 50 - 3 - 2 = 45.
  EXPECT_EQ(wide.active().grid_width, 124);
  EXPECT_EQ(wide.active().visible_rows, 45);
  EXPECT_EQ(wide.active().last_visible_column, 13);
}

TEST(WindowSet, PackKeepsTheWorkingCopyAndUnpackClampsCounts) {
  WindowSet set;
  // Changed only through current(), with no store call before packing.
  set.current().active().pointer_row = 42;
  std::array<uint8_t, WindowSet::kPackedSize> bytes{};
  set.Pack(bytes.data());
  EXPECT_EQ(WordAt(&bytes[2]), 42);
  WindowSet loaded;
  // A count of 9 is cut to 6 and a current number of 0 raised to 1.
  loaded.Unpack(bytes.data(), 9, 0);
  EXPECT_EQ(loaded.count(), 6);
  EXPECT_EQ(loaded.current_number(), 1);
  EXPECT_EQ(loaded.current().active().pointer_row, 42);
  loaded.MakeCurrent(3);
  EXPECT_EQ(loaded.current_number(), 3);
  EXPECT_EQ(loaded.window(1).active().pointer_row, 42);
  loaded.MakeCurrent(7);  // no such window
  EXPECT_EQ(loaded.current_number(), 3);
}

}  // namespace
}  // namespace planix
