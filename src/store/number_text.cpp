// Exact decimal rounding of doubles and the number writers built on it.
#include "store/number_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "store/real_number.h"

namespace planix {
namespace {

__extension__ typedef unsigned __int128 Uint128;

constexpr std::uint64_t kMinDigits = 10'000'000'000ULL;   // 10^10
constexpr std::uint64_t kMaxDigits = 100'000'000'000ULL;  // 10^11

constexpr std::array<std::uint64_t, 20> kPow10 = [] {
  std::array<std::uint64_t, 20> table{};
  table[0] = 1;
  for (std::size_t i = 1; i < table.size(); ++i) table[i] = table[i - 1] * 10;
  return table;
}();

// 10^0 .. 10^38, all below 2^128.
constexpr std::array<Uint128, 39> kPow10Wide = [] {
  std::array<Uint128, 39> table{};
  table[0] = 1;
  for (std::size_t i = 1; i < table.size(); ++i) table[i] = table[i - 1] * 10;
  return table;
}();

// Bit lengths of 10^0 .. 10^38.
constexpr std::array<int, 39> kPow10Bits = [] {
  std::array<int, 39> table{};
  for (std::size_t i = 0; i < table.size(); ++i) {
    Uint128 power = kPow10Wide[i];
    while (power != 0) {
      ++table[i];
      power >>= 1;
    }
  }
  return table;
}();

// A positive finite double as mantissa * 2^exponent with an odd mantissa
// below 2^53.
struct BinaryValue {
  std::uint64_t mantissa;
  int exponent;
};

BinaryValue Decompose(double magnitude) {
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
  int exponent = -1074;
  if (biased != 0) {
    mantissa |= std::uint64_t{1} << 52;
    exponent = biased - 1075;
  }
  const int zeros = std::countr_zero(mantissa);
  return {mantissa >> zeros, exponent + zeros};
}

// floor(log10(value)) to within one: the top bit's power of two times a
// rational just below log10(2). Callers correct the result.
int EstimateExponent(BinaryValue value) {
  const int top_bit = value.exponent + 63 - std::countl_zero(value.mantissa);
  return (top_bit * 78913) >> 18;  // 78913 / 2^18 < log10(2); floor for negatives too
}

// floor(value * 10^k) and whether the part dropped is at least one half, in
// 128-bit integers. Fails when an intermediate would not fit or the quotient
// exceeds 64 bits.
bool ScaleWide(BinaryValue value, int k, std::uint64_t* quotient, bool* round_up) {
  const int mantissa_bits = 64 - std::countl_zero(value.mantissa);
  if (k >= 0) {
    if (k >= static_cast<int>(kPow10Wide.size())) return false;
    if (mantissa_bits + kPow10Bits[k] > 128) return false;
    const Uint128 product = kPow10Wide[k] * value.mantissa;
    if (value.exponent >= 0) {
      if (value.exponent >= 64 || (product >> (64 - value.exponent)) != 0) return false;
      *quotient = static_cast<std::uint64_t>(product << value.exponent);
      *round_up = false;
      return true;
    }
    const int shift = -value.exponent;
    if (shift >= 128) return false;
    const Uint128 whole = product >> shift;
    if ((whole >> 64) != 0) return false;
    const Uint128 rest = product & ((Uint128{1} << shift) - 1);
    *quotient = static_cast<std::uint64_t>(whole);
    *round_up = rest >= (Uint128{1} << (shift - 1));
    return true;
  }
  const int power = -k;
  if (power >= static_cast<int>(kPow10Wide.size())) return false;
  Uint128 divisor = kPow10Wide[power];
  Uint128 dividend = value.mantissa;
  if (value.exponent >= 0) {
    if (mantissa_bits + value.exponent > 128) return false;
    dividend <<= value.exponent;
  } else {
    const int shift = -value.exponent;
    if (shift >= 128 || (divisor >> (128 - shift)) != 0) return false;
    divisor <<= shift;
  }
  const Uint128 whole = dividend / divisor;
  if ((whole >> 64) != 0) return false;
  const Uint128 rest = dividend - whole * divisor;
  *quotient = static_cast<std::uint64_t>(whole);
  *round_up = rest >= divisor - rest;
  return true;
}

// Non-negative integer of fixed capacity, little-endian 32-bit limbs. 44
// limbs (1408 bits) cover every number the exact paths form: the largest is
// about 2^1170, a mantissa times 10^335 for the smallest subnormal.
class BigNumber {
 public:
  explicit BigNumber(std::uint64_t value) {
    while (value != 0) {
      limbs_[size_++] = static_cast<std::uint32_t>(value);
      value >>= 32;
    }
  }

  void MultiplySmall(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (int i = 0; i < size_; ++i) {
      const std::uint64_t product = std::uint64_t{limbs_[i]} * factor + carry;
      limbs_[i] = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) limbs_[size_++] = static_cast<std::uint32_t>(carry);
  }

  void MultiplyPow10(int power) {
    for (; power >= 9; power -= 9) MultiplySmall(1'000'000'000U);
    if (power > 0) MultiplySmall(static_cast<std::uint32_t>(kPow10[power]));
  }

  void ShiftLeft(int bits) {
    if (size_ == 0 || bits == 0) return;
    const int limbs = bits / 32;
    const int rest = bits % 32;
    if (rest != 0) {
      std::uint32_t carry = 0;
      for (int i = 0; i < size_; ++i) {
        const std::uint32_t limb = limbs_[i];
        limbs_[i] = (limb << rest) | carry;
        carry = limb >> (32 - rest);
      }
      if (carry != 0) limbs_[size_++] = carry;
    }
    if (limbs != 0) {
      for (int i = size_ - 1; i >= 0; --i) limbs_[i + limbs] = limbs_[i];
      std::fill(limbs_.begin(), limbs_.begin() + limbs, 0U);
      size_ += limbs;
    }
  }

  std::uint32_t Limb(int index) const { return index < size_ ? limbs_[index] : 0; }

  int BitLength() const {
    return size_ == 0 ? 0 : 32 * (size_ - 1) + 32 - std::countl_zero(limbs_[size_ - 1]);
  }

  bool Bit(int index) const {
    const int limb = index / 32;
    return limb < size_ && ((limbs_[limb] >> (index % 32)) & 1) != 0;
  }

  // Bits index .. index + 63 as an integer.
  std::uint64_t BitsFrom(int index) const {
    const int first = index / 32;
    Uint128 window = 0;
    for (int i = 2; i >= 0; --i) window = (window << 32) | Limb(first + i);
    return static_cast<std::uint64_t>(window >> (index % 32));
  }

  int Compare(const BigNumber& other) const {
    if (size_ != other.size_) return size_ < other.size_ ? -1 : 1;
    for (int i = size_ - 1; i >= 0; --i) {
      if (limbs_[i] != other.limbs_[i]) return limbs_[i] < other.limbs_[i] ? -1 : 1;
    }
    return 0;
  }

  // Requires *this >= other.
  void Subtract(const BigNumber& other) {
    std::int64_t borrow = 0;
    for (int i = 0; i < size_; ++i) {
      std::int64_t limb = std::int64_t{limbs_[i]} - borrow;
      if (i < other.size_) limb -= other.limbs_[i];
      borrow = limb < 0 ? 1 : 0;
      limbs_[i] = static_cast<std::uint32_t>(limb + (borrow << 32));
    }
    while (size_ > 0 && limbs_[size_ - 1] == 0) --size_;
  }

 private:
  std::array<std::uint32_t, 44> limbs_{};
  int size_ = 0;
};

// ScaleWide for values with fraction bits (exponent < 0) and k >= 0 whose
// product outgrows 128 bits, the tiny values: floor(m * 10^k / 2^s) is a
// shift of the product, and the part dropped is at least one half exactly
// when bit s - 1 is set.
bool ScaleBig(BinaryValue value, int k, std::uint64_t* quotient, bool* round_up) {
  if (value.exponent >= 0 || k < 0) return false;
  BigNumber product(value.mantissa);
  product.MultiplyPow10(k);
  const int shift = -value.exponent;
  if (product.BitLength() > shift + 64) return false;
  *quotient = product.BitsFrom(shift);
  *round_up = product.Bit(shift - 1);
  return true;
}

// The `count` low decimal digits of value, most significant first.
void WriteDigits(char* out, std::uint64_t value, int count) {
  for (int i = count - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

void AppendDigits(std::string& out, std::uint64_t value, int count) {
  char buffer[20];
  WriteDigits(buffer, value, count);
  out.append(buffer, static_cast<std::size_t>(count));
}

int DigitCount(std::uint64_t value) {
  int count = 1;
  while (count < 20 && value >= kPow10[count]) ++count;
  return count;
}

// The first `keep` (1..11) significant digits of number, rounded half up on
// the magnitude. The result may carry to 10^keep.
std::uint64_t LeadingDigits(std::uint64_t digits, int keep) {
  const int drop = DecimalNumber::kSignificantDigits - keep;
  if (drop <= 0) return digits;
  const std::uint64_t unit = kPow10[drop];
  std::uint64_t lead = digits / unit;
  if (digits % unit >= unit / 2) ++lead;
  return lead;
}

void AppendExponent(std::string& out, int exponent) {
  out += 'E';
  out += exponent < 0 ? '-' : '+';
  const std::uint64_t magnitude = exponent < 0 ? 0 - static_cast<std::uint64_t>(exponent)
                                               : static_cast<std::uint64_t>(exponent);
  AppendDigits(out, magnitude, std::max(DigitCount(magnitude), 2));
}

int ClampDecimals(int decimals) {
  return std::clamp(decimals, 0, kMaxDecimals);
}

// A finite nonzero value rounded to `count` (1..17) significant digits,
// halves away from zero: |value| ~ digits * 10^(exponent - count + 1), with
// 10^(count-1) <= digits < 10^count.
struct RoundedDigits {
  bool negative = false;
  std::uint64_t digits = 0;
  int exponent = 0;  // power of ten of the leading digit
};

// Long division of big integers, digit by digit.
RoundedDigits RoundExact(double value, int count) {
  RoundedDigits result;
  const double magnitude = std::fabs(value);
  const BinaryValue binary = Decompose(magnitude);
  int exponent = EstimateExponent(binary);

  // numerator / denominator == magnitude / 10^exponent, to be brought into [1, 10).
  BigNumber numerator(binary.mantissa);
  BigNumber denominator(1);
  if (binary.exponent > 0) {
    numerator.ShiftLeft(binary.exponent);
  } else {
    denominator.ShiftLeft(-binary.exponent);
  }
  if (exponent < 0) {
    numerator.MultiplyPow10(-exponent);
  } else {
    denominator.MultiplyPow10(exponent);
  }
  while (numerator.Compare(denominator) < 0) {
    numerator.MultiplySmall(10);
    --exponent;
  }
  for (;;) {
    BigNumber tenfold = denominator;
    tenfold.MultiplySmall(10);
    if (numerator.Compare(tenfold) < 0) break;
    denominator = tenfold;
    ++exponent;
  }

  std::uint64_t digits = 0;
  for (int i = 0; i < count; ++i) {
    int digit = 0;
    while (numerator.Compare(denominator) >= 0) {
      numerator.Subtract(denominator);
      ++digit;
    }
    digits = digits * 10 + static_cast<std::uint64_t>(digit);
    if (i + 1 < count) numerator.MultiplySmall(10);
  }
  numerator.MultiplySmall(2);
  if (numerator.Compare(denominator) >= 0 && ++digits == kPow10[count]) {
    digits = kPow10[count - 1];
    ++exponent;
  }
  result.negative = std::signbit(value);
  result.digits = digits;
  result.exponent = exponent;
  return result;
}

// The fast paths in 128-bit integers, falling back to RoundExact for the
// magnitudes they cannot hold.
RoundedDigits RoundToDigits(double value, int count) {
  const std::uint64_t low = kPow10[count - 1];
  const std::uint64_t high = kPow10[count];
  const BinaryValue binary = Decompose(std::fabs(value));
  int exponent = EstimateExponent(binary);
  std::uint64_t digits = 0;
  bool round_up = false;
  for (;;) {
    const int k = count - 1 - exponent;
    if (!ScaleWide(binary, k, &digits, &round_up) && !ScaleBig(binary, k, &digits, &round_up)) {
      return RoundExact(value, count);
    }
    if (digits >= low) break;
    --exponent;  // the estimate was high (rare): scale again
  }
  // A low estimate leaves extra digits; the last one dropped decides the
  // rounding (half away from zero: 5 or more rounds up, whatever follows).
  while (digits >= high) {
    round_up = digits % 10 >= 5;
    digits /= 10;
    ++exponent;
  }
  if (round_up && ++digits == high) {
    digits = low;
    ++exponent;
  }
  RoundedDigits result;
  result.negative = std::signbit(value);
  result.digits = digits;
  result.exponent = exponent;
  return result;
}

DecimalNumber ElevenDigits(const RoundedDigits& rounded) {
  DecimalNumber result;
  result.negative = rounded.negative;
  result.digits = rounded.digits;
  result.exponent = rounded.exponent;
  return result;
}

// The read-back text of `count` significant digits (trailing zeros already
// removed, so the last digit is nonzero): fixed notation where the General
// text would be fixed and needs no more than its 13 decimals, scientific
// otherwise.
void AppendReadBackDigits(std::string& out, const RoundedDigits& number, int count,
                          double magnitude, char decimal_char) {
  char digits[20];
  WriteDigits(digits, number.digits, count);
  if (number.negative) out += '-';
  const int decimals = count - 1 - number.exponent;
  if (magnitude >= 1e-6 && magnitude <= 1e6 && decimals <= 13) {
    if (number.exponent < 0) {
      out += '0';
      out += decimal_char;
      out.append(static_cast<std::size_t>(-number.exponent - 1), '0');
      out.append(digits, static_cast<std::size_t>(count));
      return;
    }
    const int integer_count = number.exponent + 1;
    if (integer_count >= count) {
      out.append(digits, static_cast<std::size_t>(count));
      out.append(static_cast<std::size_t>(integer_count - count), '0');
      return;
    }
    out.append(digits, static_cast<std::size_t>(integer_count));
    out += decimal_char;
    out.append(digits + integer_count, static_cast<std::size_t>(count - integer_count));
    return;
  }
  out += digits[0];
  if (count > 1) {
    out += decimal_char;
    out.append(digits + 1, static_cast<std::size_t>(count - 1));
  }
  AppendExponent(out, number.exponent);
}

// What reading the text back as a number gives: the correctly rounded
// double, tidied as every number entering the sheet is.
bool ReadsBackAs(std::string_view text, char decimal_char, double target) {
  char canonical[64];
  if (text.size() > sizeof canonical) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    canonical[i] = text[i] == decimal_char ? '.' : text[i];
  }
  double value = 0;
  const auto [end, ec] = std::from_chars(canonical, canonical + text.size(), value);
  if (ec != std::errc() || end != canonical + text.size()) return false;
  const TidyResult tidy = TidyNumber(value);
  return !tidy.error && tidy.value == target;
}

}  // namespace

namespace number_text_detail {

DecimalNumber ToDecimalExact(double value) {
  if (value == 0 || !std::isfinite(value)) return {};
  return ElevenDigits(RoundExact(value, DecimalNumber::kSignificantDigits));
}

}  // namespace number_text_detail

DecimalNumber ToDecimal(double value) {
  if (value == 0 || !std::isfinite(value)) return {};
  return ElevenDigits(RoundToDigits(value, DecimalNumber::kSignificantDigits));
}

void AppendFixed(std::string& out, const DecimalNumber& number, int decimals, char decimal_char,
                 char thousands_char) {
  decimals = ClampDecimals(decimals);
  // The value rounded to `decimals` places is N * 10^-decimals; N is `lead`
  // followed by `zeros` zero digits.
  std::uint64_t lead = 0;
  int zeros = 0;
  if (!number.IsZero()) {
    const int kept = number.exponent + decimals + 1;  // digits of N before rounding
    if (kept >= DecimalNumber::kSignificantDigits) {
      lead = number.digits;
      zeros = kept - DecimalNumber::kSignificantDigits;
    } else if (kept > 0) {
      lead = LeadingDigits(number.digits, kept);
    } else if (kept == 0) {
      lead = number.digits >= 5 * kMinDigits ? 1 : 0;
    }
  }
  char lead_digits[20];
  const int lead_count = DigitCount(lead);
  WriteDigits(lead_digits, lead, lead_count);
  // N written with at least decimals + 1 digits: zeros, lead, zeros. A
  // double has at most 309 integer digits, so the local buffer holds every
  // number ToDecimal gives even after a shift such as percent's.
  const int total = std::max(lead_count + zeros, decimals + 1);
  std::array<char, 320 + kMaxDecimals> local;
  std::string spill;
  char* sequence = local.data();
  if (static_cast<std::size_t>(total) > local.size()) {
    spill.resize(static_cast<std::size_t>(total));
    sequence = spill.data();
  }
  std::memset(sequence, '0', static_cast<std::size_t>(total));
  std::memcpy(sequence + (total - lead_count - zeros), lead_digits,
              static_cast<std::size_t>(lead_count));

  const int integer_count = total - decimals;
  const bool sign = number.negative && lead != 0;
  const int separators = thousands_char != 0 ? (integer_count - 1) / 3 : 0;
  const int length = (sign ? 1 : 0) + total + (decimals > 0 ? 1 : 0) + separators;
  const std::size_t start = out.size();
  out.resize(start + static_cast<std::size_t>(length));
  char* p = out.data() + start;
  if (sign) *p++ = '-';
  if (separators == 0) {
    std::memcpy(p, sequence, static_cast<std::size_t>(integer_count));
    p += integer_count;
  } else {
    for (int i = 0; i < integer_count; ++i) {
      if (i > 0 && (integer_count - i) % 3 == 0) *p++ = thousands_char;
      *p++ = sequence[i];
    }
  }
  if (decimals > 0) {
    *p++ = decimal_char;
    std::memcpy(p, sequence + integer_count, static_cast<std::size_t>(decimals));
  }
}

void AppendScientific(std::string& out, const DecimalNumber& number, int decimals,
                      char decimal_char, bool trim_zeros) {
  decimals = ClampDecimals(decimals);
  const int keep = std::min(decimals + 1, DecimalNumber::kSignificantDigits);
  std::uint64_t mantissa = 0;
  int exponent = 0;
  if (!number.IsZero()) {
    exponent = number.exponent;
    mantissa = LeadingDigits(number.digits, keep);
    if (mantissa == kPow10[keep]) {
      mantissa /= 10;
      ++exponent;
    }
  }
  char buffer[kMaxDecimals + 8];
  char* p = buffer;
  if (number.negative && mantissa != 0) *p++ = '-';
  char digits[20];
  WriteDigits(digits, mantissa, keep);
  *p++ = digits[0];
  if (decimals > 0) {
    char* const point = p;
    *p++ = decimal_char;
    for (int i = 1; i <= decimals; ++i) *p++ = i < keep ? digits[i] : '0';
    if (trim_zeros) {
      while (p[-1] == '0') --p;
      if (p - 1 == point) --p;
    }
  }
  out.append(buffer, static_cast<std::size_t>(p - buffer));
  AppendExponent(out, exponent);
}

void AppendGeneral(std::string& out, double value, char decimal_char) {
  if (!std::isfinite(value)) {
    out += "ERR";
    return;
  }
  if (value == 0) {
    out += '0';
    return;
  }
  const DecimalNumber number = ToDecimal(value);
  const double magnitude = std::fabs(value);
  if (magnitude >= 1e-6 && magnitude <= 1e6) {
    // Up to 13 decimals with trailing zeros dropped. When the 11 digits end
    // within 13 decimals, writing just the decimals they reach is exact.
    int significant = DecimalNumber::kSignificantDigits;
    for (std::uint64_t d = number.digits; d % 10 == 0; d /= 10) --significant;
    const int reach = significant - 1 - number.exponent;  // decimals of the last nonzero digit
    if (reach <= 13) {
      AppendFixed(out, number, std::max(reach, 0), decimal_char);
      return;
    }
    const std::size_t start = out.size();
    AppendFixed(out, number, 13, decimal_char);
    while (out.size() > start && out.back() == '0') out.pop_back();
    if (out.size() > start && out.back() == decimal_char) out.pop_back();
    return;
  }
  AppendScientific(out, number, 9, decimal_char, /*trim_zeros=*/true);
}

std::string GeneralText(double value, char decimal_char) {
  std::string out;
  AppendGeneral(out, value, decimal_char);
  return out;
}

std::string FixedText(double value, int decimals, char decimal_char) {
  if (!std::isfinite(value)) return "ERR";
  std::string out;
  AppendFixed(out, ToDecimal(value), decimals, decimal_char);
  return out;
}

std::string GroupedText(double value, int decimals, char decimal_char, char thousands_char) {
  if (!std::isfinite(value)) return "ERR";
  std::string out;
  AppendFixed(out, ToDecimal(value), decimals, decimal_char, thousands_char);
  return out;
}

std::string ScientificText(double value, int decimals, char decimal_char) {
  if (!std::isfinite(value)) return "ERR";
  std::string out;
  AppendScientific(out, ToDecimal(value), decimals, decimal_char);
  return out;
}

void AppendReadBack(std::string& out, double value, char decimal_char) {
  const TidyResult tidy = TidyNumber(value);
  if (tidy.error) {
    AppendGeneral(out, value, decimal_char);
    return;
  }
  const double target = tidy.value;
  if (target == 0) {
    out += '0';
    return;
  }
  const double magnitude = std::fabs(target);
  const std::size_t start = out.size();
  // Writes the text of `count` digits, `step` units of the last digit away
  // from the nearest, and tells whether it reads back.
  auto attempt = [&](int count, int step) {
    RoundedDigits candidate = RoundToDigits(target, count);
    candidate.digits += static_cast<std::uint64_t>(static_cast<std::int64_t>(step));
    if (candidate.digits < kPow10[count - 1] || candidate.digits >= kPow10[count]) return false;
    int kept = count;
    while (kept > 1 && candidate.digits % 10 == 0) {
      candidate.digits /= 10;
      --kept;
    }
    out.resize(start);
    AppendReadBackDigits(out, candidate, kept, magnitude, decimal_char);
    return ReadsBackAs(std::string_view(out).substr(start), decimal_char, target);
  };
  // Seventeen digits name every double exactly, and a tidied value reads
  // back as itself, so both searches end with a text that reads back.
  constexpr int kMostDigits = 17;
  constexpr std::uint64_t kFractionBits = (std::uint64_t{1} << 52) - 1;
  const bool power_of_two = (std::bit_cast<std::uint64_t>(magnitude) & kFractionBits) == 0;
  if (power_of_two) {
    // Just below a power of two the values lie twice as close, so the
    // nearest text may miss where a neighbour on the far side reads back.
    for (int count = 1; count <= kMostDigits; ++count) {
      for (const int step : {0, 1, -1}) {
        if (attempt(count, step)) return;
      }
    }
  } else {
    // The values that read back as the target lie evenly around it, and
    // the nearest text of n + 1 digits is never farther than that of n: a
    // count that reads back stays so for every larger count.
    int low = 1;
    int high = kMostDigits;
    while (low < high) {
      const int middle = (low + high) / 2;
      if (attempt(middle, 0)) {
        high = middle;
      } else {
        low = middle + 1;
      }
    }
    if (attempt(low, 0)) return;
  }
  out.resize(start);
  AppendGeneral(out, value, decimal_char);  // not reached
}

std::string ReadBackText(double value, char decimal_char) {
  std::string out;
  AppendReadBack(out, value, decimal_char);
  return out;
}

}  // namespace planix
