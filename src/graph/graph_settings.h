// GraphSettings: one chart, as the 554-byte record the file, the renderer
// and the configuration share. The record is the one truth: every accessor
// reads or writes its bytes (integers little-endian), so bytes no command
// sets (the reserved words copied to and from the configuration) travel
// unchanged.
//
// Layout (offset, size, field):
//     0   8  X range                 four signed words; first column -1: unset
//     8  48  series ranges A..F
//    56  48  data-label ranges A..F
//   104   1  chart type              0 X-Y .. 13 Contour
//   105   1  display flags           bits 0-1 grid (1 horizontal, 2 vertical),
//                                    2 solid grid, 3 legend right, 4 no legend,
//                                    6 minor grid, 7 depth
//   106   1  axis flags              7 X logarithmic, 6 Y logarithmic,
//                                    0 colour flag of a file (kept)
//   107   6  line format A..F        0 None, 1 Lines, 2 Symbols, 3 Both
//   113   6  label position A..F     1 Above, 2 Below, 3 Left, 4 Right, 5 None
//   119   1  X scale mode            0 automatic, 1 manual
//   120  16  X lower, upper limit    8-byte slots, the 6-byte real in the
//                                    first six (a double in files)
//   136   1  Y scale mode
//   137  16  Y lower, upper limit
//   153 160  four titles             40 bytes each, zero-ended (39 characters)
//   313 120  legends A..F            20 bytes each, zero-ended (19 characters)
//   433   2  X, Y axis number format a display-format byte
//   435   2  X, Y axis steps         1..50
//   437   4  reserved                saved nowhere
//   441  12  contour upper, lower    6-byte reals
//   453   2  reserved                reset to 4 and 1
//   455   1  contour manual flag
//   456  96  the configuration's graph defaults: printed height and width,
//            five carried words, foreground and background colour of items
//            1..10, data marks, line styles, fill patterns, seven font sizes
//   552   2  X, Y minor divisions    0..100
//
// Bytes 0..436 are the standard graph record of worksheet files, bytes
// 441..553 the extension record.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "store/cell_ref.h"

namespace planix {

class ConfigBlock;

namespace graph_offset {
inline constexpr size_t kRanges = 0;
inline constexpr size_t kType = 104;
inline constexpr size_t kDisplayFlags = 105;
inline constexpr size_t kAxisFlags = 106;
inline constexpr size_t kLineFormats = 107;
inline constexpr size_t kLabelPositions = 113;
inline constexpr size_t kXScale = 119;  // mode byte, lower slot, upper slot
inline constexpr size_t kYScale = 136;
inline constexpr size_t kTitles = 153;
inline constexpr size_t kLegends = 313;
inline constexpr size_t kAxisFormats = 433;
inline constexpr size_t kAxisSteps = 435;
inline constexpr size_t kReserved437 = 437;
inline constexpr size_t kExtension = 441;
inline constexpr size_t kContourUpper = 441;
inline constexpr size_t kContourLower = 447;
inline constexpr size_t kReserved453 = 453;
inline constexpr size_t kReserved454 = 454;
inline constexpr size_t kContourManual = 455;
inline constexpr size_t kConfigDefaults = 456;
inline constexpr size_t kPrintHeight = 456;
inline constexpr size_t kPrintWidth = 458;
inline constexpr size_t kForeground = 470;
inline constexpr size_t kBackground = 480;
inline constexpr size_t kMarks = 490;
inline constexpr size_t kLineStyles = 496;
inline constexpr size_t kPatterns = 502;
inline constexpr size_t kFontSizes = 510;
inline constexpr size_t kMinorDivisions = 552;
}  // namespace graph_offset

// The thirteen ranges in record order.
enum class GraphRange : uint8_t { kX = 0, kSeriesA = 1, kLabelA = 7 };
inline constexpr int kGraphRangeCount = 13;
inline constexpr int kSeriesCount = 6;
inline constexpr int kColourItems = 10;  // A..F, Inner, Outer, Title, Value
inline constexpr int kPatternItems = 8;  // A..F, bar side, bar top
inline constexpr int kFontItems = 7;     // four titles, legend, values, labels
inline constexpr int kChartTypes = 14;   // 0..13

namespace graph_flag {
inline constexpr uint8_t kGridMask = 0x03;
inline constexpr uint8_t kSolidGrid = 0x04;
inline constexpr uint8_t kLegendRight = 0x08;
inline constexpr uint8_t kLegendOff = 0x10;
inline constexpr uint8_t kMinorGrid = 0x40;
inline constexpr uint8_t kDepth = 0x80;
inline constexpr uint8_t kXLog = 0x80;
inline constexpr uint8_t kYLog = 0x40;
}  // namespace graph_flag

enum class Axis : uint8_t { kX = 0, kY = 1 };

class GraphSettings {
 public:
  static constexpr size_t kSize = 554;
  static constexpr size_t kStandardSize = 437;
  static constexpr size_t kExtensionSize = 113;
  static constexpr size_t kTitleField = 40;
  static constexpr size_t kLegendField = 20;
  static constexpr size_t kTitleMax = kTitleField - 1;
  static constexpr size_t kLegendMax = kLegendField - 1;
  static constexpr int kMaxSteps = 50;
  static constexpr int kMaxDivisions = 100;
  static constexpr double kMinFontSize = 0.25;
  static constexpr double kMaxFontSize = 3.0;
  using Image = std::array<uint8_t, kSize>;

  // The reset record with the configuration's defaults (null: those of a
  // new configuration).
  GraphSettings() { Reset(nullptr); }

  const Image& image() const { return image_; }
  friend bool operator==(const GraphSettings&, const GraphSettings&) = default;

  // Clearing the worksheet and the Reset Graph command: ranges unset, type
  // X-Y, flags 0, lines and symbols, labels above, no texts, automatic
  // scales with limits 0, format 1, steps 4, minor divisions 1 and 0,
  // reserved 453/454 at 4 and 1; bytes 456..551 from the configuration.
  void Reset(const ConfigBlock* config);
  // Bytes 456..551 from the configuration, and back.
  void TakeConfigDefaults(const ConfigBlock& config);
  void GiveConfigDefaults(ConfigBlock& config) const;

  // --- Ranges: index 0 the X range, 1..6 series A..F, 7..12 their labels ---
  RangeRef Range(int index) const;
  void SetRange(int index, RangeRef range);
  // Any of the seven data ranges with a corner outside the sheet is unset.
  void DropRangesOutsideSheet();

  int Type() const { return image_[graph_offset::kType]; }
  // The printed picture's size in hundredths of an inch.
  int PrintHeight() const { return Word(graph_offset::kPrintHeight); }
  void SetPrintHeight(int hundredths) {
    SetWord(graph_offset::kPrintHeight, static_cast<int16_t>(hundredths));
  }
  int PrintWidth() const { return Word(graph_offset::kPrintWidth); }
  void SetPrintWidth(int hundredths) {
    SetWord(graph_offset::kPrintWidth, static_cast<int16_t>(hundredths));
  }
  // Sets the type with its side effects: depth on for every type but X-Y,
  // Line, Cume, Hloc and Area; Pie clears both logarithmic flags.
  void ChooseType(int type);
  uint8_t DisplayFlags() const { return image_[graph_offset::kDisplayFlags]; }
  void SetDisplayFlags(uint8_t flags) { image_[graph_offset::kDisplayFlags] = flags; }
  uint8_t AxisFlags() const { return image_[graph_offset::kAxisFlags]; }
  void SetAxisFlags(uint8_t flags) { image_[graph_offset::kAxisFlags] = flags; }
  bool Logarithmic(Axis axis) const;
  void SetLogarithmic(Axis axis, bool on);

  int LineFormat(int series) const { return image_[graph_offset::kLineFormats + series]; }
  void SetLineFormat(int series, int format);
  int LabelPosition(int series) const { return image_[graph_offset::kLabelPositions + series]; }
  void SetLabelPosition(int series, int position);

  bool ManualScale(Axis axis) const { return image_[ScaleAt(axis)] != 0; }
  void SetManualScale(Axis axis, bool manual) { image_[ScaleAt(axis)] = manual ? 1 : 0; }
  double Lower(Axis axis) const;
  double Upper(Axis axis) const;
  void SetLower(Axis axis, double value);
  void SetUpper(Axis axis, double value);

  // Titles 0..3: main, second, X axis, Y axis. Longer texts are cut.
  std::string Title(int index) const;
  void SetTitle(int index, std::string_view text);
  std::string Legend(int series) const;
  void SetLegend(int series, std::string_view text);

  uint8_t AxisFormat(Axis axis) const { return image_[graph_offset::kAxisFormats + Index(axis)]; }
  void SetAxisFormat(Axis axis, uint8_t format) {
    image_[graph_offset::kAxisFormats + Index(axis)] = format;
  }
  int Steps(Axis axis) const { return image_[graph_offset::kAxisSteps + Index(axis)]; }
  void SetSteps(Axis axis, int steps);
  int MinorDivisions(Axis axis) const {
    return image_[graph_offset::kMinorDivisions + Index(axis)];
  }
  void SetMinorDivisions(Axis axis, int divisions);

  // Items 0..9: series A..F, Inner, Outer, Title, Value; colours 0..15.
  int Foreground(int item) const { return image_[graph_offset::kForeground + item]; }
  int Background(int item) const { return image_[graph_offset::kBackground + item]; }
  void SetColours(int item, int foreground, int background);
  int Mark(int series) const { return image_[graph_offset::kMarks + series]; }
  void SetMark(int series, int mark);
  int LineStyle(int series) const { return image_[graph_offset::kLineStyles + series]; }
  void SetLineStyle(int series, int style);
  int Pattern(int item) const { return image_[graph_offset::kPatterns + item]; }
  void SetPattern(int item, int pattern);
  double FontSize(int item) const;
  // False (nothing stored) outside 0.25..3.0.
  bool SetFontSize(int item, double size);

  // --- Worksheet file forms ---
  // Bytes 0..436 with the four scale limits as doubles.
  std::array<uint8_t, kStandardSize> StandardRecord() const;
  // Takes a standard record (at most 437 bytes are used; a shorter one
  // leaves the rest as it was), then mends what it holds. A record from
  // another program (`own_file` false) keeps only the grid bits of the
  // display flags.
  void ApplyStandardRecord(std::span<const uint8_t> data, bool own_file);
  std::array<uint8_t, kExtensionSize> ExtensionRecord() const;
  void ApplyExtensionRecord(std::span<const uint8_t> data);

  // Brings every byte into its field's range, so no reader of the record
  // indexes a table past its end or draws with a value no command can set:
  // ranges with a corner outside the sheet are unset, enumerations out of
  // range take their reset value, counts and sizes are clamped (steps below
  // 2 become 5, as files of other programs hold them), every text ends with
  // its zero byte.
  void Mend();

 private:
  static size_t Index(Axis axis) { return axis == Axis::kX ? 0 : 1; }
  static size_t ScaleAt(Axis axis) {
    return axis == Axis::kX ? graph_offset::kXScale : graph_offset::kYScale;
  }
  std::string Text(size_t offset, size_t field) const;
  void SetText(size_t offset, size_t field, std::string_view text);
  int16_t Word(size_t offset) const;
  void SetWord(size_t offset, int16_t value);
  double Real(size_t offset) const;
  void SetReal(size_t offset, double value);

  Image image_{};
};

// Names of the values in menus.
std::string_view ChartTypeName(int type);     // "X-Y".."CONTO"
std::string_view LineFormatName(int format);  // "None".."Both"
std::string_view LabelPositionName(int position);
std::string_view ColourName(int colour);   // "Black  ".."White "
std::string_view MarkName(int mark);       // 1..12
uint8_t MarkCharacter(int mark);           // the character standing for it
std::string_view PatternName(int pattern);  // 0..12
std::string LineStylePicture(int style);   // 1..3

}  // namespace planix
