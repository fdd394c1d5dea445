// Numbers between the sheet and worksheet files.
//
// Cell records hold 6-byte reals (real_number.h); files hold IEEE 754
// doubles, little-endian:
//   6-byte real  byte 0 exponent e (bias 129, 0 = the value 0), bytes 1..5
//                the 39-bit fraction f, lowest byte first, sign in bit 7 of
//                byte 5
//   double       bits 0..51 fraction, 52..62 exponent (bias 1023), 63 sign
// Real to double is exact: s << 63 | (e + 894) << 52 | f << 13.
// Double to real keeps what the real can hold: the significand rounded to
// 40 bits (the rounding every number entering the sheet gets), magnitudes
// below 2^-128 and -0 become 0, a NaN becomes 0, and infinities and
// magnitudes beyond the real's range saturate at the largest sheet number of
// that sign. So no file can put a value into the sheet that the sheet could
// not have computed, and no value read is an error by itself (a formula's
// error value is marked separately, see kFileErrorValue).
#pragma once

#include <array>
#include <cstdint>

namespace planix {

// The value slot of a formula whose current value is ERR, and of a string
// formula: 00 00 00 00 00 00 F0 7F (bytes 6 and 7 are what readers test).
inline constexpr std::array<uint8_t, 8> kFileErrorValue = {0, 0, 0, 0, 0, 0, 0xF0, 0x7F};

// Bytes 6 and 7 are F0 7F.
inline bool IsFileErrorValue(const uint8_t* bytes8) {
  return bytes8[6] == 0xF0 && bytes8[7] == 0x7F;
}

// The largest magnitude a sheet number can have (40-bit significand).
double MaxSheetNumber();

// A double from a file made into a sheet number (see above).
double SheetNumberFromFile(double value);

// The double a file gets for a sheet number. Sheet numbers are tidied, so
// this is exact; a value that was not tidied is treated as a file value is.
double FileNumberOf(double value);

// Eight-byte slots converted in place. RealToDouble: the real in bytes 0..5
// becomes the double. DoubleToReal: the double becomes the real in bytes
// 0..5, bytes 6 and 7 cleared.
void RealToDouble(uint8_t* slot8);
void DoubleToReal(uint8_t* slot8);

}  // namespace planix
