// Numbers as the sheet holds them. Values are IEEE doubles in memory, but every
// number that enters the sheet is first tidied to what the 6-byte real of the
// cell records can hold exactly: a 40-bit significand (hidden bit included),
// magnitudes from 2^-128 up to 1.7014118346E+38, no negative zero, no
// infinities or NaNs. After tidying, a value converts to and from the 6-byte
// form without loss, so equality, integer detection and file bytes agree.
//
// 6-byte real layout (little-endian, as in the cell records):
//   byte 0      exponent e, bias 129; e = 0 means the value 0
//   bytes 1..5  39-bit fraction f, least significant byte first
//   byte 5 bit 7  sign
//   value = (-1)^sign * (1 + f / 2^39) * 2^(e - 129)
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

namespace planix {

// The largest magnitude a sheet number may have; anything above is an error.
inline constexpr double kMaxRealMagnitude = 1.7014118346E+38;
// Magnitudes below this become 0 (2^-128, the smallest 6-byte real).
inline constexpr double kMinRealMagnitude = 0x1p-128;
// Whole numbers of magnitude below this are stored as integer cells.
inline constexpr double kIntegerCellLimit = 32767.0;
inline constexpr int kReal6Bytes = 6;

struct TidyResult {
  double value = 0;    // the tidied value (0 when error is set)
  bool error = false;  // not finite, or magnitude above kMaxRealMagnitude: ERR
};

// The one routine every number passes on its way into the sheet: parsed
// constants, operator and function results, stored numbers. Rounds the
// significand to 40 bits (to nearest, ties to even), turns magnitudes below
// 2^-128 and -0 into +0, and flags values that are not finite or whose rounded
// magnitude exceeds kMaxRealMagnitude.
inline TidyResult TidyNumber(double value);

// True when a (tidied) value is stored as an IntegerNumber cell: it is whole
// and its magnitude is below 32767. 32766 and -32766 are integers; 32767,
// -32767 and 12.5 are reals.
inline bool IsIntegerCellValue(double value) {
  return value > -kIntegerCellLimit && value < kIntegerCellLimit &&
         value == static_cast<double>(static_cast<int32_t>(value));
}

// Packs a tidied value into the 6-byte real. A value that was not tidied is
// tidied on the way (an error value packs as 0).
void PackReal6(double value, uint8_t* out);
// Unpacks a 6-byte real; exact for every byte pattern (exponent 0 gives 0).
inline double UnpackReal6(const uint8_t* in);

// --- Inline: every evaluation step and cell reading passes through these ----------

namespace real6_detail {

inline constexpr uint64_t kDroppedBits = 13;  // 52-bit double fraction -> 39-bit real fraction
inline constexpr uint64_t kDroppedMask = (uint64_t{1} << kDroppedBits) - 1;
inline constexpr uint64_t kHalf = uint64_t{1} << (kDroppedBits - 1);
inline constexpr uint64_t kFraction39 = (uint64_t{1} << 39) - 1;
inline constexpr int kExponentShift = 894;  // double bias 1023 - real bias 129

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
inline constexpr double kMaxTidied = RoundTo40Bits(kMaxRealMagnitude);

}  // namespace real6_detail

inline TidyResult TidyNumber(double value) {
  if (!std::isfinite(value)) return {0.0, true};
  if (std::fabs(value) < kMinRealMagnitude) return {0.0, false};  // also -0
  double rounded = real6_detail::RoundTo40Bits(value);
  if (std::fabs(rounded) > real6_detail::kMaxTidied) return {0.0, true};
  return {rounded, false};
}

inline double UnpackReal6(const uint8_t* in) {
  if (in[0] == 0) return 0.0;
  uint64_t low40 = 0;
  for (int i = kReal6Bytes - 1; i >= 1; --i) low40 = (low40 << 8) | in[i];
  uint64_t sign = low40 >> 39;
  uint64_t bits = (sign << 63) | (static_cast<uint64_t>(in[0] + real6_detail::kExponentShift) << 52) |
                  ((low40 & real6_detail::kFraction39) << real6_detail::kDroppedBits);
  return std::bit_cast<double>(bits);
}

}  // namespace planix
