// Exact decimal rounding of doubles and the number writers built on it.
#include "store/number_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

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

// floor(log10(magnitude)), possibly off by one near powers of ten; callers
// correct it.
int EstimateExponent(double magnitude) {
  return static_cast<int>(std::floor(std::log10(magnitude)));
}

// floor(value * 10^k) and whether the part dropped is at least one half, in
// 128-bit integers. Fails when an intermediate would not fit or the quotient
// exceeds 64 bits.
bool ScaleWide(BinaryValue value, int k, std::uint64_t* quotient, bool* round_up) {
  const int mantissa_bits = 64 - std::countl_zero(value.mantissa);
  if (k >= 0) {
    if (k >= static_cast<int>(kPow10Wide.size())) return false;
    const Uint128 scale = kPow10Wide[k];
    if (value.mantissa > ~Uint128{0} / scale) return false;
    const Uint128 product = scale * value.mantissa;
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
// limbs cover every product the exact path forms: at most 10^324 * 2^4 for
// the smallest subnormal, 2^1024 for the largest double.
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

void AppendDigits(std::string& out, std::uint64_t value, int count) {
  char buffer[20];
  for (int i = count - 1; i >= 0; --i) {
    buffer[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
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
  const int magnitude = exponent < 0 ? -exponent : exponent;
  AppendDigits(out, static_cast<std::uint64_t>(magnitude), magnitude >= 100 ? 3 : 2);
}

int ClampDecimals(int decimals) { return std::clamp(decimals, 0, kMaxDecimals); }

}  // namespace

namespace number_text_detail {

DecimalNumber ToDecimalExact(double value) {
  DecimalNumber result;
  if (value == 0 || !std::isfinite(value)) return result;
  const double magnitude = std::fabs(value);
  const BinaryValue binary = Decompose(magnitude);
  int exponent = EstimateExponent(magnitude);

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
  for (int i = 0; i < DecimalNumber::kSignificantDigits; ++i) {
    int digit = 0;
    while (numerator.Compare(denominator) >= 0) {
      numerator.Subtract(denominator);
      ++digit;
    }
    digits = digits * 10 + static_cast<std::uint64_t>(digit);
    if (i + 1 < DecimalNumber::kSignificantDigits) numerator.MultiplySmall(10);
  }
  numerator.MultiplySmall(2);
  if (numerator.Compare(denominator) >= 0 && ++digits == kMaxDigits) {
    digits = kMinDigits;
    ++exponent;
  }
  result.negative = std::signbit(value);
  result.digits = digits;
  result.exponent = exponent;
  return result;
}

}  // namespace number_text_detail

DecimalNumber ToDecimal(double value) {
  DecimalNumber result;
  if (value == 0 || !std::isfinite(value)) return result;
  const double magnitude = std::fabs(value);
  const BinaryValue binary = Decompose(magnitude);
  int exponent = EstimateExponent(magnitude);
  // The estimate is off by at most one; a third attempt never happens unless
  // the wide path fails, which hands over to the exact path anyway.
  for (int attempt = 0; attempt < 3; ++attempt) {
    std::uint64_t digits = 0;
    bool round_up = false;
    if (!ScaleWide(binary, DecimalNumber::kSignificantDigits - 1 - exponent, &digits,
                   &round_up)) {
      break;
    }
    if (digits < kMinDigits) {
      --exponent;
      continue;
    }
    if (digits >= kMaxDigits) {
      ++exponent;
      continue;
    }
    if (round_up && ++digits == kMaxDigits) {
      digits = kMinDigits;
      ++exponent;
    }
    result.negative = std::signbit(value);
    result.digits = digits;
    result.exponent = exponent;
    return result;
  }
  return number_text_detail::ToDecimalExact(value);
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
  const int lead_count = DigitCount(lead);
  const int total = std::max(lead_count + zeros, decimals + 1);
  const int integer_count = total - decimals;

  char buffer[20];
  std::uint64_t value = lead;
  for (int i = lead_count - 1; i >= 0; --i) {
    buffer[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  // Digit i (0 = most significant) of the total-digit text of N.
  const int leading_zeros = total - lead_count - zeros;
  auto digit_at = [&](int i) -> char {
    if (i < leading_zeros) return '0';
    i -= leading_zeros;
    return i < lead_count ? buffer[i] : '0';
  };

  if (number.negative && lead != 0) out += '-';
  for (int i = 0; i < integer_count; ++i) {
    if (thousands_char != 0 && i > 0 && (integer_count - i) % 3 == 0) out += thousands_char;
    out += digit_at(i);
  }
  if (decimals > 0) {
    out += decimal_char;
    for (int i = integer_count; i < total; ++i) out += digit_at(i);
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
  if (number.negative && mantissa != 0) out += '-';
  const std::size_t start = out.size();
  AppendDigits(out, mantissa, keep);
  if (decimals > 0) {
    out.insert(start + 1, 1, decimal_char);
    out.append(static_cast<std::size_t>(decimals + 1 - keep), '0');
    if (trim_zeros) {
      while (out.back() == '0') out.pop_back();
      if (out.back() == decimal_char) out.pop_back();
    }
  }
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
    const std::size_t start = out.size();
    AppendFixed(out, number, 13, decimal_char);
    // There is always a decimal character here; the fixed text has 13 decimals.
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

}  // namespace planix
