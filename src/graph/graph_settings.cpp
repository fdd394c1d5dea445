/*
 * Holds one graph's settings as a byte image in the layout of its file record, with typed access
 * on top: words low byte first, texts ended by a zero, reals in 6 bytes. Setters bring their
 * values into range or refuse them. Bytes from a configuration or a file are copied in raw, and
 * Mend then repairs the whole image, so it has to run last. Scale limits stay 6-byte reals in
 * memory and become doubles only in the standard record.
 */
#include "graph/graph_settings.h"

#include <algorithm>
#include <cmath>

#include "commands/config_block.h"
#include "files/file_numbers.h"
#include "store/real_number.h"

namespace planix {

namespace off = graph_offset;

// These checks tie the offsets to the field sizes: changing a size without moving its neighbours
// stops the build instead of shifting fields in files.
static_assert(off::kLegends + kSeriesCount * GraphSettings::kLegendField == off::kAxisFormats);
static_assert(off::kConfigDefaults + ConfigBlock::kGraphDefaultsSize == off::kMinorDivisions);
// Together with the line above, this makes the font sizes the tail of the block shared with the
// configuration.
static_assert(off::kFontSizes + kFontItems * kReal6Bytes == off::kMinorDivisions);
static_assert(off::kExtension + GraphSettings::kExtensionSize == GraphSettings::kSize);

namespace {

constexpr size_t kRangeBytes = 8;
constexpr int kResetSteps = 4;
// A file's step count below 2 becomes 5, whereas a reset record starts with 4.
constexpr int kFileStepsBelow2 = 5;
constexpr uint8_t kResetAxisFormat = 1;
constexpr int kResetLineFormat = 3;
constexpr int kResetLabelPosition = 1;
constexpr int kLastLabelPosition = 5;
constexpr int kMarks = 12;
constexpr int kLineStyles = 3;
constexpr int kPatterns = 13;
constexpr int kColours = 16;
// The configuration's defaults, which a value out of range falls back to.
constexpr std::array<uint8_t, kSeriesCount> kMarkDefaults = {1, 2, 3, 4, 5, 8};
constexpr std::array<uint8_t, kSeriesCount> kStyleDefaults = {1, 2, 3, 1, 2, 3};
constexpr std::array<uint8_t, kPatternItems> kPatternDefaults = {6, 9, 4, 5, 12, 7, 1, 1};

// The four 8-byte limit slots: X lower, X upper, Y lower, Y upper.
constexpr std::array<size_t, 4> kLimitSlots = {off::kXScale + 1, off::kXScale + 9,
                                               off::kYScale + 1, off::kYScale + 9};

}  // namespace

// --- Reset and configuration ---------------------------------------------------

void GraphSettings::Reset(const ConfigBlock* config) {
  image_.fill(0);
  // Zeroed bytes would read as a range at column 0, row 0, so each range has to be marked unset
  // explicitly.
  for (int i = 0; i < kGraphRangeCount; ++i) SetRange(i, RangeRef::None());
  for (int s = 0; s < kSeriesCount; ++s) {
    image_[off::kLineFormats + s] = kResetLineFormat;
    image_[off::kLabelPositions + s] = kResetLabelPosition;
  }
  image_[off::kAxisFormats] = image_[off::kAxisFormats + 1] = kResetAxisFormat;
  image_[off::kAxisSteps] = image_[off::kAxisSteps + 1] = kResetSteps;
  image_[off::kReserved453] = 4;
  image_[off::kReserved454] = 1;
  image_[off::kMinorDivisions] = 1;
  image_[off::kMinorDivisions + 1] = 0;
  // Comes after the other fields because it ends in Mend, which checks the whole record. Without a
  // configuration, the defaults of a fresh ConfigBlock are used.
  if (config != nullptr) {
    TakeConfigDefaults(*config);
  } else {
    TakeConfigDefaults(ConfigBlock());
  }
}

void GraphSettings::TakeConfigDefaults(const ConfigBlock& config) {
  const auto defaults = config.GraphDefaults();
  std::copy(defaults.begin(), defaults.end(), image_.begin() + off::kConfigDefaults);
  // A configuration file is outside input too: its values are mended with
  // the rest of the record.
  Mend();
}

// The reverse of TakeConfigDefaults: the same bytes go back unchanged, so both must use the same
// offset and size.
void GraphSettings::GiveConfigDefaults(ConfigBlock& config) const {
  std::array<uint8_t, ConfigBlock::kGraphDefaultsSize> defaults{};
  std::copy_n(image_.begin() + off::kConfigDefaults, defaults.size(), defaults.begin());
  config.SetGraphDefaults(defaults);
}

// --- Fields ----------------------------------------------------------------------

int16_t GraphSettings::Word(size_t offset) const {
  // The cast restores the sign: bytes FF FF make 65535 and then -1, the first column of an unset
  // range.
  return static_cast<int16_t>(image_[offset] | image_[offset + 1] << 8);
}

void GraphSettings::SetWord(size_t offset, int16_t value) {
  // Split as unsigned, so that -1 is stored as FF FF.
  const auto v = static_cast<uint16_t>(value);
  image_[offset] = static_cast<uint8_t>(v & 0xFF);
  image_[offset + 1] = static_cast<uint8_t>(v >> 8);
}

double GraphSettings::Real(size_t offset) const { return UnpackReal6(&image_[offset]); }

void GraphSettings::SetReal(size_t offset, double value) { PackReal6(value, &image_[offset]); }

RangeRef GraphSettings::Range(int index) const {
  const size_t at = off::kRanges + static_cast<size_t>(index) * kRangeBytes;
  return RangeRef{Word(at), Word(at + 2), Word(at + 4), Word(at + 6)};
}

void GraphSettings::SetRange(int index, RangeRef range) {
  const size_t at = off::kRanges + static_cast<size_t>(index) * kRangeBytes;
  // However an unset range is passed in, it is stored as the same four words, which is also the
  // form Mend keeps.
  if (!range.IsSet()) range = RangeRef{-1, 0, 0, 0};
  SetWord(at, range.first_column);
  SetWord(at + 2, range.first_row);
  SetWord(at + 4, range.last_column);
  SetWord(at + 6, range.last_row);
}

void GraphSettings::DropRangesOutsideSheet() {
  for (int i = 0; i <= kSeriesCount; ++i) {
    const RangeRef r = Range(i);
    if (!r.IsSet()) continue;
    // Rows and columns count from 0. One end beyond the sheet drops the whole range; it is not
    // trimmed to fit.
    if (r.first_row > kRowCount - 1 || r.last_row > kRowCount - 1 ||
        r.first_column > kColumnCount - 1 || r.last_column > kColumnCount - 1) {
      SetRange(i, RangeRef::None());
    }
  }
}

void GraphSettings::ChooseType(int type) {
  image_[off::kType] = static_cast<uint8_t>(std::clamp(type, 0, kChartTypes - 1));
  // Types drawn flat: X-Y 0, Line 4, Cume 5, Hloc 6, Area 8.
  const bool flat = type == 0 || type == 4 || type == 5 || type == 6 || type == 8;
  // The depth flag follows the type at each choice, replacing its earlier setting, while the other
  // display flags are kept.
  uint8_t& flags = image_[off::kDisplayFlags];
  flags = flat ? flags & ~graph_flag::kDepth : flags | graph_flag::kDepth;
  // Type 2 is the pie. Its log flags are cleared for good: choosing another type later does not
  // bring them back.
  if (type == 2) image_[off::kAxisFlags] &= ~(graph_flag::kXLog | graph_flag::kYLog);
}

bool GraphSettings::Logarithmic(Axis axis) const {
  return (AxisFlags() & (axis == Axis::kX ? graph_flag::kXLog : graph_flag::kYLog)) != 0;
}

void GraphSettings::SetLogarithmic(Axis axis, bool on) {
  const uint8_t bit = axis == Axis::kX ? graph_flag::kXLog : graph_flag::kYLog;
  uint8_t& flags = image_[off::kAxisFlags];
  flags = on ? flags | bit : flags & ~bit;
}

// Only the value is clamped. The series goes straight into the offset, so it must be 0 to
// kSeriesCount - 1 or the write lands in another field; the same goes for the series and item
// arguments of the setters below.
void GraphSettings::SetLineFormat(int series, int format) {
  image_[off::kLineFormats + series] = static_cast<uint8_t>(std::clamp(format, 0, 3));
}

void GraphSettings::SetLabelPosition(int series, int position) {
  image_[off::kLabelPositions + series] =
      static_cast<uint8_t>(std::clamp(position, 1, kLastLabelPosition));
}

// A scale is one flag byte followed by two 8-byte slots, hence lower at 1 and upper at 9, matching
// kLimitSlots.
double GraphSettings::Lower(Axis axis) const { return Real(ScaleAt(axis) + 1); }
double GraphSettings::Upper(Axis axis) const { return Real(ScaleAt(axis) + 9); }
void GraphSettings::SetLower(Axis axis, double value) { SetReal(ScaleAt(axis) + 1, value); }
void GraphSettings::SetUpper(Axis axis, double value) { SetReal(ScaleAt(axis) + 9, value); }

std::string GraphSettings::Text(size_t offset, size_t field) const {
  std::string text;
  // Stops at the first zero or one byte before the field's end, so a field without a closing zero
  // cannot run into the next one.
  for (size_t i = 0; i + 1 < field && image_[offset + i] != 0; ++i) {
    text.push_back(static_cast<char>(image_[offset + i]));
  }
  return text;
}

void GraphSettings::SetText(size_t offset, size_t field, std::string_view text) {
  for (size_t i = 0; i < field; ++i) {
    // The last byte is always 0 and the unused rest is cleared, leaving nothing of a longer old
    // text. In a field of 5, "ABCDEF" is stored as "ABCD" and a zero.
    image_[offset + i] = i + 1 < field && i < text.size() ? static_cast<uint8_t>(text[i]) : 0;
  }
}

std::string GraphSettings::Title(int index) const {
  return Text(off::kTitles + index * kTitleField, kTitleField);
}
void GraphSettings::SetTitle(int index, std::string_view text) {
  SetText(off::kTitles + index * kTitleField, kTitleField, text);
}
std::string GraphSettings::Legend(int series) const {
  return Text(off::kLegends + series * kLegendField, kLegendField);
}
void GraphSettings::SetLegend(int series, std::string_view text) {
  SetText(off::kLegends + series * kLegendField, kLegendField, text);
}

void GraphSettings::SetSteps(Axis axis, int steps) {
  image_[off::kAxisSteps + Index(axis)] = static_cast<uint8_t>(std::clamp(steps, 1, kMaxSteps));
}

void GraphSettings::SetMinorDivisions(Axis axis, int divisions) {
  image_[off::kMinorDivisions + Index(axis)] =
      static_cast<uint8_t>(std::clamp(divisions, 0, kMaxDivisions));
}

void GraphSettings::SetColours(int item, int foreground, int background) {
  // Colours wrap instead of being clamped: 17 becomes 1.
  image_[off::kForeground + item] = static_cast<uint8_t>(foreground & 15);
  image_[off::kBackground + item] = static_cast<uint8_t>(background & 15);
}

void GraphSettings::SetMark(int series, int mark) {
  image_[off::kMarks + series] = static_cast<uint8_t>(std::clamp(mark, 1, kMarks));
}

void GraphSettings::SetLineStyle(int series, int style) {
  image_[off::kLineStyles + series] = static_cast<uint8_t>(std::clamp(style, 1, kLineStyles));
}

void GraphSettings::SetPattern(int item, int pattern) {
  image_[off::kPatterns + item] = static_cast<uint8_t>(std::clamp(pattern, 0, kPatterns - 1));
}

double GraphSettings::FontSize(int item) const {
  return Real(off::kFontSizes + static_cast<size_t>(item) * kReal6Bytes);
}

bool GraphSettings::SetFontSize(int item, double size) {
  // Written as a negated test so that NaN is refused too. On refusal the old size stays, unlike
  // the other setters, which store the nearest allowed value.
  if (!(size >= kMinFontSize && size <= kMaxFontSize)) return false;
  SetReal(off::kFontSizes + static_cast<size_t>(item) * kReal6Bytes, size);
  return true;
}

// --- File forms ------------------------------------------------------------------

std::array<uint8_t, GraphSettings::kStandardSize> GraphSettings::StandardRecord() const {
  std::array<uint8_t, kStandardSize> out{};
  std::copy_n(image_.begin(), kStandardSize, out.begin());
  // Converts the copy only; image_ keeps its reals. The 8-byte slots hold either form, so no other
  // offset moves.
  for (size_t slot : kLimitSlots) RealToDouble(&out[slot]);
  return out;
}

void GraphSettings::ApplyStandardRecord(std::span<const uint8_t> data, bool own_file) {
  // A short record replaces only the front of the image; the fields after it keep their present
  // values.
  const size_t n = std::min(data.size(), kStandardSize);
  std::copy_n(data.begin(), n, image_.begin());
  for (size_t slot : kLimitSlots) {
    // Slots beyond the data still hold reals from before, which must not be converted as if they
    // were doubles.
    if (slot + 8 <= n) DoubleToReal(&image_[slot]);
  }
  // From a file that is not our own, only the grid bits of the display flags are kept.
  if (!own_file) image_[off::kDisplayFlags] &= graph_flag::kGridMask;
  Mend();
}

std::array<uint8_t, GraphSettings::kExtensionSize> GraphSettings::ExtensionRecord() const {
  std::array<uint8_t, kExtensionSize> out{};
  std::copy_n(image_.begin() + off::kExtension, kExtensionSize, out.begin());
  return out;
}

void GraphSettings::ApplyExtensionRecord(std::span<const uint8_t> data) {
  const size_t n = std::min(data.size(), kExtensionSize);
  // The extension is the tail of image_, so limiting n to its size keeps the copy inside the
  // array.
  std::copy_n(data.begin(), n, image_.begin() + off::kExtension);
  Mend();
}

// Repairs in place and reports nothing. Some fields go to the nearest limit, others to a default.
// It reads the limit slots as reals, so doubles must be converted before the call. A new field
// that serves as a table index or a count needs its check here, because the record loaders rely on
// this method alone.
void GraphSettings::Mend() {
  for (int i = 0; i < kGraphRangeCount; ++i) {
    const RangeRef r = Range(i);
    if (r.first_column == -1) {
      SetRange(i, RangeRef::None());  // the other words of an unset range are 0
    } else if (!r.IsValid()) {
      SetRange(i, RangeRef::None());
    }
  }
  if (image_[off::kType] >= kChartTypes) image_[off::kType] = 0;
  for (int s = 0; s < kSeriesCount; ++s) {
    uint8_t& format = image_[off::kLineFormats + s];
    if (format > 3) format = kResetLineFormat;
    uint8_t& position = image_[off::kLabelPositions + s];
    if (position < 1 || position > kLastLabelPosition) position = kResetLabelPosition;
    uint8_t& mark = image_[off::kMarks + s];
    // The fallback depends on the series, so that mended series stay distinct: the sixth gets mark
    // 8, not 6.
    if (mark < 1 || mark > kMarks) mark = kMarkDefaults[static_cast<size_t>(s)];
    uint8_t& style = image_[off::kLineStyles + s];
    if (style < 1 || style > kLineStyles) style = kStyleDefaults[static_cast<size_t>(s)];
  }
  for (size_t scale : {off::kXScale, off::kYScale}) {
    if (image_[scale] > 1) image_[scale] = 1;
  }
  for (size_t slot : kLimitSlots) {
    // A real whose exponent byte is 0 is the value 0 whatever its fraction.
    if (image_[slot] == 0) std::fill_n(image_.begin() + slot, 6, 0);
    // A real fills 6 of the slot's 8 bytes; the two spare ones are cleared of whatever a file left
    // there.
    std::fill_n(image_.begin() + slot + 6, 2, 0);
  }
  // Forces the closing zero of each title, and the next line that of each legend; a text that
  // filled its field loses its last character.
  for (int i = 0; i < 4; ++i) image_[off::kTitles + (i + 1) * kTitleField - 1] = 0;
  for (int s = 0; s < kSeriesCount; ++s) image_[off::kLegends + (s + 1) * kLegendField - 1] = 0;
  for (size_t a = 0; a < 2; ++a) {
    uint8_t& steps = image_[off::kAxisSteps + a];
    // Too low goes to 5 and not to the nearest limit, while too high is cut to kMaxSteps.
    if (steps < 2) steps = kFileStepsBelow2;
    if (steps > kMaxSteps) steps = kMaxSteps;
    uint8_t& divisions = image_[off::kMinorDivisions + a];
    if (divisions > kMaxDivisions) divisions = kMaxDivisions;
  }
  if (image_[off::kContourManual] > 1) image_[off::kContourManual] = 1;
  for (int item = 0; item < kColourItems; ++item) {
    // The mask works because kColours is a power of two: 0x1F becomes 15.
    image_[off::kForeground + item] &= kColours - 1;
    image_[off::kBackground + item] &= kColours - 1;
  }
  for (int item = 0; item < kPatternItems; ++item) {
    uint8_t& pattern = image_[off::kPatterns + item];
    if (pattern >= kPatterns) pattern = kPatternDefaults[static_cast<size_t>(item)];
  }
  for (int item = 0; item < kFontItems; ++item) {
    const double size = FontSize(item);
    // Here a bad size moves to the nearer limit, since a loaded record has no earlier value to
    // keep as SetFontSize does.
    if (!(size >= kMinFontSize)) {
      SetReal(off::kFontSizes + static_cast<size_t>(item) * kReal6Bytes, kMinFontSize);
    } else if (size > kMaxFontSize) {
      SetReal(off::kFontSizes + static_cast<size_t>(item) * kReal6Bytes, kMaxFontSize);
    }
  }
}

// --- Names -------------------------------------------------------------------------

std::string_view ChartTypeName(int type) {
  static constexpr std::array<std::string_view, kChartTypes> kNames = {
      "X-Y",   "BAR",   "PIE",   "STACK", "LINE",  "CUME",  "HLOC",
      "RADAR", "AREA",  "DELTA", "POLAR", "STRIP", "WALL",  "CONTO"};
  // Types out of range give an empty name, so the table is never read past its end.
  return type >= 0 && type < kChartTypes ? kNames[type] : std::string_view();
}

std::string_view LineFormatName(int format) {
  static constexpr std::array<std::string_view, 4> kNames = {"None", "Lines", "Symbols", "Both"};
  return format >= 0 && format < 4 ? kNames[format] : std::string_view();
}

std::string_view LabelPositionName(int position) {
  static constexpr std::array<std::string_view, 5> kNames = {"Above", "Below", "Left", "Right",
                                                             "None"};
  // Positions count from 1 and the table from 0: position 1 is "Above" and 5 is "None".
  return position >= 1 && position <= 5 ? kNames[position - 1] : std::string_view();
}

std::string_view ColourName(int colour) {
  static constexpr std::array<std::string_view, kColours> kNames = {
      "Black  ", "MBlue ",  "Green  ", "Cyan   ", "Red    ", "Magenta", "Brown ",  "Gray   ",
      "Smoke  ", "Blue   ", "HiGreen", "LtBlue",  "Scarlet", "Violet ", "Yellow ", "White "};
  // Masked like the stored colours, so any number gives a name: 16 is black again and -1 is white.
  return kNames[static_cast<size_t>(colour) & 15];
}

std::string_view MarkName(int mark) {
  static constexpr std::array<std::string_view, kMarks> kNames = {
      "CROSS  x", "BOX    ", "DIAMOND", "PLUS   +", "DN-TRI ",  "UP-TRI ",
      "GLASS  Y", "CIRCLE o", "STAR   ", "GERMAN +", "I-BEAM I", "STAR2  "};
  return mark >= 1 && mark <= kMarks ? kNames[mark - 1] : std::string_view();
}

uint8_t MarkCharacter(int mark) {
  // Code page 437: full block, diamond, down and up triangle, sun.
  static constexpr std::array<uint8_t, kMarks> kChars = {'x', 0xDB, 0x04, '+', 0x1F, 0x1E,
                                                          'Y', 'o',  0x0F, 'G', 'I',  '*'};
  // Must keep the order of MarkName's table: mark 2 is "BOX" there and the full block here. A mark
  // out of range gives a blank.
  return mark >= 1 && mark <= kMarks ? kChars[mark - 1] : ' ';
}

std::string_view PatternName(int pattern) {
  static constexpr std::array<std::string_view, kPatterns> kNames = {
      "NONE",  "50%-A", "SOLID", "Dash",    "Grid", "ASlash", "BSlash",
      "Cross", "Hatch", "Stich", "Diamond", "Plus", "Waffle"};
  // Pattern 0 is a real entry, so the valid range is 0 to 12, unlike marks, which start at 1.
  return pattern >= 0 && pattern < kPatterns ? kNames[pattern] : std::string_view();
}

std::string LineStylePicture(int style) {
  // Code page 437 again: 0xC4 is the horizontal line and 0xFA the small centred dot. Each known
  // style is five characters wide; any other gives an empty string.
  constexpr char kLine = static_cast<char>(0xC4);
  constexpr char kDot = static_cast<char>(0xFA);
  switch (style) {
    case 1:
      return std::string(5, kLine);
    case 2:
      return std::string(5, kDot);
    case 3:
      return std::string{kLine, ' ', kLine, ' ', kLine};
    default:
      return std::string();
  }
}

}  // namespace planix
