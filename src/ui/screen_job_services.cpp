/*
 * Passes a job's beep, busy indicator and break poll on to the key input, the text screen and the
 * machine.
 */
#include "ui/screen_job_services.h"

#include "platform/machine.h"
#include "ui/key_input.h"
#include "ui/text_screen.h"
#include "ui/worksheet_display_settings.h"

namespace planix {

ScreenJobServices::ScreenJobServices(Machine& machine, KeyInput& keys, TextScreen& screen,
                                     const DisplaySettings& settings)
    : machine_(machine), keys_(keys), screen_(screen), settings_(settings) {}

void ScreenJobServices::Beep() { keys_.ErrorBeep(); }

void ScreenJobServices::StartBusy(std::string_view text) {
  // The indicator's box starts one column left of the mode indicator's text.
  screen_.StartBusyIndicator(text, settings_.indicator_col - 1, settings_.indicator_row);
}

void ScreenJobServices::PollBusy() { screen_.PollBusyIndicator(); }

void ScreenJobServices::EndBusy() { screen_.StopBusyIndicator(); }

// Also polls the busy indicator, for a job that asks about nothing but breaks. With breaks
// disabled the && stops before TakeWaitingEsc, so this call takes no ESC.
bool ScreenJobServices::BreakRequested() {
  screen_.PollBusyIndicator();
  return break_enabled_ && machine_.TakeWaitingEsc();
}

}  // namespace planix
