#include "ui/screen_job_services.h"

#include <gtest/gtest.h>

#include "platform/machine.h"
#include "ui/key_input.h"
#include "ui/text_screen.h"
#include "ui/worksheet_display_settings.h"

namespace planix {
namespace {

struct Jobs : ::testing::Test {
  Machine machine{MachineOptions{}, nullptr};
  TextScreen screen{machine};
  KeyInput keys{machine, screen};
  DisplaySettings settings;
  ScreenJobServices jobs{machine, keys, screen, settings};
  Jobs() { screen.SetScreen(0); }
};

// Only the user's ESC breaks a job; other keys stay queued as type-ahead,
// and a job that turned breaking off never sees the ESC.
TEST_F(Jobs, BreakPollTakesOnlyAnEscAtTheHeadOfTheQueue) {
  EXPECT_FALSE(jobs.BreakRequested());
  machine.keyboard().PushChar('a');
  machine.keyboard().PushChar(27, 1);
  EXPECT_FALSE(jobs.BreakRequested());
  EXPECT_EQ(machine.ReadRawKey(), 'a') << "type-ahead kept";
  jobs.SetBreakEnabled(false);
  EXPECT_FALSE(jobs.BreakRequested());
  jobs.SetBreakEnabled(true);
  EXPECT_TRUE(jobs.BreakRequested());
  EXPECT_FALSE(machine.keyboard().HasKey()) << "the ESC was taken";
}

TEST_F(Jobs, BusyIndicatorStandsBesideTheModeIndicator) {
  {
    BusyScope busy(jobs, kWaitIndicator);
    EXPECT_TRUE(screen.busy_indicator_active());
    EXPECT_EQ(machine.video().At(settings.indicator_col, settings.indicator_row).ch, '#');
  }
  EXPECT_FALSE(screen.busy_indicator_active());
}

}  // namespace
}  // namespace planix
