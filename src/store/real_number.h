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
TidyResult TidyNumber(double value);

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
double UnpackReal6(const uint8_t* in);

}  // namespace planix
