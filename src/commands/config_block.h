// ConfigBlock: the settings that persist between runs, kept as the 1172-byte
// image that is also the configuration file PLANIX.cfg (no header, integers
// little-endian, a string is a length byte followed by room for its maximum
// number of characters). The image is the one truth: every accessor reads or
// writes its bytes, so a block read from a file and written back keeps every
// byte it does not understand (the carried words, the bytes beyond a string's
// length).
//
// Layout (offset, size, field):
//     0   2  MenuRow              menu box row (default 1)
//     2   2  MenuCol              menu box column, cleared at every start (0)
//     4   2  MenuWidth            menu box width setting (10)
//     6  34  colour words 1..17   the live ColourTable, one word each
//    40   2  ErrorAttr            error box and "# WAIT #" attribute (47h)
//    42   5  CurrencySymbol       string, max 4 ("$")
//    47   1  DecimalChar          (".")
//    48   1  ArgumentChar         (",")
//    49   1  ThousandsChar        (",")
//    50   1  MenuKey              ("/")
//    51   1  SeparatorChar        (B3h)
//    52   1  DotLineChar          (".")
//    53   1  BackgroundChar       (B0h)
//    54   1  HScrollChar          (B1h)
//    55   1  VScrollChar          (B1h)
//    56   1  PointChar            (04h)
//    57   2  carried word         no reader (3)
//    59   2  PanelRow             (0)
//    61   2  ScreenRows           (25)
//    63   2  FnLineRow            (23)
//    65   2  PanelLines           (2)
//    67   2  IndicatorCol         (35)
//    69   2  IndicatorRow         (24)
//    71   2  ScreenCols           (80)
//    73   2  carried word         the edit line writes 10 into it (15)
//    75   1  EndMode              (0)
//    76   6  pointer words        column, row, width of the cell pointer (6, 6, 9)
//    82   2  graph printer index  (3)
//    84   1  graph option byte    (0)
//    85   2  PageLength           rows per panel (8192)
//    87  41  ShellCommand         string, max 40 ("C:\COMMAND.COM")
//   128   2  AddInCount           0..4 (0)
//   130  52  AddInNames           four strings, max 12 (empty)
//   182 468  graph printer strings  4 families x 9 strings, max 12 each
//   650  10  print page defaults  left, right, page length, top, bottom (0, 80, 66, 2, 2)
//   660 136  input masks          eight strings, max 16
//   796   2  input mask count     (3)
//   798  88  input mask names     eight strings, max 10
//   886  96  graph defaults       bytes 456..551 of GraphSettings
//   982   2  graph output device  (1)
//   984   2  print/plot port      1 LPT1, 2 LPT2, 3 file (1)
//   986   2  print device word    (1)
//   988   2  TextVideoMode        last screen choice set (0)
//   990   2  TextVideoFont        1 = 8x8, 2 = 8x14 (2)
//   992  91  DataDir              string, max 90 (empty)
//  1083   2  graph default word   printer density (2)
//  1085   2  UserVideoMode        (0053h)
//  1087   2  UserVideoRows        (25)
//  1089   2  UserVideoCols        (132)
//  1091  81  StoredOptions        string, max 80 (empty)
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "commands/colour_words.h"

namespace planix {

namespace config_offset {
inline constexpr size_t kMenuRow = 0;
inline constexpr size_t kMenuCol = 2;
inline constexpr size_t kMenuWidth = 4;
inline constexpr size_t kColourWords = 6;
inline constexpr size_t kErrorAttr = 40;
inline constexpr size_t kCurrencySymbol = 42;
inline constexpr size_t kDecimalChar = 47;
inline constexpr size_t kArgumentChar = 48;
inline constexpr size_t kThousandsChar = 49;
inline constexpr size_t kMenuKey = 50;
inline constexpr size_t kSeparatorChar = 51;
inline constexpr size_t kDotLineChar = 52;
inline constexpr size_t kBackgroundChar = 53;
inline constexpr size_t kHScrollChar = 54;
inline constexpr size_t kVScrollChar = 55;
inline constexpr size_t kPointChar = 56;
inline constexpr size_t kCarriedWord57 = 57;
inline constexpr size_t kPanelRow = 59;
inline constexpr size_t kScreenRows = 61;
inline constexpr size_t kFnLineRow = 63;
inline constexpr size_t kPanelLines = 65;
inline constexpr size_t kIndicatorCol = 67;
inline constexpr size_t kIndicatorRow = 69;
inline constexpr size_t kScreenCols = 71;
inline constexpr size_t kCarriedWord73 = 73;
inline constexpr size_t kEndMode = 75;
inline constexpr size_t kPointerWords = 76;
inline constexpr size_t kGraphPrinterIndex = 82;
inline constexpr size_t kGraphOptionByte = 84;
inline constexpr size_t kPageLength = 85;
inline constexpr size_t kShellCommand = 87;
inline constexpr size_t kAddInCount = 128;
inline constexpr size_t kAddInNames = 130;
inline constexpr size_t kGraphPrinterStrings = 182;
inline constexpr size_t kPrintPageDefaults = 650;
inline constexpr size_t kInputMasks = 660;
inline constexpr size_t kInputMaskCount = 796;
inline constexpr size_t kInputMaskNames = 798;
inline constexpr size_t kGraphDefaults = 886;
inline constexpr size_t kGraphOutputDevice = 982;
inline constexpr size_t kPrintPort = 984;
inline constexpr size_t kPrintDeviceWord = 986;
inline constexpr size_t kTextVideoMode = 988;
inline constexpr size_t kTextVideoFont = 990;
inline constexpr size_t kDataDir = 992;
inline constexpr size_t kGraphDefaultWord = 1083;
inline constexpr size_t kUserVideoMode = 1085;
inline constexpr size_t kUserVideoRows = 1087;
inline constexpr size_t kUserVideoCols = 1089;
inline constexpr size_t kStoredOptions = 1091;
}  // namespace config_offset

// Printer families of the graph printer strings, in the order they are stored.
enum class GraphPrinterFamily : uint8_t { kEpson, kEpson24Pin, kOkidata, kHp };

class ConfigBlock {
 public:
  static constexpr size_t kSize = 1172;
  using Image = std::array<uint8_t, kSize>;

  static constexpr size_t kCurrencyMax = 4;
  static constexpr size_t kShellCommandMax = 40;
  static constexpr int kMaxAddIns = 4;
  static constexpr size_t kAddInNameMax = 12;
  static constexpr int kGraphPrinterFamilies = 4;
  static constexpr int kGraphPrinterStringsPerFamily = 9;
  static constexpr size_t kGraphPrinterStringMax = 12;
  static constexpr int kInputMaskSlots = 8;
  static constexpr size_t kInputMaskMax = 16;
  static constexpr size_t kInputMaskNameMax = 10;
  static constexpr size_t kGraphDefaultsSize = 96;
  static constexpr size_t kDataDirMax = 90;
  static constexpr size_t kStoredOptionsMax = 80;

  // Geometry limits a block read from a file is clamped to.
  static constexpr int kMinScreenRows = 10;
  static constexpr int kMaxScreenRows = 60;
  static constexpr int kMinScreenCols = 40;
  static constexpr int kMaxScreenCols = 132;

  // Every field at its default.
  ConfigBlock();

  const Image& image() const { return image_; }

  // Takes a configuration file's bytes: exactly kSize of them, else false and
  // the block is unchanged. Lengths, counts and geometry are clamped (Clamp).
  bool LoadImage(std::span<const uint8_t> bytes);
  bool LoadImage(std::string_view bytes);
  // Brings every length byte, count and screen position into its field's
  // range, so that no reader of the block can index past a field.
  void Clamp();

  // --- Menu box ---
  int MenuRow() const { return Int(config_offset::kMenuRow); }
  void SetMenuRow(int v) { SetInt(config_offset::kMenuRow, v); }
  int MenuCol() const { return Int(config_offset::kMenuCol); }
  void SetMenuCol(int v) { SetInt(config_offset::kMenuCol, v); }
  int MenuWidth() const { return Int(config_offset::kMenuWidth); }
  void SetMenuWidth(int v) { SetInt(config_offset::kMenuWidth, v); }

  // --- Colours: words 1..17 of the ColourTable, index 0..16 here ---
  uint16_t ColourWord(int index) const;
  void SetColourWord(int index, uint16_t word);
  ColourWords Colours() const;
  void SetColours(const ColourWords& words);
  uint8_t ErrorAttr() const { return image_[config_offset::kErrorAttr]; }
  void SetErrorAttr(uint8_t attr) { SetWord(config_offset::kErrorAttr, attr); }

  // --- International characters and screen characters ---
  std::string CurrencySymbol() const { return Str(config_offset::kCurrencySymbol, kCurrencyMax); }
  bool SetCurrencySymbol(std::string_view s) {
    return SetStr(config_offset::kCurrencySymbol, kCurrencyMax, s);
  }
  uint8_t DecimalChar() const { return image_[config_offset::kDecimalChar]; }
  void SetDecimalChar(uint8_t c) { image_[config_offset::kDecimalChar] = c; }
  uint8_t ArgumentChar() const { return image_[config_offset::kArgumentChar]; }
  void SetArgumentChar(uint8_t c) { image_[config_offset::kArgumentChar] = c; }
  uint8_t ThousandsChar() const { return image_[config_offset::kThousandsChar]; }
  void SetThousandsChar(uint8_t c) { image_[config_offset::kThousandsChar] = c; }
  uint8_t MenuKey() const { return image_[config_offset::kMenuKey]; }
  void SetMenuKey(uint8_t c) { image_[config_offset::kMenuKey] = c; }
  uint8_t SeparatorChar() const { return image_[config_offset::kSeparatorChar]; }
  void SetSeparatorChar(uint8_t c) { image_[config_offset::kSeparatorChar] = c; }
  uint8_t DotLineChar() const { return image_[config_offset::kDotLineChar]; }
  void SetDotLineChar(uint8_t c) { image_[config_offset::kDotLineChar] = c; }
  uint8_t BackgroundChar() const { return image_[config_offset::kBackgroundChar]; }
  void SetBackgroundChar(uint8_t c) { image_[config_offset::kBackgroundChar] = c; }
  uint8_t HScrollChar() const { return image_[config_offset::kHScrollChar]; }
  void SetHScrollChar(uint8_t c) { image_[config_offset::kHScrollChar] = c; }
  uint8_t VScrollChar() const { return image_[config_offset::kVScrollChar]; }
  void SetVScrollChar(uint8_t c) { image_[config_offset::kVScrollChar] = c; }
  uint8_t PointChar() const { return image_[config_offset::kPointChar]; }
  void SetPointChar(uint8_t c) { image_[config_offset::kPointChar] = c; }
  // No reader; carried so that files keep their layout.
  uint16_t CarriedWord57() const { return Word(config_offset::kCarriedWord57); }

  // --- Screen positions ---
  int PanelRow() const { return Int(config_offset::kPanelRow); }
  void SetPanelRow(int v) { SetInt(config_offset::kPanelRow, v); }
  int ScreenRows() const { return Int(config_offset::kScreenRows); }
  void SetScreenRows(int v) { SetInt(config_offset::kScreenRows, v); }
  int FnLineRow() const { return Int(config_offset::kFnLineRow); }
  void SetFnLineRow(int v) { SetInt(config_offset::kFnLineRow, v); }
  int PanelLines() const { return Int(config_offset::kPanelLines); }
  void SetPanelLines(int v) { SetInt(config_offset::kPanelLines, v); }
  int IndicatorCol() const { return Int(config_offset::kIndicatorCol); }
  void SetIndicatorCol(int v) { SetInt(config_offset::kIndicatorCol, v); }
  int IndicatorRow() const { return Int(config_offset::kIndicatorRow); }
  void SetIndicatorRow(int v) { SetInt(config_offset::kIndicatorRow, v); }
  int ScreenCols() const { return Int(config_offset::kScreenCols); }
  void SetScreenCols(int v) { SetInt(config_offset::kScreenCols, v); }
  // No reader; the edit line writes 10 into it when it opens the @function list.
  uint16_t CarriedWord73() const { return Word(config_offset::kCarriedWord73); }
  void SetCarriedWord73(uint16_t v) { SetWord(config_offset::kCarriedWord73, v); }
  bool EndMode() const { return image_[config_offset::kEndMode] != 0; }
  void SetEndMode(bool on) { image_[config_offset::kEndMode] = on ? 1 : 0; }
  // The cell pointer as last drawn: screen column, screen row, width.
  int PointerCol() const { return Int(config_offset::kPointerWords); }
  int PointerRow() const { return Int(config_offset::kPointerWords + 2); }
  int PointerWidth() const { return Int(config_offset::kPointerWords + 4); }
  void SetPointer(int col, int row, int width);

  // --- Graph output (Part of the graph layer's settings) ---
  uint16_t GraphPrinterIndex() const { return Word(config_offset::kGraphPrinterIndex); }
  void SetGraphPrinterIndex(uint16_t v) { SetWord(config_offset::kGraphPrinterIndex, v); }
  uint8_t GraphOptionByte() const { return image_[config_offset::kGraphOptionByte]; }
  void SetGraphOptionByte(uint8_t v) { image_[config_offset::kGraphOptionByte] = v; }
  // One control string (entry 0..8) of one printer family, as raw bytes.
  std::string GraphPrinterString(GraphPrinterFamily family, int entry) const;
  bool SetGraphPrinterString(GraphPrinterFamily family, int entry, std::string_view bytes);
  // GraphSettings bytes 456..551 (sizes, colours, marks, styles, patterns and
  // the seven font-size reals), copied to and from the live graph settings.
  std::array<uint8_t, kGraphDefaultsSize> GraphDefaults() const;
  void SetGraphDefaults(const std::array<uint8_t, kGraphDefaultsSize>& bytes);
  uint16_t GraphOutputDevice() const { return Word(config_offset::kGraphOutputDevice); }
  void SetGraphOutputDevice(uint16_t v) { SetWord(config_offset::kGraphOutputDevice, v); }
  uint16_t GraphDefaultWord() const { return Word(config_offset::kGraphDefaultWord); }
  void SetGraphDefaultWord(uint16_t v) { SetWord(config_offset::kGraphDefaultWord, v); }

  // --- Rows per panel ---
  int PageLength() const { return Int(config_offset::kPageLength); }
  void SetPageLength(int v) { SetInt(config_offset::kPageLength, v); }

  // --- DOS shell and add-ins ---
  std::string ShellCommand() const { return Str(config_offset::kShellCommand, kShellCommandMax); }
  bool SetShellCommand(std::string_view s) {
    return SetStr(config_offset::kShellCommand, kShellCommandMax, s);
  }
  int AddInCount() const { return Int(config_offset::kAddInCount); }
  void SetAddInCount(int n) { SetInt(config_offset::kAddInCount, n); }
  std::string AddInName(int slot) const;  // slot 0..3
  bool SetAddInName(int slot, std::string_view name);

  // --- Printing ---
  // Left margin, right margin, page length, top, bottom.
  std::array<int, 5> PrintPageDefaults() const;
  void SetPrintPageDefaults(const std::array<int, 5>& margins);
  int PrintPort() const { return Int(config_offset::kPrintPort); }
  void SetPrintPort(int port) { SetInt(config_offset::kPrintPort, port); }
  uint16_t PrintDeviceWord() const { return Word(config_offset::kPrintDeviceWord); }
  void SetPrintDeviceWord(uint16_t v) { SetWord(config_offset::kPrintDeviceWord, v); }

  // --- Data input masks (slots 0..7) ---
  std::string InputMask(int slot) const;
  bool SetInputMask(int slot, std::string_view mask);
  std::string InputMaskName(int slot) const;
  bool SetInputMaskName(int slot, std::string_view name);
  int InputMaskCount() const { return Int(config_offset::kInputMaskCount); }
  void SetInputMaskCount(int n) { SetInt(config_offset::kInputMaskCount, n); }

  // --- Screen choice ---
  int TextVideoMode() const { return Int(config_offset::kTextVideoMode); }
  void SetTextVideoMode(int choice) { SetInt(config_offset::kTextVideoMode, choice); }
  int TextVideoFont() const { return Int(config_offset::kTextVideoFont); }
  void SetTextVideoFont(int font) { SetInt(config_offset::kTextVideoFont, font); }
  uint16_t UserVideoMode() const { return Word(config_offset::kUserVideoMode); }
  int UserVideoRows() const { return Int(config_offset::kUserVideoRows); }
  int UserVideoCols() const { return Int(config_offset::kUserVideoCols); }
  void SetUserVideo(uint16_t mode, int rows, int cols);

  // --- Strings that may not fit ---
  // A directory or option text longer than its field is stored empty (never
  // cut, which would name a different place): the setter then returns false.
  std::string DataDir() const { return Str(config_offset::kDataDir, kDataDirMax); }
  bool SetDataDir(std::string_view dir) {
    return SetStr(config_offset::kDataDir, kDataDirMax, dir);
  }
  std::string StoredOptions() const {
    return Str(config_offset::kStoredOptions, kStoredOptionsMax);
  }
  bool SetStoredOptions(std::string_view options) {
    return SetStr(config_offset::kStoredOptions, kStoredOptionsMax, options);
  }

 private:
  uint16_t Word(size_t offset) const;
  void SetWord(size_t offset, uint16_t v);
  int Int(size_t offset) const { return static_cast<int16_t>(Word(offset)); }
  void SetInt(size_t offset, int v);
  std::string Str(size_t offset, size_t max) const;
  // Stores `s` when it fits, else the empty string; returns whether it fit.
  bool SetStr(size_t offset, size_t max, std::string_view s);
  void ClampInt(size_t offset, int low, int high);
  void ClampLength(size_t offset, size_t max);

  Image image_{};
};

}  // namespace planix
