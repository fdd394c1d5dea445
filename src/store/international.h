// International settings that number and date texts depend on: the currency
// string, the decimal, thousands and argument characters, the order of the
// numeric date format and the table of input masks. The shell fills one of
// these from ConfigBlock (CurrencySymbol, DecimalChar, ThousandsChar,
// ArgumentChar, the input masks and their names); the defaults here are the
// block's defaults. All texts are CP437 bytes.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace planix {

struct InputMask {
  static constexpr std::size_t kMaxName = 10;
  static constexpr std::size_t kMaxMask = 16;
  std::string name;
  std::string mask;
};

struct InternationalSettings {
  static constexpr std::size_t kMaxCurrency = 4;
  // ConfigBlock holds eight mask slots; format bytes 0x39..0x3F reach masks
  // 1..7, which are slots 0..6. Mask number 0 (byte 0x38) has no slot.
  static constexpr int kMaskSlots = 8;
  static constexpr int kMaxMaskNumber = 7;
  static constexpr char kPoundSign = '\x9C';

  std::string currency = "$";
  char decimal_char = '.';
  char thousands_char = ',';
  char argument_char = ',';
  // United Kingdom conventions: the month-first numeric date format (0x79)
  // shows and takes its dates day first, like 0x7A.
  bool day_first_dates = false;
  std::array<InputMask, kMaskSlots> masks = {{
      {"SSN", "000-00-0000"},
      {"PHONE", "(___)-___-____"},
      {"ZIPCODE", "000000.0000"},
  }};
  int mask_count = 3;

  // The currency string as rendered: at most four characters.
  std::string_view Currency() const { return std::string_view(currency).substr(0, kMaxCurrency); }

  // The mask text of mask number 1..7, empty when the slot holds none.
  std::string_view MaskText(int number) const {
    if (number < 1 || number > kMaxMaskNumber) return {};
    return std::string_view(masks[number - 1].mask).substr(0, InputMask::kMaxMask);
  }

  // The "/UK" option: the pound sign and day-first numeric dates.
  void ApplyUnitedKingdom() {
    currency = std::string(1, kPoundSign);
    day_first_dates = true;
  }
};

}  // namespace planix
