// The data commands' tests: the structural commands' fixture (cells by
// address, values as the user sees them, the store's own checks) with the
// data commands' ranges registered in its store.
#pragma once

#include "../commands/structure_fixture.h"
#include "data/data_settings.h"

namespace planix {

struct DataFixture : StructureFixture {
  DataFixture() { context.data = &data; }

  DataSettings data{store.range_registry()};

  // The values of one column over rows first..last, joined by " ".
  std::string Column(std::string_view column, int first, int last) {
    std::string out;
    for (int r = first; r <= last; ++r) {
      if (!out.empty()) out += ' ';
      out += Value(std::string(column) + std::to_string(r));
    }
    return out;
  }
};

}  // namespace planix
