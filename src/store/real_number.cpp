#include "store/real_number.h"

#include <bit>
#include <cmath>

namespace planix {

namespace {

constexpr uint64_t kDroppedBits = 13;  // 52-bit double fraction -> 39-bit real fraction
constexpr uint64_t kDroppedMask = (uint64_t{1} << kDroppedBits) - 1;
constexpr uint64_t kHalf = uint64_t{1} << (kDroppedBits - 1);
constexpr uint64_t kFraction39 = (uint64_t{1} << 39) - 1;
constexpr int kExponentShift = 894;  // double bias 1023 - real bias 129

// Rounds a finite double's significand to 40 bits, to nearest, ties to even.
constexpr double RoundTo40Bits(double value) {
  uint64_t bits = std::bit_cast<uint64_t>(value);
  uint64_t dropped = bits & kDroppedMask;
  bits &= ~kDroppedMask;
  if (dropped > kHalf || (dropped == kHalf && (bits & (kDroppedMask + 1)) != 0)) {
    bits += kDroppedMask + 1;  // a carry out of the fraction correctly bumps the exponent
  }
  return std::bit_cast<double>(bits);
}

// The limit as a 40-bit value, so that the limit itself passes and tidying a
// tidied value never turns it into an error.
constexpr double kMaxTidied = RoundTo40Bits(kMaxRealMagnitude);

}  // namespace

TidyResult TidyNumber(double value) {
  if (!std::isfinite(value)) return {0.0, true};
  if (std::fabs(value) < kMinRealMagnitude) return {0.0, false};  // also -0
  double rounded = RoundTo40Bits(value);
  if (std::fabs(rounded) > kMaxTidied) return {0.0, true};
  return {rounded, false};
}

void PackReal6(double value, uint8_t* out) {
  TidyResult t = TidyNumber(value);
  if (t.error || t.value == 0.0) {
    for (int i = 0; i < kReal6Bytes; ++i) out[i] = 0;
    return;
  }
  uint64_t bits = std::bit_cast<uint64_t>(t.value);
  int exponent = static_cast<int>((bits >> 52) & 0x7FF) - kExponentShift;
  uint64_t low40 = ((bits >> kDroppedBits) & kFraction39) | ((bits >> 63) << 39);
  out[0] = static_cast<uint8_t>(exponent);
  for (int i = 1; i < kReal6Bytes; ++i) {
    out[i] = static_cast<uint8_t>(low40);
    low40 >>= 8;
  }
}

double UnpackReal6(const uint8_t* in) {
  if (in[0] == 0) return 0.0;
  uint64_t low40 = 0;
  for (int i = kReal6Bytes - 1; i >= 1; --i) low40 = (low40 << 8) | in[i];
  uint64_t sign = low40 >> 39;
  uint64_t bits = (sign << 63) | (static_cast<uint64_t>(in[0] + kExponentShift) << 52) |
                  ((low40 & kFraction39) << kDroppedBits);
  return std::bit_cast<double>(bits);
}

}  // namespace planix
