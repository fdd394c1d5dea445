/*
 * Reloads the live colours from the kept defaults, which themselves keep bit 7.
 */
#include "ui/colour_table.h"

namespace planix {

void ColourTable::LoadColourDefaults(int adapter) {
  live_ = defaults_;
  if (adapter == 1 || adapter == 4) {
    for (uint16_t& word : live_) word &= static_cast<uint16_t>(~0x80);
  }
}

}  // namespace planix
