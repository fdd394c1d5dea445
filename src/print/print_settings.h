// PrintSettings: the one set of print settings the print menu edits. Range,
// borders, setup string, header, footer and margins travel with the
// worksheet (print_file_group.h); pitch, port and printer class live in the
// settings block; the rest lasts for the run.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "store/cell_ref.h"

namespace planix {

enum class PrintDestination : uint8_t {
  kPrinter = 1,
  kFile = 2,        // the print file, created new
  kFileAppend = 3,  // the print file, appended to
  kCapture = 4,     // every output string handed to a capture procedure
  kPrinterWithGraphs = 9,
};

enum class PrintMode : uint8_t { kFormatted = 1, kListing = 2, kUnformatted = 3 };

// The margins in their saved order.
enum class Margin : uint8_t { kLeft = 0, kRight = 1, kPageLength = 2, kTop = 3, kBottom = 4 };

struct MarginBounds {
  int low;
  int high;
};
inline constexpr std::array<MarginBounds, 5> kMarginBounds{
    {{0, 240}, {0, 240}, {0, 1024}, {0, 30}, {0, 30}}};
inline constexpr std::array<int, 5> kDefaultMargins{0, 80, 66, 2, 2};

// The printer classes the pitch codes know (the graph printer models).
namespace printer_class {
inline constexpr int kEpson = 3;
inline constexpr int kEpson24Pin = 11;
inline constexpr int kProPrinter = 15;
inline constexpr int kOkidata = 16;
inline constexpr int kHp = 17;
}  // namespace printer_class

// 1 Pica, 2 Elite, 3 Condensed, 4 None.
inline constexpr int kPitchNone = 4;
// Setup string, header and footer.
inline constexpr size_t kPrintTextMax = 240;
inline constexpr size_t kPrintFileNameMax = 20;

struct PrintSettings {
  RangeRef range = RangeRef::None();
  RangeRef border_rows = RangeRef::None();
  RangeRef border_columns = RangeRef::None();
  std::string setup;
  std::string header;
  std::string footer;
  std::array<int, 5> margins = kDefaultMargins;
  PrintMode mode = PrintMode::kFormatted;
  PrintDestination destination = PrintDestination::kPrinter;
  std::string file_name;  // as typed, completed when the file is opened
  int current_line = 1;
  int current_page = 1;
  // The Borders question's last choice.
  int borders_choice = 1;

  int margin(Margin m) const { return margins[static_cast<size_t>(m)]; }
  void set_margin(Margin m, int value) { margins[static_cast<size_t>(m)] = value; }
  int left() const { return margin(Margin::kLeft); }
  int right() const { return margin(Margin::kRight); }
  int page_length() const { return margin(Margin::kPageLength); }
  int top() const { return margin(Margin::kTop); }
  int bottom() const { return margin(Margin::kBottom); }
  bool borders_set() const { return border_rows.IsSet() || border_columns.IsSet(); }
};

}  // namespace planix
