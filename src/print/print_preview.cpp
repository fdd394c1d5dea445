/*
 * Shows the print range a page at a time as a reduced sheet on the pixel framebuffer.
 * PreviewDrawPage points the session's capture hook at the painter, runs the job's layout, and
 * puts the hook and the destination back. PreviewPainter derives its metrics once, in the
 * constructor, and turns each captured line into small glyphs in a one-bit band that is then
 * copied to the screen. A changed view therefore needs a new painter, which is why the key loop of
 * RunPrintPreview separates a setup from a plain redraw. Each redraw also yields the highest page
 * reached, the limit for paging forward.
 */
#include "print/print_preview.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "commands/job_services.h"
#include "commands/sheet_window.h"
#include "platform/bitmap_font.h"
#include "platform/video.h"
#include "print/print_job.h"
#include "print/print_text.h"
#include "store/cell_store.h"

namespace planix {

namespace {

// The glyph cache and the band: 20 device rows at most, one byte per glyph
// row (8 pixels, leftmost in bit 7), the band one bit per pixel across 133
// bytes (wider than any framebuffer).
constexpr int kPreviewGlyphRows = 20;
constexpr int kPreviewBandBytes = 133;
constexpr int kPreviewFontRows = 8;

// Halves go away from zero on both sides, so 2.5 gives 3 and -2.5 gives -3; coordinates do go
// negative once the page is scrolled up.
int PreviewRound(double v) { return static_cast<int>(std::lround(v)); }

bool PreviewTwoColour(int choice) { return choice != 5 && choice != 6; }

// Everything drawing a page needs: the view's metrics and the caches.
class PreviewPainter {
 public:
  // The page length is a divisor here, so callers must ensure it is at least 1.
  PreviewPainter(PreviewScreen& screen, const PrintSettings& settings, const PreviewState& view,
                 int pitch)
      : screen_(screen), video_(screen.video()), settings_(settings) {
    two_colour_ = PreviewTwoColour(screen.screen_choice());
    const int dev_w = video_.PixelWidth();
    const int dev_h = video_.PixelHeight();
    page_.x_scale = dev_w / 639.0;
    page_.y_scale = dev_h / 349.0;
    page_.left = view.left;
    page_.top = view.top;
    page_.width = view.width;
    page_.height = view.height;
    const double pitch_lines = static_cast<double>(view.height) / settings.page_length();
    pitch_lines_ = pitch_lines;
    page_.pitch8 = PreviewRound(8 * pitch_lines);
    static constexpr std::array<double, 3> kPer{85, 100, 136};
    static constexpr std::array<int, 3> kChars{80, 96, 132};
    // Pitch 2 and 3 select the second and third entries; any other value, no pitch included, falls
    // back to the first. In the half view that makes a character 540 / 85 = 6.35 units wide.
    const size_t p = pitch == 2 ? 1 : pitch == 3 ? 2 : 0;
    page_.char_width = view.width / kPer[p];
    chars_per_line_ = kChars[p];
    const double glyph_rows = 0.8 * pitch_lines * page_.y_scale;
    // A glyph covers rows 0..G of its 20-row cell.
    glyph_height_ = std::clamp(static_cast<int>(glyph_rows), 0, kPreviewGlyphRows - 1);
    // Entry i is where font column or row i begins in the reduced glyph, and entry i + 1 is where
    // it ends, so the eight font cells use entries 0 to 8.
    for (int i = 0; i < kPreviewGlyphRows; ++i) {
      x_bounds_[i] = std::clamp(PreviewRound(i * page_.char_width / 8), 0, 8);
      y_bounds_[i] = std::clamp(PreviewRound(i * glyph_rows / 8), 0, kPreviewGlyphRows - 1);
    }
    // Text starts two characters right of the left margin; PictureBox adds the same 2, so both
    // must change together.
    x0_ = PreviewRound(((settings.left() + 2) * page_.char_width + view.left) * page_.x_scale);
    // Eighths keep the rounding error small along a line: 6.35 becomes 51 eighths, so 80
    // characters span 510 pixels, where whole pixels would give only 480.
    advance8_ = PreviewRound(8 * page_.char_width);
    scroll_step_ = PreviewRound(18 * pitch_lines * page_.y_scale);
    // Leaves one text row free below the desk for the status line. With 14-row characters on 350
    // device rows this is 347 - 14 = 333, and clip_bottom becomes 334.
    desk_bottom_ = 347 - PreviewRound(screen.char_height() / page_.y_scale);
    page_.clip_bottom = std::min(PreviewRound(desk_bottom_ * page_.y_scale), dev_h - 1);
    page_.range = settings.range.Normalized();
    page_.left_margin = settings.left();
    page_.right_margin = settings.right();
    page_.page_length = settings.page_length();
    page_.top_margin = settings.top();
    page_.bottom_margin = settings.bottom();
    const RangeRef b = settings.border_rows.Normalized();
    page_.border_rows = settings.border_rows.IsSet() ? b.last_row - b.first_row + 1 : 0;
    // The 6 is the header line with its 2 empty lines and the footer line with its 2. A 66-line
    // page with margins of 2 and no border rows holds 56 rows. Settings that leave no room give 0,
    // which PictureBox tests before dividing.
    page_.rows_per_page = std::max(settings.page_length() - settings.top() - settings.bottom() - 6 -
                                       page_.border_rows,
                                   0);
  }

  PreviewPage& page() { return page_; }
  Video& video() { return video_; }
  int scroll_step() const { return scroll_step_; }

  // --- Shapes ---------------------------------------------------------------------------------

  uint8_t Ink(uint8_t colour) const {
    // On two-colour screens everything but black becomes 15, so paper, grid and frame share one
    // ink.
    if (!two_colour_) return colour;
    return colour == 0 ? 0 : 15;
  }
  int DevX(int x) const { return PreviewRound(x * page_.x_scale); }
  int DevY(int y) const { return PreviewRound(y * page_.y_scale); }

  // A filled canvas rectangle (inclusive), clipped to the desk.
  void Fill(int x1, int y1, int x2, int y2, uint8_t colour) {
    // Clipping happens after scaling, and a rectangle wholly off the desk leaves an empty span, so
    // the loops draw nothing. A page scrolled partly above the screen relies on this.
    const int dx1 = std::max(DevX(x1), 0);
    const int dx2 = std::min(DevX(x2), video_.PixelWidth() - 1);
    const int dy1 = std::max(DevY(y1), 0);
    const int dy2 = std::min(DevY(y2), page_.clip_bottom);
    const uint8_t ink = Ink(colour);
    for (int y = dy1; y <= dy2; ++y) {
      for (int x = dx1; x <= dx2; ++x) video_.SetPixel(x, y, ink);
    }
  }

  // Clears the whole framebuffer but draws only down to clip_bottom, which leaves the status row
  // black. The frame comes after the checker because it overwrites the checker's outermost pixels.
  void Desk() {
    const int dev_w = video_.PixelWidth();
    const int bottom = page_.clip_bottom;
    const uint8_t fg = two_colour_ ? 15 : 8;
    const uint8_t bg = two_colour_ ? 0 : 1;
    video_.ClearPixels(0);
    // The 50% checker: 55h and AAh on alternate rows.
    for (int y = 0; y <= bottom; ++y) {
      for (int x = 0; x < dev_w; ++x) video_.SetPixel(x, y, ((x + y) & 1) != 0 ? fg : bg);
    }
    const uint8_t edge = Ink(14);
    for (int x = 0; x < dev_w; ++x) {
      video_.SetPixel(x, 0, edge);
      video_.SetPixel(x, bottom, edge);
    }
    for (int y = 0; y <= bottom; ++y) {
      video_.SetPixel(0, y, edge);
      video_.SetPixel(dev_w - 1, y, edge);
    }
  }

  // Painting the paper also wipes the text of the page shown before, so paging needs no new desk.
  // The two shadow strips come second because they share an edge with the paper and must win
  // there.
  void Page(int viewed) {
    const int right = page_.left + page_.width;
    const int bottom = page_.top + page_.height;
    Fill(page_.left - 2, page_.top - 1, right + 2, bottom, 7);
    Fill(right + 2, page_.top + 8, right + 7, bottom + 6, 0);
    Fill(page_.left + 8, bottom, right + 3, bottom + 6, 0);
    std::string status(preview_message::kStatus);
    status += std::to_string(viewed);
    // Padding to the full width removes leftovers of a longer status, such as the second digit
    // when going from page 10 to page 9.
    status.resize(static_cast<size_t>(std::max(screen_.columns(), 0)), ' ');
    const int choice = screen_.screen_choice();
    const uint8_t attr = choice == 1 || choice == 2 ? 0xF0 : screen_.menu_attr();
    screen_.WriteAt(status, 0, StatusRow(), attr);
  }

  // The text row just below the desk, held to the last row that both the framebuffer and the text
  // screen have. With clip_bottom 334 and height 14 it is 336 / 14 = 24, the last of 25 rows.
  int StatusRow() const {
    const int height = std::max(screen_.char_height(), 1);
    const int rows = std::max(std::min(video_.PixelHeight() / height, screen_.rows()), 1);
    return std::min((page_.clip_bottom + 2) / height, rows - 1);
  }

  void Grid() {
    const int right = page_.left + page_.width;
    const uint8_t red = Ink(4);
    const int height = std::max(screen_.char_height(), 1);
    for (int i = 0; i <= 11; ++i) {
      const int y = page_.LineY(6 * i + 1);
      const int dy = DevY(y);
      if (dy >= 0 && dy <= page_.clip_bottom) {
        for (int x = std::max(DevX(page_.left), 0); x <= std::min(DevX(right), video_.PixelWidth() - 1);
             ++x) {
          video_.SetPixel(x, dy, red);
        }
      }
      // Labels start five text columns left of the page: column 50 / 8 - 5 = 1 in the half view
      // and 15 in the full view. At 40 or less the column would be 0 or negative.
      if (page_.left <= 40) continue;
      const int row = (dy - height / 2) / height;
      // The sign is tested on the pixel value because integer division truncates toward zero: -3 /
      // 14 is 0 and would put a label from above the screen into row 0. The second test keeps
      // labels off the status row.
      if (dy - height / 2 < 0 || (row + 1) * height > page_.clip_bottom) continue;
      std::string label = std::to_string(i);
      if (label.size() < 2) label.insert(0, 2 - label.size(), ' ');
      label += '"';
      screen_.WriteAt(label, page_.left / 8 - 5, row, 0x87);
    }
  }

  // --- Text lines -----------------------------------------------------------------------------

  // One captured line as print line `line` of the page.
  void DrawLine(std::string_view text, int line) {
    const int y = page_.LineY(line);
    if (y > page_.height + 1 || text.empty()) return;
    const int row = DevY(y);
    // A line is drawn whole or not at all; it must clear the frame at the top and end above
    // clip_bottom.
    if (row <= 1 || row + glyph_height_ >= page_.clip_bottom) return;
    // PutGlyph only ORs bits in, so without this the previous line would show through.
    std::memset(band_.data(), 0, sizeof(band_));
    const int width = settings_.right() - settings_.left();
    if (static_cast<int>(text.size()) > width) text = text.substr(0, static_cast<size_t>(std::max(width, 0)));
    // Declared outside the block because text becomes a view of it and is read until the end of
    // the glyph loop.
    std::string cut;
    const int left = settings_.left();
    // A line too long for the pitch is cut and ends in an asterisk. With a left margin of 4 and 80
    // characters per line, a 78-character text is cut to 76, the last one being the mark.
    if (left + static_cast<int>(text.size()) > chars_per_line_) {
      cut.assign(text.substr(0, static_cast<size_t>(std::max(chars_per_line_ - left, 0))));
      if (!cut.empty()) cut.back() = '*';
      text = cut;
    }
    // A glyph is at most 8 pixels wide, so one that starts left of this limit stays on the page.
    const int right_edge = DevX(page_.left + page_.width) - 8;
    int x8 = x0_ * 8;
    for (char ch : text) {
      if (x8 / 8 < right_edge) PutGlyph(static_cast<uint8_t>(ch), x8 / 8);
      x8 += advance8_;
    }
    // The band onto the screen, complemented: black text on the page.
    const uint8_t paper = Ink(7);
    const int first = std::max(x0_ / 8, 0);
    // x8 is in eighths of a pixel and a band byte holds 8 pixels, hence the 64: 4000 is pixel 500,
    // in byte 62.
    const int last = std::min({x8 / 64, kPreviewBandBytes - 1, (video_.PixelWidth() - 1) / 8});
    for (int j = 0; j <= glyph_height_ && row + j < page_.clip_bottom; ++j) {
      for (int byte = first; byte <= last; ++byte) {
        const uint8_t bits = band_[j][byte];
        for (int b = 0; b < 8; ++b) {
          video_.SetPixel(byte * 8 + b, row + j, (bits & (0x80 >> b)) != 0 ? 0 : paper);
        }
      }
    }
  }

 private:
  // Splits each glyph row over two neighbouring band bytes. At x = 53 the byte is 6 and the shift
  // 5, so three bits land in byte 6 and five in byte 7. With shift 0 the second part is moved out
  // of the byte entirely and adds nothing.
  void PutGlyph(uint8_t ch, int x) {
    if (x < 0 || x / 8 >= kPreviewBandBytes) return;
    if (!built_[ch]) BuildGlyph(ch);
    const std::array<uint8_t, kPreviewGlyphRows>& glyph = glyphs_[ch];
    const int shift = x % 8;
    const int byte = x / 8;
    for (int r = 0; r <= glyph_height_; ++r) {
      band_[r][byte] |= static_cast<uint8_t>(glyph[r] >> shift);
      if (byte + 1 < kPreviewBandBytes) band_[r][byte + 1] |= static_cast<uint8_t>(glyph[r] << (8 - shift));
    }
  }

  // Reduces the 8 x 8 font glyph on its first use. Columns whose bounds coincide vanish: at a
  // width of 6.35, column 2 runs from 2 to 2 and sets no pixel.
  void BuildGlyph(uint8_t ch) {
    std::array<uint8_t, kPreviewGlyphRows>& glyph = glyphs_[ch];
    glyph.fill(0);
    const uint8_t* font = Font8().data() + static_cast<size_t>(ch) * kPreviewFontRows;
    for (int i = 0; i < kPreviewFontRows; ++i) {
      uint8_t bits = 0;
      for (int j = 0; j < 8; ++j) {
        if ((font[i] & (0x80 >> j)) == 0) continue;
        for (int px = x_bounds_[j]; px < x_bounds_[j + 1]; ++px) bits |= static_cast<uint8_t>(0x80 >> px);
      }
      // Unlike columns, each font row gets at least one glyph row, so squeezed rows merge instead
      // of vanishing. In the full view at 66 lines, font rows 0 and 1 both fall into glyph row 0
      // and are ORed together.
      const int to = std::max(y_bounds_[i + 1], y_bounds_[i] + 1);
      for (int r = y_bounds_[i]; r < to && r < kPreviewGlyphRows; ++r) glyph[r] |= bits;
    }
    built_[ch] = true;
  }

  PreviewScreen& screen_;
  Video& video_;
  const PrintSettings& settings_;
  PreviewPage page_;
  bool two_colour_ = false;
  double pitch_lines_ = 0;
  int chars_per_line_ = 80;
  int glyph_height_ = 0;
  std::array<int, kPreviewGlyphRows> x_bounds_{};
  std::array<int, kPreviewGlyphRows> y_bounds_{};
  int x0_ = 0;
  int advance8_ = 0;
  int scroll_step_ = 0;
  int desk_bottom_ = 0;
  // Glyphs are built for this painter's bounds, so they stay valid from page to page but not for
  // another view or pitch.
  std::array<std::array<uint8_t, kPreviewGlyphRows>, 256> glyphs_{};
  std::array<bool, 256> built_{};
  std::array<std::array<uint8_t, kPreviewBandBytes>, kPreviewGlyphRows> band_{};
};

int PreviewPitchOf(CommandContext& context) { return PrinterChoiceOf(context.config).pitch; }

// Step 3: the page, the job run into the capture, the grid, the pictures.
int PreviewDrawPage(CommandContext& context, PrintSession& session, PreviewPainter& painter, int viewed,
             bool grid, const PreviewPictures& pictures) {
  PrintSettings& settings = session.settings();
  // Must be set before the pictures are drawn, since PictureBox compares each anchor's page with
  // it.
  painter.page().page = viewed;
  painter.Page(viewed);
  PrintJob job(context, session);
  const size_t margin = static_cast<size_t>(std::clamp(settings.left(), 0, 240));
  int line = 1;
  PrintHooks& hooks = session.hooks();
  std::function<void(std::string_view)> kept = std::move(hooks.capture);
  // Takes each piece sent as one print line. Lines of other pages are dropped, and the first line
  // past the wanted page asks the job to stop after its strip. Empty lines still advance the
  // counter, which keeps the following lines at their place.
  hooks.capture = [&](std::string_view bytes) {
    if (settings.current_page > viewed) job.StopAfterStrip();
    if (settings.current_page != viewed) return;
    if (bytes.ends_with("\r\n")) bytes.remove_suffix(2);
    // The painter places the margin itself, so its blanks are removed here. Empty margin lines
    // carry no blanks, hence the limit to the size.
    bytes.remove_prefix(std::min(margin, bytes.size()));
    painter.DrawLine(bytes, line);
    ++line;
  };
  // The job numbers its pages from these settings, so they restart at 1 for the page comparison in
  // the hook to hold.
  settings.current_line = 1;
  settings.current_page = 1;
  const PrintDestination destination = settings.destination;
  settings.destination = PrintDestination::kCapture;
  // For the capture destination BeginOutput returns ready before it uses the port or the
  // directory, so an empty directory will do.
  session.BeginOutput(PrintDestination::kCapture, PrinterChoiceOf(context.config), {});
  job.SetOnlyPage(viewed);
  job.Layout();
  session.EndOutput();
  settings.destination = destination;
  hooks.capture = std::move(kept);
  // Grid and pictures come after the layout because every text line also paints its paper
  // background and would cover them.
  if (grid) painter.Grid();
  if (pictures) pictures(painter.page(), painter.video());
  return job.last_page();
}

}  // namespace

// Turns an anchor into a page and a print line by the same arithmetic as the page logic. With 56
// rows per page, a top margin of 2 and no border rows, an anchor 60 rows into the range is on page
// 2, with 4 + 2 + 3 = 9 lines above it. On a 66-line page with a bottom margin of 2 it may cover
// at most 52 rows, since 9 + 52 = 61.
std::optional<DeviceBox> PictureBox(const PreviewPage& page, const PreviewAnchor& anchor) {
  if (page.rows_per_page <= 0) return std::nullopt;
  const RangeRef& range = page.range;
  if (anchor.cell.column + anchor.columns - 1 > range.last_column) return std::nullopt;
  const int x = page.left_margin + 2 + anchor.offset_chars;
  if (x > page.right_margin || x + anchor.width_chars > page.right_margin) return std::nullopt;
  const int rows_in = anchor.cell.row - range.first_row;
  if (rows_in < 0) return std::nullopt;
  const int on_page = rows_in / page.rows_per_page + 1;
  if (on_page != page.page) return std::nullopt;
  const int line = rows_in - (on_page - 1) * page.rows_per_page + page.top_margin + 3 + page.border_rows;
  if (line + anchor.rows > page.page_length - page.bottom_margin - 3) return std::nullopt;
  DeviceBox box;
  box.left = PreviewRound((x * page.char_width + page.left) * page.x_scale);
  // line counts the lines above the picture while LineY numbers lines from 1, hence the + 1.
  box.top = PreviewRound(page.LineY(line + 1) * page.y_scale);
  box.width = PreviewRound(anchor.width_chars * page.x_scale * page.char_width);
  box.height = PreviewRound(anchor.rows * page.pitch8 / 8.0 * page.y_scale);
  return box;
}

namespace {

// The half view leaves top as it is, so its scroll position survives a setup; the full view resets
// top each time and so never stays scrolled.
void PreviewSetView(PreviewState& view) {
  if (view.full) {
    view.left = 160;
    view.top = 8;
    view.width = 320;
    view.height = 316;
  } else {
    view.left = 50;
    view.width = 540;
    view.height = 600;
  }
}

}  // namespace

// Makes none of the checks of RunPrintPreview and neither opens nor closes the screen, so the
// caller needs a valid range, a page length of at least 1 and a screen ready to draw on.
int DrawPreviewPage(CommandContext& context, PrintSession& session, PreviewScreen& screen, int page,
                    const PreviewPictures& pictures) {
  PreviewState& view = session.preview();
  PreviewSetView(view);
  PreviewPainter painter(screen, session.settings(), view, PreviewPitchOf(context));
  painter.Desk();
  return PreviewDrawPage(context, session, painter, page, view.grid, pictures);
}

std::string RunPrintPreview(CommandContext& context, PrintSession& session, PreviewScreen& screen,
                            bool windows_host, const PreviewPictures& pictures) {
  PrintSettings& settings = session.settings();
  if (!settings.range.IsSet() || !settings.range.IsValid()) {
    return std::string(print_message::kRangeUndefined);
  }
  if (windows_host) return std::string(preview_message::kWindows);
  // The painter divides by the page length, so this must come before the first setup.
  if (settings.page_length() < 1) return std::string(preview_message::kNoPageLength);
  if (settings.right() - settings.left() <= 0) return std::string(print_message::kNoPageWidth);

  PreviewState& view = session.preview();
  FullScreenView hold(context.window);
  // Opened before the painter is made, because the painter reads the framebuffer size and the
  // character height.
  screen.Open();
  int viewed = 1;
  bool setup = true;
  bool redraw = true;
  std::unique_ptr<PreviewPainter> painter;
  int highest = 1;
  for (;;) {
    // A setup rebuilds the metrics and the desk and always forces a redraw; paging alone keeps the
    // painter and its glyphs.
    if (setup) {
      PreviewSetView(view);
      painter = std::make_unique<PreviewPainter>(screen, settings, view, PreviewPitchOf(context));
      painter->Desk();
      setup = false;
      redraw = true;
    }
    if (redraw) {
      highest = PreviewDrawPage(context, session, *painter, viewed, view.grid, pictures);
      redraw = false;
    }
    const PreviewKey key = screen.ReadKey();
    // Set by the keys that leave or change the page; the others skip the range check below and go
    // back for a setup or the next key.
    bool paged = false;
    switch (key) {
      case PreviewKey::kPgUp:
        --viewed;
        paged = true;
        break;
      case PreviewKey::kPgDn:
        ++viewed;
        paged = true;
        break;
      case PreviewKey::kEsc:
        paged = true;
        break;
      case PreviewKey::kF1:
        view.full = false;
        setup = true;
        break;
      case PreviewKey::kF2:
        view.full = true;
        setup = true;
        break;
      case PreviewKey::kF3:
        view.grid = !view.grid;
        setup = true;
        break;
      case PreviewKey::kUp:
        // Scrolls until the page's lower end is in sight. With a step of 164 the half view goes
        // from top 8 to -156 and -320, where -320 + 600 = 280 ends it with a beep.
        if (view.top + view.height > 330) {
          view.top -= painter->scroll_step();
          setup = true;
        } else {
          context.jobs.Beep();
        }
        break;
      case PreviewKey::kDown:
        if (view.top < 16) {
          view.top += painter->scroll_step();
          setup = true;
        } else {
          context.jobs.Beep();
        }
        break;
      case PreviewKey::kLeft:
      case PreviewKey::kRight:
        if (!view.full) context.jobs.Beep();
        setup = true;
        break;
      case PreviewKey::kOther:
        break;
    }
    if (!paged) continue;
    if (viewed < 1) {
      viewed = 1;
      context.jobs.Beep();
    } else if (viewed > highest) {
      viewed = highest;
      context.jobs.Beep();
    }
    if (key == PreviewKey::kEsc) break;
    redraw = true;
  }
  // Close brings back the earlier screen choice, so the sheet window is redrawn only after it.
  screen.Close();
  context.window.RedrawScreen();
  return {};
}

// Repeats the range and Windows checks so that their messages need no preview screen to be
// created; this is also why RunPrintPreview is then given false for the host.
MenuAfter PrintPreviewCommand(CommandContext& context) {
  if (context.print == nullptr) return MenuAfter::kClose;
  PrintSession& session = *context.print;
  PrintHooks& hooks = session.hooks();
  std::unique_ptr<PreviewScreen> screen;
  const PrintSettings& settings = session.settings();
  std::string message;
  if (!settings.range.IsSet() || !settings.range.IsValid()) {
    message = std::string(print_message::kRangeUndefined);
  } else if (hooks.windows_host) {
    message = std::string(preview_message::kWindows);
  } else {
    if (hooks.preview_screen) screen = hooks.preview_screen();
    if (screen == nullptr) return MenuAfter::kStay;
    message = RunPrintPreview(context, session, *screen, false, hooks.preview_pictures);
  }
  // RunPrintPreview returns a message only from checks made before it opens the screen, so the
  // error box never appears over the graphics.
  if (!message.empty()) context.dialogue.ShowError(message);
  return MenuAfter::kStay;
}

}  // namespace planix
