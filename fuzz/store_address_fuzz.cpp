// Address and range text: parsing never reads out of bounds, only yields
// cells on the sheet, and what it accepts comes back from the text form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "store/cell_ref.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace planix;
  if (size < 2) return 0;
  int page_length = 1 + ((data[0] << 8 | data[1]) % 8192);
  std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
  for (int length : {page_length, kDefaultPageLength}) {
    ParsedAddress a = ParseCellAddress(text, length);
    if (a.status == AddressStatus::kOk) {
      if (!a.cell.IsValid()) std::abort();
      std::string back = CellAddressText(a.cell, a.column_absolute, a.row_absolute, length);
      ParsedAddress again = ParseCellAddress(back, length);
      if (again.status != AddressStatus::kOk || !(again.cell == a.cell) ||
          again.column_absolute != a.column_absolute || again.row_absolute != a.row_absolute) {
        std::abort();
      }
    }
    ParsedRange r = ParseRangeAddress(text, length);
    if (r.status == AddressStatus::kOk && !r.range().IsValid()) std::abort();
  }
  return 0;
}
