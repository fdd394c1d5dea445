/*
 * Converts a pane's state to and from its stored form of 31 bytes. Pack and Unpack use the same
 * offset for each field, so a change to one needs the same change in the other, and the caller's
 * buffer must hold all 31 bytes.
 */
#include "ui/pane_state.h"

namespace planix {

namespace {

// The cast to 16 bits keeps negative values as two's complement: -1 is stored as FFh FFh, 0102h as
// 02h 01h.
void PutWord(uint8_t* p, int value) {
  const auto v = static_cast<uint16_t>(value);
  p[0] = static_cast<uint8_t>(v & 0xFF);
  p[1] = static_cast<uint8_t>(v >> 8);
}

// Narrowing to int16_t brings the sign back, so FFFFh reads as -1.
int16_t GetWord(const uint8_t* p) {
  return static_cast<int16_t>(p[0] | (p[1] << 8));
}

}  // namespace

void PaneState::Pack(uint8_t* out) const {
  PutWord(out + 0, pointer_column);
  PutWord(out + 2, pointer_row);
  PutWord(out + 4, default_format);
  PutWord(out + 6, default_width);
  PutWord(out + 8, last_visible_column);
  PutWord(out + 10, visible_rows);
  PutWord(out + 12, first_visible_column);
  PutWord(out + 14, top_row);
  PutWord(out + 16, title_columns);
  PutWord(out + 18, title_rows);
  PutWord(out + 20, first_title_column);
  PutWord(out + 22, first_title_row);
  PutWord(out + 24, grid_origin_column);
  PutWord(out + 26, first_grid_row);
  PutWord(out + 28, grid_width);
  out[30] = pane_byte;
}

PaneState PaneState::Unpack(const uint8_t* in) {
  PaneState p;
  p.pointer_column = GetWord(in + 0);
  p.pointer_row = GetWord(in + 2);
  p.default_format = static_cast<uint16_t>(GetWord(in + 4));
  p.default_width = GetWord(in + 6);
  p.last_visible_column = GetWord(in + 8);
  p.visible_rows = GetWord(in + 10);
  p.first_visible_column = GetWord(in + 12);
  p.top_row = GetWord(in + 14);
  p.title_columns = GetWord(in + 16);
  p.title_rows = GetWord(in + 18);
  p.first_title_column = GetWord(in + 20);
  p.first_title_row = GetWord(in + 22);
  p.grid_origin_column = GetWord(in + 24);
  p.first_grid_row = GetWord(in + 26);
  p.grid_width = GetWord(in + 28);
  p.pane_byte = in[30];
  return p;
}

}  // namespace planix
