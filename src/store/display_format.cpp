/*
 * Renders numbers and labels as the text of a column. RenderValue calls FormatValueText, which
 * picks a text builder first by the type bits of the format byte and then, for type 7, by the
 * whole code; RenderValue afterwards pads the text or replaces it with stars. Labels take a
 * separate path through LabelCellText, chosen by their prefix character. The functions keep no
 * state: separators, currency, masks and date order come in through the InternationalSettings
 * argument.
 */
#include "store/display_format.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "store/number_text.h"

namespace planix {
namespace {

// Prefix letters of the engineering groups 4 (10^12) down to -6 (10^-18).
constexpr std::array<char, 11> kEngineeringPrefixes = {'T', 'G', 'M', 'k', ' ', 'm',
                                                       'u', 'n', 'p', 'f', 'a'};
// These limits guard two table lookups: the prefix index is kHighestGroup - group (0..10), and the
// power index is |group| (0..6). Widening the range means extending both tables.
constexpr int kHighestGroup = 4;
constexpr int kLowestGroup = -6;
constexpr int kEngineeringField = 5;
constexpr std::array<double, 7> kPowersOfThousand = {1e0, 1e3, 1e6, 1e9, 1e12, 1e15, 1e18};

// Magnitudes from which a number needed as a small integer counts as 1.
constexpr double kSmallIntegerLimit = 32767;
// Exclusive limit: the longest bar drawn has 239 characters.
constexpr int kMaxBarLength = 240;
constexpr char kLabelDotsBefore = '\xAE';
constexpr char kLabelDotsAfter = '\xAF';

// Pads only; a text already longer than the field is never cut.
void PadLeft(std::string& text, std::size_t field) {
  if (text.size() < field) text.insert(0, field - text.size(), ' ');
}

// Comma and Currency: |value| grouped, "(" text ")" when negative, one
// trailing blank otherwise. A value that rounds to zero counts as positive.
void AppendComma(std::string& out, double value, int decimals, std::string_view currency,
                 const InternationalSettings& intl) {
  std::string digits;
  AppendFixed(digits, ToDecimal(value), decimals, intl.decimal_char, intl.thousands_char);
  // The sign is read from the rounded digits, not from the value, so -0.001 with two decimals
  // takes the positive form. The closing parenthesis or the blank fills the same last column,
  // which keeps digits aligned down a column: -1234.5 gives "($1,234.50)" and 1234.5 gives
  // "$1,234.50 " with "$" as currency.
  const bool negative = digits.front() == '-';  // no sign when it rounds to zero
  if (negative) out += '(';
  out += currency;
  out.append(digits, negative ? 1 : 0);
  out += negative ? ')' : ' ';
}

void AppendPercent(std::string& out, double value, int decimals, char decimal_char) {
  DecimalNumber number = ToDecimal(value);
  // Moving the decimal exponent avoids a binary multiplication, where 0.07 * 100 comes out as
  // 7.000000000000001 and could disturb rounding.
  if (!number.IsZero()) number.exponent += 2;  // times 100, exactly
  AppendFixed(out, number, decimals, decimal_char);
  out += '%';
}

// Fills the placeholders ("0", "_", "?") of one side of a mask from `digits`.
// From the right for the integer part: digits go right to left; from the
// left for the fractional part. Placeholders without a digit keep "0" and
// "_"; "?" repeats the character last placed. Literals stay. The integer
// side starts at its leftmost position that took a digit or a "0"; integer
// digits beyond the placeholders go in front.
std::string FillMask(std::string_view mask, std::string_view digits, bool from_right) {
  // Digits "123456789" in "000-00-0000" give "123-45-6789", and "42" gives "000-00-0042".
  std::string out(mask);
  const int size = static_cast<int>(mask.size());
  int next = from_right ? static_cast<int>(digits.size()) - 1 : 0;
  const int step = from_right ? -1 : 1;
  char last_placed = ' ';
  int first_filled = size;
  for (int k = 0; k < size; ++k) {
    const int i = from_right ? size - 1 - k : k;
    const char c = mask[static_cast<std::size_t>(i)];
    if (c != '0' && c != '_' && c != '?') continue;
    const bool have_digit = next >= 0 && next < static_cast<int>(digits.size());
    char placed = c;
    if (have_digit) {
      placed = digits[static_cast<std::size_t>(next)];
      next += step;
    } else if (c == '?') {
      placed = last_placed;
    }
    out[static_cast<std::size_t>(i)] = placed;
    last_placed = placed;
    // Unfilled "_" places do not count, so they and the literals before the first digit are
    // dropped: "12" in "___-__" gives "12", not "___-12".
    if (placed != '_' && placed != ' ') first_filled = std::min(first_filled, i);
  }
  if (!from_right) return out;
  std::string result;
  // Surplus digits are kept rather than lost: "1234" in the mask "00" fills "34" and puts "12" in
  // front.
  if (next >= 0) result.assign(digits.substr(0, static_cast<std::size_t>(next) + 1));
  result += std::string_view(out).substr(static_cast<std::size_t>(first_filled));
  return result;
}

std::string StarsFor(int width) {
  return std::string(static_cast<std::size_t>(std::max(width, 1)), '*');
}

}  // namespace

std::string GeneralCellText(double value, int width, char decimal_char) {
  std::string text;
  AppendGeneral(text, value, decimal_char);
  // The last column is reserved for the trailing blank. At width 5, 3.14159 becomes "3.14 ". When
  // the whole part alone does not fit, the text stays uncut, so that RenderValue shows stars
  // instead of a wrong number; exponent form is left whole because a cut would lose the exponent.
  const int field = width - 1;
  if (field >= 0 && static_cast<int>(text.size()) > field && text.find('E') == std::string::npos) {
    const std::size_t point = text.find(decimal_char);
    if (point != std::string::npos && static_cast<int>(point) < field) {
      text.resize(static_cast<std::size_t>(field));
    }
  }
  text += ' ';
  return text;
}

std::string EngineeringText(double value, int decimals, char decimal_char) {
  if (!std::isfinite(value)) return "ERR";
  int group = 0;
  if (value != 0) {
    // k = the whole part toward zero of log10|value| + 0.0001 (|k| <= 324);
    // negative k moves one group further down, so mantissas stay at 1 or more.
    const int k = static_cast<int>(std::trunc(std::log10(std::fabs(value)) + 0.0001));
    // 1500 has k = 3 and group 1 (1.5 with "k"); 0.0015 has k = -2 and group -1 (1.5 with "m").
    // The allowance also lifts values just under a power of ten: 999.9 has k = 3 and shows as 1.00
    // with "k" at two decimals.
    group = k / 3 - (k < 0 ? 1 : 0);
    // Must come before the table lookups below, which have no entries beyond these groups.
    if (group > kHighestGroup || group < kLowestGroup) return {};
  }
  // One rounding by an exact power of ten (10^3 .. 10^18 are all doubles).
  const double scale = kPowersOfThousand[static_cast<std::size_t>(group < 0 ? -group : group)];
  const double scaled = group < 0 ? value * scale : value / scale;
  std::string text = FixedText(scaled, decimals, decimal_char);
  PadLeft(text, kEngineeringField);
  text += kEngineeringPrefixes[static_cast<std::size_t>(kHighestGroup - group)];
  return text;
}

std::string FractionText(double value, int power, char decimal_char) {
  if (!std::isfinite(value)) return "ERR";
  power = std::clamp(power, 0, 7);
  double whole = std::trunc(value);
  int denominator = 1 << power;
  const double n = std::round((value - whole) * denominator);  // |n| <= 128
  // Only a fraction that rounds to a nonzero negative count ends here: with power 3, -2.5 does,
  // while -2.001 rounds to zero eighths and goes on as "-2".
  if (n < 0) return "?-?/??";
  int numerator = static_cast<int>(n);
  // With power 3, 2.99 gives 7.92, rounded to 8 eighths, and so becomes "3".
  if (numerator == denominator) {  // the fraction rounded up to a whole one
    whole += 1;
    numerator = 0;
  }
  // The denominator is a power of two, so halving is enough to reduce the fraction: 6/8 becomes
  // 3/4.
  while (numerator > 0 && numerator % 2 == 0) {
    numerator /= 2;
    denominator /= 2;
  }
  std::string text = GeneralText(whole, decimal_char);
  if (numerator > 0) {
    // A whole part of zero is left out, giving "3/4" rather than "0-3/4".
    if (text == "0") {
      text.clear();
    } else {
      text += '-';
    }
    text += FixedText(numerator, 0);
    text += '/';
    text += FixedText(denominator, 0);
  }
  return text;
}

std::string MaskText(double value, std::string_view mask, const InternationalSettings& intl) {
  if (mask.empty()) return {};
  if (!std::isfinite(value)) return "ERR";
  const std::size_t first = mask.find_first_of("0_?");
  if (first == std::string_view::npos) return std::string(mask);
  const std::string_view prefix = mask.substr(0, first);
  std::string_view integer_mask = mask.substr(first);
  std::string_view fraction_mask;
  const std::size_t point = integer_mask.find(intl.decimal_char);
  if (point != std::string_view::npos) {
    fraction_mask = integer_mask.substr(point + 1);
    integer_mask = integer_mask.substr(0, point);
  }
  std::string digits;
  // Always two decimals and a plain '.', whatever the settings say, so the point is always three
  // characters from the end. Mask places then cut rather than round: 1.25 in "0.0" gives "1.2",
  // and 1.99 in "00" gives "01".
  AppendFixed(digits, ToDecimal(value), 2, '.');
  std::string text;
  if (digits.front() == '-') {  // no sign when it rounds to zero
    text += '-';
    digits.erase(0, 1);
  }
  const std::size_t digit_point = digits.size() - 3;
  text += prefix;
  text += FillMask(integer_mask, std::string_view(digits).substr(0, digit_point), true);
  if (point != std::string_view::npos) {
    // `point` was found within the part starting at `first`, hence the sum.
    text += mask[first + point];
    text += FillMask(fraction_mask, std::string_view(digits).substr(digit_point + 1), false);
  }
  return text;
}

std::string BarText(double value) {
  if (!std::isfinite(value)) return {};
  // The limit ignores the sign, so -40000 also gives a single "+". Rounded magnitudes from 240 up
  // to the limit give an empty text.
  const double n = std::fabs(value) >= kSmallIntegerLimit ? 1 : std::round(value);
  if (std::fabs(n) >= kMaxBarLength) return {};
  if (n == 0) return ".";
  return std::string(static_cast<std::size_t>(std::fabs(n)), n > 0 ? '+' : '-');
}

std::optional<std::uint8_t> AttributeOfValue(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  // Reducing before the cast matters, since converting a double outside the target's range is
  // undefined. 300.7 gives 44.
  double low = std::fmod(std::trunc(value), 256.0);  // exact, -255..255
  if (low < 0) low += 256;
  return static_cast<std::uint8_t>(low);
}

std::optional<DateForm> DateFormOfFormat(std::uint8_t format, const InternationalSettings& intl) {
  switch (format & format_byte::kFormatBits) {
    case format_byte::kDayMonYear:
      return DateForm::kDayMonYear;
    case format_byte::kDayMon:
      return DateForm::kDayMon;
    case format_byte::kMonYear:
      return DateForm::kMonYear;
    case format_byte::kMonthDayYear:
      return intl.day_first_dates ? DateForm::kDayMonthYear : DateForm::kMonthDayYear;
    case format_byte::kDayMonthYear:
      return DateForm::kDayMonthYear;
    default:
      return std::nullopt;
  }
}

// Must choose the same order as DateFormOfFormat, so that a date typed into a cell is read the way
// the cell displays it.
std::optional<DateOrder> DateOrderOfFormat(std::uint8_t format, const InternationalSettings& intl) {
  switch (format & format_byte::kFormatBits) {
    case format_byte::kMonthDayYear:
      return intl.day_first_dates ? DateOrder::kDayMonthYear : DateOrder::kMonthDayYear;
    case format_byte::kDayMonthYear:
      return DateOrder::kDayMonthYear;
    default:
      return std::nullopt;
  }
}

std::string FormatValueText(double value, std::uint8_t format, int width,
                            const InternationalSettings& intl, RenderOptions options) {
  format &= format_byte::kFormatBits;
  // Tested ahead of the ERR case, so a hidden cell stays empty even when its value is not finite.
  if (format == format_byte::kHidden || (options.zero_blank && value == 0)) return {};
  if (!std::isfinite(value)) return "ERR";
  const char point = intl.decimal_char;
  // The same three bits serve as decimals, mask number or fraction power, depending on the type.
  const int digits = format & 0x07;
  const bool alternate = (format & 0x08) != 0;
  std::string text;
  // The protection bit is already cleared, so the type is 0..7; type 7 falls through to the
  // special formats below.
  switch (format >> 4) {
    case 0:  // Fixed
      AppendFixed(text, ToDecimal(value), digits, point);
      text += ' ';
      return text;
    case 1:
      if (alternate) return EngineeringText(value, digits, point);
      AppendScientific(text, ToDecimal(value), digits, point);
      text += ' ';
      return text;
    case 2:  // Currency
      AppendComma(text, value, digits, intl.Currency(), intl);
      return text;
    case 3:
      if (alternate) return MaskText(value, intl.MaskText(digits), intl);
      AppendPercent(text, value, digits, point);
      return text;
    case 4:  // Comma
      AppendComma(text, value, digits, {}, intl);
      return text;
    case 5:
      return FractionText(value, digits, point);
    case 6:
      return GeneralCellText(value, width, point);
    default:
      break;
  }
  switch (format) {
    case format_byte::kBar:
      return BarText(value);
    case format_byte::kTimeHms:
      return TimeText(value, TimeForm::kHmsAmPm);
    case format_byte::kTimeHm:
      return TimeText(value, TimeForm::kHm24);
    default:
      break;
  }
  if (const std::optional<DateForm> form = DateFormOfFormat(format, intl)) {
    text = DateText(value, *form);
    // An empty date text means the serial has no calendar date; stars keep the cell from looking
    // blank.
    return text.empty() ? StarsFor(width) : text;
  }
  // Reached by the type 7 codes without a builder of their own, such as 0x71, 0x75 and 0x7B.
  return GeneralCellText(value, width, point);
}

CellText RenderValue(double value, std::uint8_t format, int width,
                     const InternationalSettings& intl, RenderOptions options) {
  CellText cell;
  width = std::max(width, 0);
  // Taken from the value itself, so -0.001 is flagged even where its rounded text shows no sign.
  cell.negative = value < 0;
  if ((format & format_byte::kFormatBits) == format_byte::kAttribute) {
    cell.attribute = AttributeOfValue(value);
  }
  cell.text = FormatValueText(value, format, width, intl, options);
  const int length = static_cast<int>(cell.text.size());
  // The trailing blank counts towards the length: 12 in Fixed with two decimals is "12.00 " and
  // needs six columns; at five it is starred.
  if (length > width) {
    cell.text.assign(static_cast<std::size_t>(width), '*');
  } else if ((format & format_byte::kFormatBits) != format_byte::kBar) {
    cell.padding = width - length;
  }
  return cell;
}

std::string ShortFormatCode(std::uint8_t format, bool global_protection) {
  // Indexed by type and alternate bit together (bits >> 3): 0x02 gives "F2", 0x18 gives "e0". The
  // last two entries belong to type 7, which uses the other table.
  static constexpr std::array<const char*, 16> kTypeLetters = {
      "F", "B", "S", "e", "C", "U", "%", "d", ",", "/", "D", "f", "G", "g", "", ""};
  static constexpr std::array<const char*, 16> kSpecialCodes = {
      "+", "G", "D1", "D2", "D3", "T", "H", "D6", "D7", "D4", "D5", "M", "V", "X", "L", ""};
  const std::uint8_t bits = format & format_byte::kFormatBits;
  std::string code;
  if ((bits >> 4) == 7) {
    code = kSpecialCodes[bits & 0x0F];
  } else {
    code = kTypeLetters[bits >> 3];
    code += static_cast<char>('0' + (bits & 0x07));
  }
  if (global_protection) {
    code.insert(0, (format & format_byte::kProtected) != 0 ? "Pr " : "Un ");
    // Taking the minimum stops resize from lengthening a short code with null characters: the
    // default format under protection stays "Pr ", three characters.
    code.resize(std::min<std::size_t>(code.size(), 4));
  }
  return code;
}

std::string PanelFormatCode(std::uint8_t format, bool global_protection) {
  const std::string code = ShortFormatCode(format, global_protection);
  return code.empty() ? code : "(" + code + ")";
}

CellText LabelCellText(std::string_view label, int width) {
  CellText cell;
  width = std::max(width, 0);
  // An empty label is treated as left-aligned. If the first character is not a known prefix, it
  // remains part of the text and the switch takes its default branch.
  const char prefix = label.empty() ? '\'' : label.front();
  const bool has_prefix = prefix == '\'' || prefix == '"' || prefix == '^' || prefix == '\\' ||
                          prefix == '|' || prefix == kLabelDotsBefore || prefix == kLabelDotsAfter;
  const std::string_view text = has_prefix && !label.empty() ? label.substr(1) : label;
  const int length = static_cast<int>(text.size());
  // Clamped at zero, so a label longer than the column gets no dots and keeps its full text.
  const std::size_t fill = static_cast<std::size_t>(std::max(width - length, 0));
  switch (prefix) {
    case '\\':
      // Repeats the first character; an empty text fills with blanks.
      cell.text.assign(static_cast<std::size_t>(width), text.empty() ? ' ' : text.front());
      return cell;
    case '^':
      // An odd blank falls on the right: three characters in a width of 10 are padded by 3 and
      // leave 4 after them.
      cell.padding = std::max((width - length) / 2, 0);
      break;
    case '"':
      cell.padding = std::max(width - length - 1, 0);
      break;
    case kLabelDotsBefore:
      cell.text.assign(fill, '.');
      break;
    default:
      break;
  }
  cell.text += text;
  // Trailing dots have to wait until the text is in place, whereas leading dots were set in the
  // switch.
  if (prefix == kLabelDotsAfter) cell.text.append(fill, '.');
  return cell;
}

}  // namespace planix
