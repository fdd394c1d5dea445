/*
 * Turns the second byte of a BIOS extended key into the program's own key code, or into the letter
 * or digit pressed with Alt. KeyInput::ReadKeyCode asks AltKeyChar first and TranslateScanCode
 * only when that gives 0, so a scan code added to the table must stay out of the Alt ranges.
 */
#include "ui/key_codes.h"

#include <array>

namespace planix {

namespace {

struct ScanEntry {
  uint8_t scan;
  KeyCode code;
};

constexpr std::array<ScanEntry, 25> kScanTable{{
    {117, key::kCtrlEnd}, {15, key::kBackTab},   {115, key::kBackTab}, {67, key::kCalc},
    {77, key::kRight},    {60, key::kEdit},      {63, key::kGoto},     {71, key::kHome},
    {116, key::kTab},     {75, key::kLeft},      {73, key::kPgUp},     {79, key::kEnd},
    {80, key::kDown},     {81, key::kPgDn},      {82, key::kIns},      {83, key::kDel},
    {65, key::kView},     {61, key::kMacro},     {62, key::kAbs},      {72, key::kUp},
    {64, key::kWindow},   {59, key::kHelp},      {68, key::kGraph},    {132, key::kCtrlPgUp},
    {118, key::kCtrlPgDn},
}};

}  // namespace

KeyCode TranslateScanCode(uint8_t scan_code) {
  for (const auto& entry : kScanTable) {
    if (entry.scan == scan_code) return entry.code;
  }
  return key::kNone;
}

char AltKeyChar(uint8_t scan_code) {
  static constexpr char kRow1[] = "QWERTYUIOP";  // 16-25
  static constexpr char kRow2[] = "ASDFGHJKL";   // 30-38
  static constexpr char kRow3[] = "ZXCVBNM";     // 44-50
  static constexpr char kDigits[] = "1234567890";  // 120-129
  // The row's first scan code is subtracted to index its string: 30 gives 'A', and 129, the last
  // digit key, gives '0'.
  if (scan_code >= 16 && scan_code <= 25) return kRow1[scan_code - 16];
  if (scan_code >= 30 && scan_code <= 38) return kRow2[scan_code - 30];
  if (scan_code >= 44 && scan_code <= 50) return kRow3[scan_code - 44];
  if (scan_code >= 120 && scan_code <= 129) return kDigits[scan_code - 120];
  return 0;
}

}  // namespace planix
