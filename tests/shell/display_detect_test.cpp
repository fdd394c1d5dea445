/*
 * Checks how a hardware profile and an option text together decide the display setup. Detect
 * builds the setup from the profile with DetectDisplay and then lets ApplyDisplayOptions change
 * that same object, so the options act on top of what the hardware gave. One test compares a table
 * of rows, one collects the adapter codes reached by a grid of profiles and options, and one looks
 * at two fields the table leaves out.
 */
#include "shell/display_detect.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace planix {
namespace {

// The first two members are the input, the other five the expected fields of DisplaySetup. The
// rows below fill them by position, so changing the member order changes the meaning of the rows.
struct Case {
  VideoKind kind;
  const char* options;
  int adapter;
  bool quick;
  uint16_t cursor;
  bool mono_colours;
  uint8_t hercules_config;
};

DisplaySetup Detect(VideoKind kind, const char* options) {
  HardwareProfile hardware;
  hardware.kind = kind;
  DisplaySetup d = DetectDisplay(hardware);
  ApplyDisplayOptions(CommandOptions(options), d);
  return d;
}

TEST(DisplayDetectTest, AdapterTableAgainstProfilesAndOptions) {
  const Case cases[] = {
      // What each profile reports by itself.
      {VideoKind::kMda, "", 0, true, 0x0A0B, true, 0},
      {VideoKind::kHercules, "", 2, true, 0x0A0B, true, 3},
      {VideoKind::kCga, "", 1, false, 0x0507, false, 0},
      {VideoKind::kAtt, "", 1, false, 0x0507, false, 0},
      {VideoKind::kEga, "", 5, true, 0x0507, false, 0},
      {VideoKind::kVga, "", 6, true, 0x0507, false, 0},
      {VideoKind::kEgaMono, "", 5, true, 0x0507, false, 0},
      {VideoKind::kVgaMono, "", 6, true, 0x0507, false, 0},
      // Every other row of the table through the options.
      {VideoKind::kAtt, "/ATT ", 4, false, 0x0507, false, 0},
      {VideoKind::kEgaMono, "/EM ", 7, true, 0x0507, true, 0},
      {VideoKind::kVgaMono, "/EVM ", 9, true, 0x0507, true, 0},
      {VideoKind::kVga, "/EV ", 6, true, 0x0507, false, 0},
      {VideoKind::kVga, "/E ", 5, true, 0x0507, false, 0},
      {VideoKind::kVga, "/V1 ", 1, false, 0x0507, false, 0},
      {VideoKind::kCga, "/E ", 5, true, 0x0507, false, 0},
      // "/EVM" alone without an EGA: "/E" matches first, so 9.
      {VideoKind::kCga, "/EVM ", 9, true, 0x0507, true, 0},
      {VideoKind::kCga, "/EV ", 6, true, 0x0507, false, 0},
      {VideoKind::kCga, "/Q ", 1, true, 0x0507, false, 0},
      {VideoKind::kCga, "/MONO ", 1, false, 0x0507, true, 0},
      // Monochrome displays: the colour options need "/BM".
      {VideoKind::kMda, "/E ", 0, true, 0x0A0B, true, 0},
      {VideoKind::kMda, "/BM /E ", 5, true, 0x0A0B, true, 0},
      {VideoKind::kMda, "/H ", 2, true, 0x0A0B, true, 3},
      {VideoKind::kMda, "/H2 ", 2, true, 0x0A0B, true, 1},
      {VideoKind::kMda, "/BM /H ", 0, true, 0x0A0B, true, 0},
      {VideoKind::kHercules, "/H2 ", 2, true, 0x0A0B, true, 1},
      // "/H2" means nothing without a Hercules card.
      {VideoKind::kVga, "/H2 ", 6, true, 0x0507, false, 0},
  };
  for (const Case& c : cases) {
    // Names the profile and options of the row, since a failed EXPECT in the loop would not tell
    // which row it came from.
    SCOPED_TRACE(std::string(VideoKindName(c.kind)) + " " + c.options);
    DisplaySetup d = Detect(c.kind, c.options);
    EXPECT_EQ(d.graphics_adapter, c.adapter);
    EXPECT_EQ(d.quick_video, c.quick);
    EXPECT_EQ(d.cursor_shape, c.cursor);
    EXPECT_EQ(d.mono_colours, c.mono_colours);
    EXPECT_EQ(d.hercules_config, c.hercules_config);
  }
}

TEST(DisplayDetectTest, EveryAdapterCodeIsReachableAndNamed) {
  std::set<int> reached;
  // Eight profiles times four option texts make 32 setups, and the set keeps each code once. The
  // profiles alone give 0, 1, 2, 5 and 6; "/ATT" adds 4, "/EM" adds 7 and "/EVM" adds 9.
  for (VideoKind kind :
       {VideoKind::kVga, VideoKind::kEga, VideoKind::kCga, VideoKind::kHercules, VideoKind::kMda,
        VideoKind::kEgaMono, VideoKind::kVgaMono, VideoKind::kAtt}) {
    for (const char* options : {"", "/ATT ", "/EM ", "/EVM "}) {
      reached.insert(Detect(kind, options).graphics_adapter);
    }
  }
  // Comparing the whole set makes an unexpected new code fail as surely as a lost one.
  EXPECT_EQ(reached, (std::set<int>{0, 1, 2, 4, 5, 6, 7, 9}));
  for (int code : reached) EXPECT_FALSE(AdapterName(code).empty()) << code;
  EXPECT_EQ(AdapterName(7), "MEGA 640x350x2");
  // A code without an adapter has an empty name, which is what gives the emptiness check in the
  // loop its meaning.
  EXPECT_EQ(AdapterName(3), "");
}

TEST(DisplayDetectTest, AttModeAndEgaFlag) {
  EXPECT_EQ(Detect(VideoKind::kCga, "/ATT2 ").att_mode, 0x40);
  // "/ATT2" selects adapter 4, as "/ATT" does in the table; the two options differ in att_mode,
  // 40h against 48h.
  EXPECT_EQ(Detect(VideoKind::kCga, "/ATT2 ").graphics_adapter, 4);
  EXPECT_EQ(Detect(VideoKind::kCga, "/ATT ").att_mode, 0x48);
  EXPECT_FALSE(Detect(VideoKind::kCga, "").ega_present);
  // The flag follows the options as well as the hardware: the same CGA profile has it clear
  // without "/E" and set with it.
  EXPECT_TRUE(Detect(VideoKind::kCga, "/E ").ega_present);
  EXPECT_TRUE(Detect(VideoKind::kVgaMono, "").ega_present);
}

}  // namespace
}  // namespace planix
