// The print preview: the print job shown a page at a time as a reduced sheet
// of paper on the graphics screen. Nothing of the output is kept: every page
// shown runs the job again into the capture destination and draws the
// captured lines of the wanted page as small characters at their place.
//
// Positions are in graph canvas units (640 x 350, y downward) unless they
// are called device pixels; the device is the machine's pixel framebuffer,
// scaled by its width / 639 and height / 349.
//
// The screen, the keyboard and the screen choice come through PreviewScreen,
// which the screen layer implements; print never reaches them itself.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "commands/command_context.h"
#include "print/print_session.h"

namespace planix {

class Video;

namespace preview_message {
inline constexpr std::string_view kWindows = "View Not Permitted Under Windows";
// A page length below 1 has no line pitch.
inline constexpr std::string_view kNoPageLength = "Page Length Too Short";
inline constexpr std::string_view kStatus =
    " F1: Half    F2: Full   F3: Grid   PgUP: Prev   PgDN: Next   ESC: Exit   Pg:";
}  // namespace preview_message

enum class PreviewKey : uint8_t { kPgUp, kPgDn, kEsc, kF1, kF2, kF3, kUp, kDown, kLeft, kRight, kOther };

class PreviewScreen {
 public:
  virtual ~PreviewScreen() = default;
  // Sets the graph screen as for viewing a graph; Close sets the choice that
  // was active before Open.
  virtual void Open() = 0;
  virtual void Close() = 0;
  virtual Video& video() = 0;
  // The screen choice while open (1 CGA, 2 Hercules, 4 AT&T, 5 EGA, 6 VGA,
  // 7 EGA mono, 9 VGA mono), its character height, text columns and rows.
  virtual int screen_choice() const = 0;
  virtual int char_height() const = 0;
  virtual int columns() const = 0;
  virtual int rows() const = 0;
  virtual void WriteAt(std::string_view text, int col, int row, uint8_t attr) = 0;
  // The attribute of the status line on colour screens ("MenuFr").
  virtual uint8_t menu_attr() const = 0;
  // The next key; the right mouse button gives kEsc.
  virtual PreviewKey ReadKey() = 0;
};

// What the preview tells the picture drawing about the page shown, and the
// box of a picture anchored in the printed range (PictureBox).
struct PreviewPage {
  int page = 1;
  // The page rectangle (canvas) and the metrics in effect.
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  double x_scale = 1;
  double y_scale = 1;
  double char_width = 0;  // C
  int pitch8 = 0;         // P8
  int clip_bottom = 0;    // device rows
  // Of the print settings: the range, margins and rows per page L (0 when
  // a page has no body rows: no picture has a page then).
  RangeRef range;
  int left_margin = 0;
  int right_margin = 0;
  int page_length = 0;
  int top_margin = 0;
  int bottom_margin = 0;
  int border_rows = 0;
  int rows_per_page = 0;
  // Canvas y of print line n.
  int LineY(int n) const { return top + ((n - 1) * pitch8) / 8; }
};

// A picture's anchor as its label tells it: the cell, the columns and rows
// covered, and the width in characters of the columns covered.
struct PreviewAnchor {
  CellRef cell;
  int columns = 1;
  int rows = 1;
  int width_chars = 0;
  // Characters from the print range's first column to the anchor column.
  int offset_chars = 0;
};

struct DeviceBox {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const DeviceBox&) const = default;
};

// The device box of a picture on the page shown; nullopt when it belongs to
// another page or does not fit between the margins or above the footer.
std::optional<DeviceBox> PictureBox(const PreviewPage& page, const PreviewAnchor& anchor);

// Runs the preview of the print range: the checks of a preview, then pages
// until ESC. Returns the message for the error box, empty when none.
std::string RunPrintPreview(CommandContext& context, PrintSession& session, PreviewScreen& screen,
                            bool windows_host, const PreviewPictures& pictures);

// One page drawn, without keys: for tests and the benchmark. Returns the
// highest page the job reached.
int DrawPreviewPage(CommandContext& context, PrintSession& session, PreviewScreen& screen,
                    int page, const PreviewPictures& pictures);

}  // namespace planix
