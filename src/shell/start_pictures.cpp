// The pictures over the sheet wired into the application: what marks them
// stale, and where a bad picture file is told.
#include <string>

#include "shell/application.h"
#include "shell/application_state.h"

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
  // Named graphs are drawn by the graph layer's renderer once it offers a
  // drawing into a pixel area; until then their area shows the grid.
}

}  // namespace planix
