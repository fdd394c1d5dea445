// The window arrangement commands: new, delete, cascade, full size, keep one,
// the splits and their synchronisation, and the number of panels. Resize and
// move are in window_size_move.cpp, the display choice in display_choice.cpp,
// the colours in colour_menu.cpp.
#include "ui/window_commands.h"

#include <string_view>

#include "commands/config_block.h"
#include "commands/dialogue.h"
#include "commands/job_services.h"
#include "store/cell_store.h"
#include "ui/window_services.h"
#include "ui/worksheet_display.h"

namespace planix {

namespace {

constexpr std::string_view kMaxWindowsText = "Max Windows Exceeded";

// A refusal leaves the window set untouched, so WindowsChanged runs only after a real creation.
// Too many windows shows an error and closes the menu; a grid that would be too narrow just beeps
// and keeps the menu open.
MenuAfter WinCmdCreate(CommandContext& context) {
  WindowServices* ws = context.window_services;
  if (!ws) return MenuAfter::kStay;
  switch (WinLayoutCreate(ws->display.windows(), ws->Geometry())) {
    case CreateWindowResult::kMaxExceeded:
      context.dialogue.ShowError(kMaxWindowsText);
      return MenuAfter::kClose;
    case CreateWindowResult::kTooNarrow:
      context.jobs.Beep();
      return MenuAfter::kStay;
    case CreateWindowResult::kCreated:
      break;
  }
  ws->WindowsChanged();
  return MenuAfter::kStay;
}

// With a single window the layout step returns false and the command beeps, so at least one window
// remains.
MenuAfter WinCmdDelete(CommandContext& context) {
  WindowServices* ws = context.window_services;
  if (!ws) return MenuAfter::kStay;
  if (!WinLayoutDelete(ws->display.windows())) {
    context.jobs.Beep();
    return MenuAfter::kStay;
  }
  ws->WindowsChanged();
  return MenuAfter::kStay;
}

// Every window is rebuilt from the current one, so the others lose their own positions, splits and
// titles.
MenuAfter WinCmdCascade(CommandContext& context) {
  WindowServices* ws = context.window_services;
  if (!ws) return MenuAfter::kStay;
  WinLayoutCascade(ws->display.windows(), ws->Geometry());
  ws->WindowsChanged();
  return MenuAfter::kStay;
}

// Resets just the current window and drops its split; the others keep their frames.
MenuAfter WinCmdFull(CommandContext& context) {
  WindowServices* ws = context.window_services;
  if (!ws) return MenuAfter::kStay;
  WinLayoutResetToFull(ws->display.windows(), ws->Geometry());
  ws->WindowsChanged();
  return MenuAfter::kStay;
}

MenuAfter WinCmdKeepOne(CommandContext& context) {
  WindowServices* ws = context.window_services;
  if (!ws) return MenuAfter::kStay;
  WinLayoutKeepOne(ws->display.windows(), ws->Geometry());
  ws->WindowsChanged();
  return MenuAfter::kStay;
}

// Closes the menu whether or not the split was made; a refused split gives no sound, and the panes
// need no refresh because the record is unchanged.
MenuAfter WinCmdSplitHorizontal(CommandContext& context) {
  WindowServices* ws = context.window_services;
  if (!ws) return MenuAfter::kClose;
  // The split goes into the working record; its slot in the set is written later, by MakeCurrent
  // or Pack.
  if (WinLayoutSplitHorizontal(ws->display.windows().current(), ws->Geometry())) {
    ws->PanesChanged();
  }
  return MenuAfter::kClose;
}

MenuAfter WinCmdSplitVertical(CommandContext& context) {
  WindowServices* ws = context.window_services;
  if (!ws) return MenuAfter::kClose;
  WindowRecord& window = ws->display.windows().current();
  ColumnLayout layout;
  // Column widths must be loaded before the split, because the left pane's width is the span of
  // the columns left of the pointer.
  layout.Refresh(context.store.column_widths(), window.active().default_width);
  if (!WinLayoutSplitVertical(window, layout, ws->Geometry())) {
    context.jobs.Beep();
    return MenuAfter::kClose;
  }
  ws->PanesChanged();
  return MenuAfter::kClose;
}

MenuAfter WinCmdSynchronise(CommandContext& context) {
  WindowServices* ws = context.window_services;
  if (!ws) return MenuAfter::kClose;
  WinLayoutSynchronise(ws->display.windows().current());
  ws->PanesChanged();
  return MenuAfter::kClose;
}

MenuAfter WinCmdUnsynchronise(CommandContext& context) {
  WindowServices* ws = context.window_services;
  if (!ws) return MenuAfter::kClose;
  // Clearing the flag moves neither pane, so no PanesChanged call follows.
  ws->display.windows().current().synchronised = 0;
  return MenuAfter::kClose;
}

MenuAfter WinCmdClearSplit(CommandContext& context) {
  WindowServices* ws = context.window_services;
  if (!ws) return MenuAfter::kClose;
  WinLayoutClearSplit(ws->display.windows().current());
  ws->PanesChanged();
  return MenuAfter::kClose;
}

// Rows per panel: 8192 div the number of panels.
MenuAfter WinCmdPanels(CommandContext& context) {
  if (!context.config) return MenuAfter::kStay;
  const int length = context.config->PageLength();
  // A length of 0 offers 1 panel instead of dividing by zero. With 64 rows per panel the prompt
  // starts at 128; an answer of 100 stores 8192 / 100 = 81 rows.
  int panels = length > 0 ? kRowCount / length : 1;
  if (!context.dialogue.AskInteger(1, 400, "Number of Panels ", panels)) return MenuAfter::kStay;
  if (panels > 0) {
    context.config->SetPageLength(kRowCount / panels);
    if (context.hooks.layout_changed) context.hooks.layout_changed();
  }
  return MenuAfter::kClose;
}

constexpr CommandBinding kWindowBindings[] = {
    {127, WinCmdCreate},          {128, WinCmdDelete},        {129, WinCmdCascade},
    {130, WinCmdFull},            {131, SizeWindowCommand},   {132, MoveWindowCommand},
    {133, WinCmdKeepOne},         {134, WinCmdSplitHorizontal}, {135, WinCmdSplitVertical},
    {136, WinCmdSynchronise},     {137, WinCmdUnsynchronise}, {138, WinCmdClearSplit},
    {149, ChooseDisplayCommand},  {152, ColourMenuCommand},   {154, WinCmdPanels},
};

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const CommandBinding> WindowCommandBindings() { return kWindowBindings; }

}  // namespace planix
