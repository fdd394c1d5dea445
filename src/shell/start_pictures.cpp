// The pictures over the sheet wired into the application: what marks them
// stale, and where a bad picture file is told.
#include <string>

#include "platform/dos_files.h"
#include "platform/pcx_image.h"
#include "shell/application.h"
#include "shell/application_state.h"
#include "print/print_session.h"
#include "shell/display_detect.h"
#include "store/cell_store.h"
#include "store/display_format.h"
#include "ui/text_screen.h"

namespace planix {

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
  // Print with graphs finds its pictures by their anchor labels.
  s.print->hooks().picture_at = [this](CellRef cell) -> std::optional<PrintedPicture> {
    const BlockHandle record = state_->cells->FindCell(cell);
    if (record == 0 || state_->cells->KindOfRecord(record) != CellKind::kLabel ||
        (state_->cells->FormatOf(record) & 0x7F) != format_byte::kPicture) {
      return std::nullopt;
    }
    const std::optional<PictureAnchor> anchor = ParsePictureAnchor(state_->cells->LabelText(record));
    if (!anchor) return std::nullopt;
    return PrintedPicture{anchor->name, anchor->pcx, anchor->columns, anchor->rows};
  };
  // Named graphs are drawn by the graph layer's renderer once it offers a
  // drawing into a pixel area; until then their area shows the grid.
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
