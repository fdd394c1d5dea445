// The one place the configuration block reaches the subsystems that keep
// their own copy of a setting: the worksheet display, the menus, the
// prompts, the international characters and the formula engine. Start-up
// calls it once the subsystems exist; a command that changes a setting at
// run time (display choice, panels, colours, characters, border, recalculation
// mode, zero display and negative colour, the macro
// commands that move the menu or the indicator) changes the block, then
// calls it through CommandHooks::layout_changed.
#include "commands/config_block.h"
#include "shell/application.h"
#include "shell/application_state.h"
#include "ui/colour_table.h"
#include "ui/window_services.h"

namespace planix {

namespace {

void ApplyInternational(const ConfigBlock& config, bool united_kingdom,
                        InternationalSettings& intl) {
  intl.currency = config.CurrencySymbol();
  intl.decimal_char = static_cast<char>(config.DecimalChar());
  intl.thousands_char = static_cast<char>(config.ThousandsChar());
  intl.argument_char = static_cast<char>(config.ArgumentChar());
  for (int i = 0; i < InternationalSettings::kMaskSlots; ++i) {
    intl.masks[static_cast<size_t>(i)] = {config.InputMaskName(i), config.InputMask(i)};
  }
  intl.mask_count = config.InputMaskCount();
  if (united_kingdom) intl.ApplyUnitedKingdom();
}

void ApplyDisplay(const ConfigBlock& config, DisplaySettings& d) {
  d.screen_rows = config.ScreenRows();
  d.screen_cols = config.ScreenCols();
  d.panel_row = config.PanelRow();
  d.panel_lines = config.PanelLines();
  d.fn_line_row = config.FnLineRow();
  d.indicator_row = config.IndicatorRow();
  d.indicator_col = config.IndicatorCol();
  d.separator_char = config.SeparatorChar();
  d.dot_line_char = config.DotLineChar();
  d.background_char = config.BackgroundChar();
  d.hscroll_char = config.HScrollChar();
  d.vscroll_char = config.VScrollChar();
  d.point_char = config.PointChar();
  d.page_length = config.PageLength();
  d.error_attr = config.ErrorAttr();
}

void ApplyMenus(const ConfigBlock& config, MenuSettings& m) {
  m.menu_row = config.MenuRow();
  m.menu_col = config.MenuCol();
  m.menu_width = config.MenuWidth();
  m.description_row = 0;  // the prompt row; the macro DEFAULT "A" option moves it
  m.screen_rows = config.ScreenRows();
  m.screen_cols = config.ScreenCols();
  m.vscroll_char = config.VScrollChar();
  m.point_char = config.PointChar();
}

}  // namespace

void Application::ApplyScreenLayout() {
  State& s = *state_;
  const ConfigBlock& config = s.start.config;
  ApplyInternational(config, s.start.start.uk, s.international);
  ApplyDisplay(config, s.display_settings);
  s.display_settings.international = &s.international;
  ApplyMenus(config, s.menu_settings);
  if (s.prompts) s.prompts->settings().menu_row = config.MenuRow();
  s.window_bridge.panel_lines = config.PanelLines();
  if (s.engine) {
    FormulaSettings& engine = s.engine->settings();
    engine.chars.Set(static_cast<char>(config.ArgumentChar()),
                     static_cast<char>(config.DecimalChar()));
    engine.page_length = config.PageLength();
    s.display_settings.manual_recalc = s.engine->manual();
  }
  if (s.files) {
    // The worksheet file's flags are the one copy; the display follows them.
    const WorksheetFlags flags = s.files->flags();
    s.display_settings.zero_blank = flags.zero_blank;
    s.display_settings.highlight_negative = flags.negative_colour;
  }
  if (s.colours_applied) {
    // After start-up the block holds the live colours (start-up chose them
    // from the adapter, the configuration file and the mono options).
    ColourTable& colours = screen_.colours();
    const ColourWords words = config.Colours();
    for (int i = 0; i < kColourCount; ++i) colours.SetWord(i, words[static_cast<size_t>(i)]);
  }
}

void Application::LayoutChanged() {
  ApplyScreenLayout();
  State& s = *state_;
  if (!s.display) return;
  // The user's windows stay; only those the new screen cannot hold are
  // reset to its full frame.
  WinLayoutCheckFit(s.display->windows(), WindowScreenOf(s.display_settings));
  s.display->InvalidateWindow();
  s.display->RedrawScreen();
}

}  // namespace planix
