// The pictures over the sheet wired into the application: what marks them
// stale, where a bad picture file is told, and the named graphs drawn into
// their areas on the sheet and on the preview's pages.
#include <algorithm>
#include <optional>
#include <string>

#include "graph/graph_picture.h"
#include "platform/dos_files.h"
#include "platform/pcx_image.h"
#include "platform/video.h"
#include "print/print_preview.h"
#include "shell/application.h"
#include "shell/application_state.h"
#include "print/print_session.h"
#include "shell/display_detect.h"
#include "store/cell_store.h"
#include "store/display_format.h"
#include "ui/text_screen.h"

namespace planix {

namespace {

// The graphs on the preview page shown: the anchors in the range's rows of
// that page, in row order and at most ten as the sheet lists them, each a
// named graph in the box PictureBox gives. A PCX anchor counts towards the
// ten but has no graph to draw.
void DrawPreviewGraphsOnPage(const PreviewPage& page, Video& video, int choice, CellStore& cells,
                             GraphState& graphs, const InternationalSettings& intl) {
  if (page.rows_per_page <= 0) return;
  const RangeRef& range = page.range;
  const int first_row = range.first_row + (page.page - 1) * page.rows_per_page;
  const int last_row = std::min<int>(range.last_row, first_row + page.rows_per_page - 1);
  const ColumnWidths& widths = cells.column_widths();
  const bool colourful = choice == 5 || choice == 6;
  int listed = 0;
  for (int row = first_row; row <= last_row && listed < SheetPictures::kMaxPictures; ++row) {
    for (int column = range.first_column;
         column <= range.last_column && listed < SheetPictures::kMaxPictures; ++column) {
      const CellRef cell{static_cast<int16_t>(column), static_cast<int16_t>(row)};
      const std::optional<PictureAnchor> anchor = ReadPictureAnchor(cells, cell);
      if (!anchor) continue;
      ++listed;
      if (anchor->pcx) continue;
      PreviewAnchor placed;
      placed.cell = cell;
      placed.columns = anchor->columns;
      placed.rows = anchor->rows;
      placed.width_chars = widths.Start(std::min(column + anchor->columns, 256)) - widths.Start(column);
      placed.offset_chars = widths.Start(column) - widths.Start(range.first_column);
      const std::optional<DeviceBox> box = PictureBox(page, placed);
      if (!box) continue;
      const GraphPictureRect rect{box->left, box->top, box->width, box->height, page.clip_bottom};
      DrawGraphPicture(video, rect, colourful, graphs, cells, intl, anchor->name);
    }
  }
}

}  // namespace

void Application::StartPictures() {
  State& s = *state_;
  s.pictures = std::make_unique<SheetPictures>(screen_, *s.display, *s.cells, machine_.files());
  SheetPictures& pictures = *s.pictures;
  pictures.Connect();
  // Whatever may have moved or changed a picture: the next window redraw
  // lists the anchors afresh and draws the whole window, so no picture is
  // left half covered by a row drawn on its own.
  auto stale = [this] {
    state_->pictures->MarkStale();
    if (screen_.Graphics()) state_->display->InvalidateWindow();
  };
  s.sheet_window->set_pictures_changed(stale);
  s.entry->store().hooks().pictures_stale = stale;
  std::function<void()> clear_sheet = s.commands->hooks.new_worksheet;
  s.commands->hooks.new_worksheet = [this, clear_sheet] {
    if (clear_sheet) clear_sheet();
    state_->pictures->ClearPictures();
  };
  pictures.report = [this](std::string_view message) {
    machine_.events().Add("picture " + std::string(message));
    state_->display->ShowPanelText(message);
  };
  pictures.draw_graph = [this](std::string_view name, const PictureArea& area) {
    State& st = *state_;
    const GraphPictureRect rect{area.x, area.y, area.width, area.height, area.clip_bottom};
    DrawGraphPicture(machine_.video(), rect, !area.two_colour, *st.graphs, *st.cells,
                     st.international, name);
  };
  s.print->hooks().preview_pictures = [this](const PreviewPage& page, Video& video) {
    State& st = *state_;
    DrawPreviewGraphsOnPage(page, video, screen_.screen_choice(), *st.cells, *st.graphs,
                            st.international);
  };
  // Print with graphs finds its pictures by their anchor labels.
  s.print->hooks().picture_at = [this](CellRef cell) -> std::optional<PrintedPicture> {
    const std::optional<PictureAnchor> anchor = ReadPictureAnchor(*state_->cells, cell);
    if (!anchor) return std::nullopt;
    return PrintedPicture{anchor->name, anchor->pcx, anchor->columns, anchor->rows};
  };
}

// The banner's picture form: on EGA and VGA, when PLANIX.pcx is in the home
// directory and no windowing host was named. The image is read, drawn and
// let go; a file that does not decode leaves the box empty but for its
// reason.
bool Application::ShowBannerPicture() {
  const StartResult& start = state_->start;
  const int adapter = start.display.graphics_adapter;
  if (start.start.windows_host || (adapter != adapter::kEga && adapter != adapter::kVga)) return false;
  const std::string path = start.home_dir + "PLANIX.pcx";
  DosDirEntry entry;
  if (machine_.files().GetFileInfo(path, entry) != DosError::kNone) return false;
  screen_.SetScreen(5);
  screen_.SetTextAttr(7);
  screen_.ClearScreen();
  screen_.DrawBox(22, 1, 57, 14);
  screen_.WriteAttr(Pad("PLANIX", 256 + 29), 25, 2, 15);
  screen_.HideCursor();
  PcxResult picture = ReadPcxFile(machine_.files(), path);
  if (!picture.ok()) {
    machine_.events().Add("picture PLANIX.pcx: " + picture.error);
    screen_.WriteAttr(Pad(picture.error, 256 + 34), 23, 13, 7);
    return true;
  }
  const int char_height = screen_.char_height();
  DrawPcx(machine_.video(), picture.image, 224, 4 * char_height, (screen_.max_row() + 1) * char_height,
          false);
  return true;
}

}  // namespace planix
