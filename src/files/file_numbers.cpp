/*
 * Converts cell numbers between 6-byte reals and doubles; doubles pass through
 * SheetNumberFromFile(), which settles what TidyNumber() rejects.
 */
#include "files/file_numbers.h"

#include <cmath>

#include "formula/formula_code.h"
#include "store/real_number.h"

namespace planix {

double MaxSheetNumber() {
  static const double kMax = TidyNumber(kMaxRealMagnitude).value;
  return kMax;
}

double SheetNumberFromFile(double value) {
  if (std::isnan(value)) return 0.0;
  TidyResult t = TidyNumber(value);
  if (!t.error) return t.value;
  // With NaN gone, an error means too large a magnitude: -1e300 becomes -MaxSheetNumber().
  return std::signbit(value) ? -MaxSheetNumber() : MaxSheetNumber();
}

double FileNumberOf(double value) {
  return SheetNumberFromFile(value);
}

void RealToDouble(uint8_t* slot8) {
  WriteDouble(slot8, UnpackReal6(slot8));
}

void DoubleToReal(uint8_t* slot8) {
  double value = SheetNumberFromFile(ReadDouble(slot8));
  PackReal6(value, slot8);
  slot8[6] = 0;
  slot8[7] = 0;
}

}  // namespace planix
