// The screen colours: a menu of the fourteen colour roles, RESET and Quit;
// each role is edited with the colour chooser while the screen shows it.
#include <array>
#include <string>

#include "commands/config_block.h"
#include "commands/dialogue.h"
#include "ui/colour_chooser.h"
#include "ui/colour_table.h"
#include "ui/text_screen.h"
#include "ui/window_commands.h"
#include "ui/window_services.h"
#include "ui/worksheet_display.h"

namespace planix {

namespace {

// The first fourteen words must keep the order of the Colour enumeration, because choice - 1
// indexes both kColourMenuNames and the words of the colour table.
constexpr std::string_view kColourMenuWords =
    "Value Label MenuBk MenuFr Cursor Pointer Border Bottom /Fn-Line Neg UnPro BackGnd Scroll "
    "InActive RESET Quit ";
constexpr std::array<std::string_view, 14> kColourMenuNames{
    "Value",   "Label", "MenuBk", "MenuFr", "Cursor",  "Pointer", "Border",
    "Bottom",  "Fn-Line", "Neg",  "UnPro",  "BackGnd", "Scroll",  "InActive"};
constexpr int kColourMenuReset = 15;
constexpr int kColourMenuQuit = 16;

}  // namespace

MenuAfter ColourMenuCommand(CommandContext& context) {
  WindowServices* ws = context.window_services;
  if (!ws) return MenuAfter::kStay;
  TextScreen& screen = ws->screen;
  ColourTable& colours = screen.colours();
  std::array<std::string, 16> descriptions;
  for (int i = 0; i < 14; ++i) descriptions[static_cast<size_t>(i)] = "Select Item to Color";
  descriptions[14] = "Restore Default Colo";
  descriptions[15] = "@";
  // The block keeps the live colours: a layout change copies it back.
  auto keep = [&] {
    if (context.config) context.config->SetColours(colours.Live());
  };
  MenuAfter after = MenuAfter::kClose;
  while (true) {
    const int choice = context.dialogue.ChooseOption(kColourMenuWords, descriptions,
                                                     ws->colour_item_choice);
    // ESC gives a number past the last option, so it leaves with kStay, while RESET and Quit leave
    // with kClose.
    if (choice < 1 || choice > kColourMenuQuit) {
      after = MenuAfter::kStay;
      break;
    }
    // Quit is not remembered, so the menu opens next time on the last role edited or on RESET.
    if (choice <= kColourMenuReset) ws->colour_item_choice = choice;
    if (choice == kColourMenuQuit) break;
    if (choice == kColourMenuReset) {
      colours.LoadColourDefaults(ws->graphics_adapter);
      keep();
      break;
    }
    const int index = choice - 1;
    uint8_t attr = static_cast<uint8_t>(colours.Word(index) & 0xFF);
    // The chooser edits only the attribute byte. The high byte is put back with each selection: a
    // word of 1270h given attribute 4Fh becomes 124Fh.
    const uint16_t high = static_cast<uint16_t>(colours.Word(index) & 0xFF00);
    auto apply = [&](uint8_t value) { colours.SetWord(index, static_cast<uint16_t>(high | value)); };
    RunColourChooser(screen, ws->keys, context.dialogue, context.engine, attr, 2,
                     kColourMenuNames[static_cast<size_t>(index)], apply);
    // By now attr holds the accepted colour or, after a refusal, the starting one, so the table
    // ends with the right value either way.
    apply(attr);
    keep();
    ws->WindowsChanged();
  }
  keep();
  ws->WindowsChanged();
  return after;
}

}  // namespace planix
