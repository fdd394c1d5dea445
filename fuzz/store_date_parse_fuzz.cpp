// Typed date and time text, as cell entry, @DATEVAL and @TIMEVAL read it,
// then written back in every date and time form. The input's first ten
// bytes also give a double, a format byte and a width for one rendering,
// which reaches the number writers with values no parser produces.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "store/date_time.h"
#include "store/display_format.h"
#include "store/number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const planix::InternationalSettings intl;
  const double serials[] = {
      planix::ParseDateText(text, planix::DateOrder::kMonthDayYear),
      planix::ParseDateEntry(text, planix::DateOrder::kDayMonthYear),
      planix::ParseTimeText(text),
  };
  for (const double serial : serials) {
    for (int form = 0; form <= static_cast<int>(planix::DateForm::kSortable); ++form) {
      (void)planix::DateText(serial, static_cast<planix::DateForm>(form));
    }
    (void)planix::TimeText(serial, planix::TimeForm::kHmAmPm);
    for (int format = 0x70; format <= 0x7F; ++format) {
      (void)planix::RenderValue(serial, static_cast<std::uint8_t>(format), 12, intl);
    }
  }
  if (size >= sizeof(double) + 2) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, data, sizeof bits);
    const double value = std::bit_cast<double>(bits);
    const planix::CellText cell =
        planix::RenderValue(value, data[sizeof bits], data[sizeof bits + 1], intl);
    if (static_cast<int>(cell.text.size()) + cell.padding > data[sizeof bits + 1]) __builtin_trap();
    (void)planix::GeneralText(value);
  }
  return 0;
}
