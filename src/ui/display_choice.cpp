// The text display choice: 25 x 80, 43/50 x 80, 40 columns, or a mode the
// user gives; the screen rows of the settings block follow the new screen and
// the windows are cascaded onto it.
#include <array>
#include <string>
#include <string_view>

#include "commands/config_block.h"
#include "commands/dialogue.h"
#include "ui/colour_table.h"
#include "ui/text_screen.h"
#include "ui/window_commands.h"
#include "ui/window_services.h"
#include "ui/worksheet_display.h"

namespace planix {

namespace {

struct DisplayChoiceEntry {
  std::string_view text;
  int screen_choice;  // 255 text, 8 user mode
  int font_code;
};

constexpr std::array<DisplayChoiceEntry, 4> kDisplayChoices{{
    {"A:Def 25x80:Text", 255, 2},
    {"B:EVGA 43/50x80", 255, 1},
    {"C:CGA 25x40:Text", 8, 1},
    {"D:X-User Supplied", 8, 1},
}};

constexpr int kDisplayHercules = 2;  // GraphicsAdapter of a Hercules card
// The smallest user mode the worksheet can be laid out on.
constexpr int kDisplayMinUserRows = 20;
constexpr int kDisplayMinUserCols = 40;

}  // namespace

MenuAfter ChooseDisplayCommand(CommandContext& context) {
  WindowServices* ws = context.window_services;
  ConfigBlock* config = context.config;
  if (!ws || !config) return MenuAfter::kStay;
  Dialogue& dialogue = context.dialogue;
  WorksheetDisplay& display = ws->display;
  TextScreen& screen = ws->screen;
  const int current = std::clamp(ws->display_choice, 1, 4);
  display.ShowPanelText("Select video display choice [ " +
                        std::string(kDisplayChoices[static_cast<size_t>(current - 1)].text) +
                        " ] ...");
  std::array<std::string, 4> items;
  for (int i = 0; i < 4; ++i) {
    items[static_cast<size_t>(i)] = std::string(kDisplayChoices[static_cast<size_t>(i)].text);
    if (i + 1 == current) items[static_cast<size_t>(i)] = Pad(items[static_cast<size_t>(i)], 19) + "*";
  }
  const int chosen = dialogue.PickFromList(items, 1, "  Select Display  ");
  if (chosen < 1 || chosen > 4) return MenuAfter::kStay;
  if (chosen == 4 && !ws->ega_present) {
    dialogue.ShowError(" EGA/VGA Video card Not Found ");
    return MenuAfter::kStay;
  }
  const DisplayChoiceEntry& entry = kDisplayChoices[static_cast<size_t>(chosen - 1)];
  int mode = config->UserVideoMode();
  int rows = config->UserVideoRows();
  int cols = config->UserVideoCols();
  if (chosen == 4) {
    // Every question first, so that ESC leaves the display as it was. A mode
    // of fewer than 20 rows or 40 columns cannot hold the worksheet.
    int bx = ws->user_video_bx;
    display.ClearPanelLine(display.settings().panel_row + 1);
    if (!dialogue.AskInteger(0, 32767, "Enter Int $10 Video Mode (AX=?):", mode)) {
      return MenuAfter::kStay;
    }
    if (mode >= 256) {
      display.ClearPanelLine(display.settings().panel_row + 1);
      if (!dialogue.AskInteger(0, 255, "Enter BX Register:", bx)) return MenuAfter::kStay;
    }
    rows = std::clamp(rows, kDisplayMinUserRows, 60);
    cols = std::clamp(cols, kDisplayMinUserCols, 132);
    display.ClearPanelLine(display.settings().panel_row + 1);
    if (!dialogue.AskInteger(kDisplayMinUserRows, 60, "Enter # Character Rows:", rows)) {
      return MenuAfter::kStay;
    }
    display.ClearPanelLine(display.settings().panel_row + 1);
    if (!dialogue.AskInteger(kDisplayMinUserCols, 132, "Enter # Character Columns:", cols)) {
      return MenuAfter::kStay;
    }
    ws->user_video_bx = static_cast<uint16_t>(bx);
  } else if (chosen == 3) {
    mode = 1;  // the BIOS 40 x 25 colour text mode
    rows = 25;
    cols = 40;
  }
  ws->display_choice = chosen;
  config->SetPanelLines(2);
  ColourTable& colours = screen.colours();
  if (ws->graphics_adapter == kDisplayHercules && chosen <= 2) {
    colours.LoadMonoColours();
  } else {
    colours.LoadColourDefaults(ws->graphics_adapter);
  }
  config->SetColours(colours.Live());
  if (entry.screen_choice == 8) {
    config->SetUserVideo(static_cast<uint16_t>(mode), rows, cols);
    screen.SetUserVideo(rows, cols);
  }
  screen.SetFontCode(entry.font_code);
  screen.SetScreen(entry.screen_choice);
  const int max_row = screen.max_row();
  config->SetScreenCols(screen.columns());
  config->SetScreenRows(max_row + 1);
  config->SetFnLineRow(max_row - 1);
  config->SetIndicatorRow(max_row);
  if (context.hooks.layout_changed) context.hooks.layout_changed();
  WinLayoutCascade(display.windows(), ws->Geometry());
  screen.ClearScreen();
  ws->WindowsChanged();
  return MenuAfter::kStay;
}

}  // namespace planix
