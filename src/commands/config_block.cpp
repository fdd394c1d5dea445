/*
 * Keeps the program's settings as one fixed-size byte image and gives typed access to the fields
 * in it. The constructor fills in defaults through the ordinary setters; LoadImage replaces the
 * whole image and then runs Clamp, which forces lengths, counts and positions into range. The
 * accessors all come down to a few helpers: two-byte words with the low byte first, and strings
 * kept as a length byte followed by room for the longest text. A field's offset and size are thus
 * part of the stored format and can't be changed freely.
 */
#include "commands/config_block.h"

#include <algorithm>

#include "store/real_number.h"

namespace planix {

namespace {

namespace off = config_offset;

// These checks tie neighbouring offsets to the sizes of the fields between them, so enlarging a
// field without moving what follows fails to compile. The + 1 in each string size is the length
// byte.
static_assert(off::kStoredOptions + 1 + ConfigBlock::kStoredOptionsMax == ConfigBlock::kSize);
static_assert(off::kColourWords + 2 * kColourCount == off::kErrorAttr);
static_assert(off::kAddInNames + ConfigBlock::kMaxAddIns * (ConfigBlock::kAddInNameMax + 1) ==
              off::kGraphPrinterStrings);
static_assert(off::kGraphPrinterStrings + ConfigBlock::kGraphPrinterFamilies *
                                              ConfigBlock::kGraphPrinterStringsPerFamily *
                                              (ConfigBlock::kGraphPrinterStringMax + 1) ==
              off::kPrintPageDefaults);
static_assert(off::kInputMasks + ConfigBlock::kInputMaskSlots * (ConfigBlock::kInputMaskMax + 1) ==
              off::kInputMaskCount);
static_assert(off::kInputMaskNames +
                  ConfigBlock::kInputMaskSlots * (ConfigBlock::kInputMaskNameMax + 1) ==
              off::kGraphDefaults);
static_assert(off::kGraphDefaults + ConfigBlock::kGraphDefaultsSize == off::kGraphOutputDevice);
static_assert(off::kDataDir + 1 + ConfigBlock::kDataDirMax == off::kGraphDefaultWord);

constexpr uint8_t kEscKey = 27;

// The graph printer control strings, family by family, entries 0..8: draft
// graphics, high-density graphics, two graphics line spacings, line feed by n,
// Pica, Elite, Condensed, end of graphics.
struct PrinterStrings {
  // Selects the slots to fill; the position within the default table has no meaning.
  GraphPrinterFamily family;
  std::array<std::string_view, ConfigBlock::kGraphPrinterStringsPerFamily> entries;
};

using namespace std::string_view_literals;

const std::array<PrinterStrings, ConfigBlock::kGraphPrinterFamilies>& DefaultPrinterStrings() {
  // Escape codes followed by the digit 3 are split into two literals because a hex escape takes in
  // all the hex digits after it: written together, "\x1b3" would be read as a single escape.
  static const std::array<PrinterStrings, ConfigBlock::kGraphPrinterFamilies> table{{
      {GraphPrinterFamily::kEpson,
       {"\x1bK"sv, "\x1bL"sv,
        "\x1b"
        "3\x16"sv,
        "\x1b"
        "3\x01"sv,
        "\x1b"
        "3"sv,
        "\x1bP"sv, "\x1bM"sv, "\x0f"sv, ""sv}},
      {GraphPrinterFamily::kEpson24Pin,
       {"\x1b*\x21"sv, "\x1b*\x27"sv,
        "\x1b"
        "3\x18"sv,
        "\x1b"
        "3\x01"sv,
        "\x1b"
        "3"sv,
        "\x1bP"sv, "\x1bM"sv, "\x0f"sv, ""sv}},
      {GraphPrinterFamily::kOkidata,
       {"\x1bP\x1c\x03"sv, "\x1bR\x1c\x03"sv, "\x03\x02\x1b%9\r\r\n"sv, "\x03\x02\x1b%9\x01\r\n"sv,
        "\x1b%9"sv, "\x1e"sv, "\x1c"sv, "\x1d"sv, "\x18\r"sv}},
      {GraphPrinterFamily::kHp,
       {""sv, ""sv, ""sv, ""sv, ""sv, "\x1b&k12H"sv, "\x1b&k10H"sv, "\x1b&k7.2H"sv, "\x1b*rB"sv}},
  }};
  return table;
}

// Strings lie family after family in equal slots: with nine entries per family, entry 2 of family
// value 1 is slot 1 * 9 + 2 = 11. There is no range check here; the public accessors test the
// entry before they call it.
size_t PrinterStringOffset(GraphPrinterFamily family, int entry) {
  return off::kGraphPrinterStrings +
         (static_cast<size_t>(family) * ConfigBlock::kGraphPrinterStringsPerFamily +
          static_cast<size_t>(entry)) *
             (ConfigBlock::kGraphPrinterStringMax + 1);
}

// GraphSettings bytes 456..551 at their configuration defaults.
std::array<uint8_t, ConfigBlock::kGraphDefaultsSize> DefaultGraphDefaults() {
  // The block has no field names, so the order of the calls below is the layout: an inserted or
  // removed value moves everything after it.
  std::array<uint8_t, ConfigBlock::kGraphDefaultsSize> b{};
  size_t at = 0;
  // Low byte first, as in ConfigBlock::SetWord: 400 is 0x0190 and is stored as 90 01.
  auto word = [&](uint16_t v) {
    b[at++] = static_cast<uint8_t>(v & 0xFF);
    b[at++] = static_cast<uint8_t>(v >> 8);
  };
  auto bytes = [&](std::initializer_list<uint8_t> list) {
    for (uint8_t v : list) b[at++] = v;
  };
  word(400);  // printed graph height, 1/100 inch
  word(600);  // printed graph width
  for (uint16_t v : {50, 75, 100, 1100, 750}) word(v);
  bytes({10, 7, 3, 13, 4, 5, 1, 8, 14, 7});  // foreground of items 1..10
  bytes({4, 4, 0, 4, 8, 7, 1, 8, 14, 7});    // background of items 1..10
  bytes({1, 2, 3, 4, 5, 8});                 // data marks A..F
  bytes({1, 2, 3, 1, 2, 3});                 // line styles A..F
  bytes({6, 9, 4, 5, 12, 7, 1, 1});          // fill patterns A..F, side, top
  // The seven words take 14 bytes and the lists 40; seven six-byte reals add 42, which makes the
  // 96 bytes of 456..551.
  for (double size : {1.5, 1.2, 1.2, 1.2, 0.75, 0.75, 0.75}) {
    PackReal6(size, &b[at]);
    at += kReal6Bytes;
  }
  return b;
}

}  // namespace

// Clamp isn't run on the defaults, so they have to fit together as written: the indicator row 24,
// for instance, is the last row of the 25-row screen.
ConfigBlock::ConfigBlock() {
  SetMenuRow(1);
  SetMenuCol(0);
  SetMenuWidth(10);
  SetColours(kColourDefaults);
  // This word lies directly behind the colour words and isn't part of ColourWords, so SetColours
  // doesn't set it.
  SetWord(off::kErrorAttr, 0x47);
  SetCurrencySymbol("$");
  SetDecimalChar('.');
  SetArgumentChar(',');
  SetThousandsChar(',');
  SetMenuKey('/');
  SetSeparatorChar(0xB3);
  SetDotLineChar('.');
  SetBackgroundChar(0xB0);
  SetHScrollChar(0xB1);
  SetVScrollChar(0xB1);
  SetPointChar(0x04);
  SetWord(off::kCarriedWord57, 3);
  SetPanelRow(0);
  SetScreenRows(25);
  SetFnLineRow(23);
  SetPanelLines(2);
  SetIndicatorCol(35);
  SetIndicatorRow(24);
  SetScreenCols(80);
  SetCarriedWord73(15);
  SetEndMode(false);
  SetPointer(6, 6, 9);
  SetGraphPrinterIndex(3);
  SetGraphOptionByte(0);
  // The largest value that Clamp lets through.
  SetPageLength(8192);
  SetShellCommand("C:\\COMMAND.COM");
  SetAddInCount(0);
  for (const PrinterStrings& family : DefaultPrinterStrings()) {
    for (int i = 0; i < kGraphPrinterStringsPerFamily; ++i) {
      // The result is dropped here: a default longer than the slot would be stored as an empty
      // string.
      SetGraphPrinterString(family.family, i, family.entries[static_cast<size_t>(i)]);
    }
  }
  SetPrintPageDefaults({0, 80, 66, 2, 2});
  // Mask and name belong together by slot number, and the count must be set to match, since the
  // mask setters don't change it.
  SetInputMask(0, "000-00-0000");
  SetInputMask(1, "(___)-___-____");
  SetInputMask(2, "000000.0000");
  SetInputMaskCount(3);
  SetInputMaskName(0, "SSN");
  SetInputMaskName(1, "PHONE");
  SetInputMaskName(2, "ZIPCODE");
  SetGraphDefaults(DefaultGraphDefaults());
  SetGraphOutputDevice(1);
  SetPrintPort(1);
  SetPrintDeviceWord(1);
  SetTextVideoMode(0);
  SetTextVideoFont(2);
  SetGraphDefaultWord(2);
  SetUserVideo(0x0053, 25, 132);
}

// The size is tested before anything is copied, so a refused image leaves the current settings as
// they were. True means only that the size was right; out-of-range values are corrected without
// being reported.
bool ConfigBlock::LoadImage(std::span<const uint8_t> bytes) {
  if (bytes.size() != kSize) return false;
  std::copy(bytes.begin(), bytes.end(), image_.begin());
  Clamp();
  return true;
}

bool ConfigBlock::LoadImage(std::string_view bytes) {
  return LoadImage(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

// Repairs a loaded image in place. The order matters for the positions, which depend on the screen
// size: with 25 rows, a stored menu row of 60 becomes 24. The colour words are left as loaded.
void ConfigBlock::Clamp() {
  ClampLength(off::kCurrencySymbol, kCurrencyMax);
  ClampLength(off::kShellCommand, kShellCommandMax);
  for (int i = 0; i < kMaxAddIns; ++i) {
    ClampLength(off::kAddInNames + static_cast<size_t>(i) * (kAddInNameMax + 1), kAddInNameMax);
  }
  for (int f = 0; f < kGraphPrinterFamilies; ++f) {
    for (int e = 0; e < kGraphPrinterStringsPerFamily; ++e) {
      ClampLength(PrinterStringOffset(static_cast<GraphPrinterFamily>(f), e),
                  kGraphPrinterStringMax);
    }
  }
  for (int i = 0; i < kInputMaskSlots; ++i) {
    ClampLength(off::kInputMasks + static_cast<size_t>(i) * (kInputMaskMax + 1), kInputMaskMax);
    ClampLength(off::kInputMaskNames + static_cast<size_t>(i) * (kInputMaskNameMax + 1),
                kInputMaskNameMax);
  }
  ClampLength(off::kDataDir, kDataDirMax);
  ClampLength(off::kStoredOptions, kStoredOptionsMax);

  // Both counts are limited to the number of slots, so a loop up to the count stays within the
  // stored names and masks.
  ClampInt(off::kAddInCount, 0, kMaxAddIns);
  ClampInt(off::kInputMaskCount, 0, kInputMaskSlots);

  // The screen size first: every position below is clamped inside it.
  ClampInt(off::kScreenRows, kMinScreenRows, kMaxScreenRows);
  ClampInt(off::kScreenCols, kMinScreenCols, kMaxScreenCols);
  // Read back after the clamping above, so the limits below come from the corrected size, not from
  // the loaded one.
  const int last_row = ScreenRows() - 1;
  const int last_col = ScreenCols() - 1;
  ClampInt(off::kMenuRow, 0, last_row);
  ClampInt(off::kMenuCol, 0, last_col);
  ClampInt(off::kMenuWidth, 1, ScreenCols());
  ClampInt(off::kPanelRow, 0, last_row);
  ClampInt(off::kFnLineRow, 0, last_row);
  ClampInt(off::kIndicatorRow, 0, last_row);
  ClampInt(off::kIndicatorCol, 0, last_col);
  // The first window starts below the panel and needs at least two rows.
  ClampInt(off::kPanelLines, 0, last_row - 2);
  // Column, row and width, in the order in which SetPointer stores them.
  ClampInt(off::kPointerWords, 0, last_col);
  ClampInt(off::kPointerWords + 2, 0, last_row);
  ClampInt(off::kPointerWords + 4, 0, ScreenCols());
  // 1..400 panels.
  ClampInt(off::kPageLength, 8192 / 400, 8192);
  // The bounds the display-choice prompts accept.
  if (UserVideoMode() > 32767) SetWord(off::kUserVideoMode, 32767);
  ClampInt(off::kUserVideoRows, 0, 60);
  ClampInt(off::kUserVideoCols, 0, 132);
  // Screen choices 0..9 (3 is no choice) and font codes 1..3.
  const int choice = TextVideoMode();
  // A bad choice falls back to the default instead of the nearest limit: 12 becomes 0, not 9.
  if (choice < 0 || choice > 9 || choice == 3) SetTextVideoMode(0);
  if (TextVideoFont() < 1 || TextVideoFont() > 3) SetTextVideoFont(2);
  // The margin bounds of the print settings, and the three print ports.
  ClampInt(off::kPrintPageDefaults, 0, 240);
  // The five words are the elements of PrintPageDefaults in order, each with its own upper limit.
  ClampInt(off::kPrintPageDefaults + 2, 0, 240);
  ClampInt(off::kPrintPageDefaults + 4, 0, 1024);
  ClampInt(off::kPrintPageDefaults + 6, 0, 30);
  ClampInt(off::kPrintPageDefaults + 8, 0, 30);
  ClampInt(off::kPrintPort, 1, 3);
}

// An index outside the table reads as 0, which can't be told from a stored 0.
uint16_t ConfigBlock::ColourWord(int index) const {
  if (index < 0 || index >= kColourCount) return 0;
  return Word(off::kColourWords + 2 * static_cast<size_t>(index));
}

void ConfigBlock::SetColourWord(int index, uint16_t word) {
  if (index < 0 || index >= kColourCount) return;
  SetWord(off::kColourWords + 2 * static_cast<size_t>(index), word);
}

ColourWords ConfigBlock::Colours() const {
  ColourWords words{};
  for (int i = 0; i < kColourCount; ++i) words[static_cast<size_t>(i)] = ColourWord(i);
  return words;
}

void ConfigBlock::SetColours(const ColourWords& words) {
  for (int i = 0; i < kColourCount; ++i) SetColourWord(i, words[static_cast<size_t>(i)]);
}

// Values are not checked against the screen here; that happens in Clamp when an image is loaded.
void ConfigBlock::SetPointer(int col, int row, int width) {
  SetInt(off::kPointerWords, col);
  SetInt(off::kPointerWords + 2, row);
  SetInt(off::kPointerWords + 4, width);
}

std::string ConfigBlock::GraphPrinterString(GraphPrinterFamily family, int entry) const {
  if (entry < 0 || entry >= kGraphPrinterStringsPerFamily) return {};
  return Str(PrinterStringOffset(family, entry), kGraphPrinterStringMax);
}

// False has two meanings: a bad entry number changes nothing, while text that is too long leaves
// the slot empty.
bool ConfigBlock::SetGraphPrinterString(GraphPrinterFamily family, int entry,
                                        std::string_view bytes) {
  if (entry < 0 || entry >= kGraphPrinterStringsPerFamily) return false;
  return SetStr(PrinterStringOffset(family, entry), kGraphPrinterStringMax, bytes);
}

std::array<uint8_t, ConfigBlock::kGraphDefaultsSize> ConfigBlock::GraphDefaults() const {
  std::array<uint8_t, kGraphDefaultsSize> bytes{};
  std::copy_n(image_.begin() + off::kGraphDefaults, kGraphDefaultsSize, bytes.begin());
  return bytes;
}

// The array type fixes the size, so the copy can't run into the next field; the contents are taken
// as they are.
void ConfigBlock::SetGraphDefaults(const std::array<uint8_t, kGraphDefaultsSize>& bytes) {
  std::copy(bytes.begin(), bytes.end(), image_.begin() + off::kGraphDefaults);
}

// Slots count from 0, and an invalid slot gives the same empty result as an unused one.
std::string ConfigBlock::AddInName(int slot) const {
  if (slot < 0 || slot >= kMaxAddIns) return {};
  return Str(off::kAddInNames + static_cast<size_t>(slot) * (kAddInNameMax + 1), kAddInNameMax);
}

bool ConfigBlock::SetAddInName(int slot, std::string_view name) {
  if (slot < 0 || slot >= kMaxAddIns) return false;
  return SetStr(off::kAddInNames + static_cast<size_t>(slot) * (kAddInNameMax + 1), kAddInNameMax,
                name);
}

std::array<int, 5> ConfigBlock::PrintPageDefaults() const {
  std::array<int, 5> margins{};
  // Each margin takes two bytes, so element 3 is at offset 6.
  for (size_t i = 0; i < margins.size(); ++i) margins[i] = Int(off::kPrintPageDefaults + 2 * i);
  return margins;
}

void ConfigBlock::SetPrintPageDefaults(const std::array<int, 5>& margins) {
  for (size_t i = 0; i < margins.size(); ++i) SetInt(off::kPrintPageDefaults + 2 * i, margins[i]);
}

std::string ConfigBlock::InputMask(int slot) const {
  if (slot < 0 || slot >= kInputMaskSlots) return {};
  return Str(off::kInputMasks + static_cast<size_t>(slot) * (kInputMaskMax + 1), kInputMaskMax);
}

// As in the other string setters, a mask that is too long clears the slot and returns false
// instead of being cut.
bool ConfigBlock::SetInputMask(int slot, std::string_view mask) {
  if (slot < 0 || slot >= kInputMaskSlots) return false;
  return SetStr(off::kInputMasks + static_cast<size_t>(slot) * (kInputMaskMax + 1), kInputMaskMax,
                mask);
}

std::string ConfigBlock::InputMaskName(int slot) const {
  if (slot < 0 || slot >= kInputMaskSlots) return {};
  return Str(off::kInputMaskNames + static_cast<size_t>(slot) * (kInputMaskNameMax + 1),
             kInputMaskNameMax);
}

bool ConfigBlock::SetInputMaskName(int slot, std::string_view name) {
  if (slot < 0 || slot >= kInputMaskSlots) return false;
  return SetStr(off::kInputMaskNames + static_cast<size_t>(slot) * (kInputMaskNameMax + 1),
                kInputMaskNameMax, name);
}

void ConfigBlock::SetUserVideo(uint16_t mode, int rows, int cols) {
  SetWord(off::kUserVideoMode, mode);
  SetInt(off::kUserVideoRows, rows);
  SetInt(off::kUserVideoCols, cols);
}

// The bytes are joined one by one, so the result doesn't depend on the machine's byte order, and
// odd offsets work too.
uint16_t ConfigBlock::Word(size_t offset) const {
  return static_cast<uint16_t>(image_[offset] | (image_[offset + 1] << 8));
}

void ConfigBlock::SetWord(size_t offset, uint16_t v) {
  image_[offset] = static_cast<uint8_t>(v & 0xFF);
  image_[offset + 1] = static_cast<uint8_t>(v >> 8);
}

void ConfigBlock::SetInt(size_t offset, int v) {
  // Values beyond 16 bits are held at the limit instead of wrapping: 40000 is stored as 32767.
  // Negative numbers are kept in two's complement, so -1 becomes FF FF.
  SetWord(offset, static_cast<uint16_t>(static_cast<int16_t>(std::clamp(v, -32768, 32767))));
}

std::string ConfigBlock::Str(size_t offset, size_t max) const {
  // The limit keeps the read inside the field even when the length byte is larger than the field
  // allows.
  size_t length = std::min<size_t>(image_[offset], max);
  return std::string(reinterpret_cast<const char*>(&image_[offset + 1]), length);
}

bool ConfigBlock::SetStr(size_t offset, size_t max, std::string_view s) {
  const bool fits = s.size() <= max;
  // Text that doesn't fit is replaced by empty text, so no half string is ever stored.
  if (!fits) s = {};
  image_[offset] = static_cast<uint8_t>(s.size());
  // Only the new text is written. The end of a longer earlier text remains in the image, and Str
  // ignores it because of the length byte.
  std::copy(s.begin(), s.end(), reinterpret_cast<char*>(&image_[offset + 1]));
  return fits;
}

void ConfigBlock::ClampInt(size_t offset, int low, int high) {
  // std::clamp is undefined when the upper limit is below the lower one. A limit that is computed,
  // such as last_row - 2, could drop below 0 on a tiny screen; the value then becomes `low`.
  if (high < low) high = low;
  SetInt(offset, std::clamp(Int(offset), low, high));
}

void ConfigBlock::ClampLength(size_t offset, size_t max) {
  // Shortening the length byte keeps the first `max` characters, unlike SetStr, which drops the
  // whole text.
  if (image_[offset] > max) image_[offset] = static_cast<uint8_t>(max);
}

}  // namespace planix
