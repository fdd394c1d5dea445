/*
 * Checks how the start settings come together from option text, environment, configuration file
 * and hardware profile. Parse turns an option text into StartOptions by itself, while
 * ReadCommandTest runs ReadCommandAndConfiguration as a whole on a scratch drive. There the typed
 * options first choose the configuration file, and options stored in that file then replace the
 * typed ones for the settings that follow. The last test takes the program directory and the
 * environment from the real host.
 */
#include "shell/start_options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "shell/config_block_file.h"
#include "shell/start_options_host.h"
#include "start_options_test_support.h"

namespace planix {
namespace {

using testing_support::ScratchDrive;

StartOptions Parse(const char* text) {
  return ParseStartOptions(CommandOptions(text));
}

TEST(StartOptionsTest, BlankingMinutes) {
  struct Case {
    const char* text;
    int minutes;
  };
  // A "$" starts a hexadecimal number, so "$10" is 16 and "$FFF", which uses up the four
  // characters, is 4095. Leaving the option out gives 300, while giving it without a number means
  // never.
  const Case cases[] = {
      {"", 300},         {"/BK=0 ", 32767},    {"/BK=$10 ", 16},
      {"/BK=5 ", 5},     {"/BK=12345 ", 1234},  // up to four characters
      {"/BK=X ", 32767},                        // a bad number reads as 0, which is "never"
      {"/BK= ", 32767},  {"/BK=$FFF ", 4095},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Parse(c.text).blank_minutes, c.minutes);
  }
}

TEST(StartOptionsTest, SwapFilePagesAndMouse) {
  EXPECT_FALSE(Parse("").swap_file);
  EXPECT_EQ(Parse("/VM ").swap_pages, 200);
  EXPECT_EQ(Parse("/VM=300 ").swap_pages, 300);
  // Both "=" and ":" introduce the number. Too large a count is held to 500, but 0 falls back to
  // the 200 used when no number is given.
  EXPECT_EQ(Parse("/VM:900 ").swap_pages, 500);
  EXPECT_EQ(Parse("/VM=0 ").swap_pages, 200);
  EXPECT_EQ(Parse("/VM /VI=3 ").pages_in_memory, 3);
  EXPECT_FALSE(Parse("/VI=30 ").pages_in_memory.has_value());  // only with /VM
  EXPECT_TRUE(Parse("/VM /RO ").flag_pages_per_command);
  EXPECT_FALSE(Parse("/RO ").flag_pages_per_command);
  EXPECT_EQ(Parse("").mouse_sensitivity, 8);
  EXPECT_EQ(Parse("/MS=12 ").mouse_sensitivity, 12);
  // Values out of range, like unreadable ones, bring back the default 8; they are not moved to the
  // nearest limit as the page count is.
  EXPECT_EQ(Parse("/MS=1 ").mouse_sensitivity, 8);
  EXPECT_EQ(Parse("/MS=41 ").mouse_sensitivity, 8);
  EXPECT_EQ(Parse("/MS=X ").mouse_sensitivity, 8);
}

TEST(StartOptionsTest, PagesInMemoryKeepsAtLeastSeven) {
  // The first argument is the number asked for. The second argument and the room in the third hold
  // it down, and seven is the floor whatever they say.
  EXPECT_EQ(PagesInMemory(3, 100, 400000), 7);
  EXPECT_EQ(PagesInMemory(0, 100, 400000), 7);
  EXPECT_EQ(PagesInMemory(50, 100, 400000), 50);
  // Here the room decides: 400000 - 64000 = 336000, and 336000 / 4096 gives 82 whole pages, fewer
  // than the 90 asked for.
  EXPECT_EQ(PagesInMemory(90, 100, 400000), (400000 - 64000) / 4096);
  EXPECT_EQ(PagesInMemory(50, 20, 400000), 20);
  // 64000 leaves room for no page at all, so the floor of seven wins.
  EXPECT_EQ(PagesInMemory(50, 100, 64000), 7);
}

TEST(StartOptionsTest, AutoLoadNameAndFlags) {
  EXPECT_EQ(Parse("").auto_load_file, "AUTOEXEC.WKS");
  EXPECT_EQ(Parse("/AUTO=C:\\BUDGET.WKS ").auto_load_file, "C:\\BUDGET.WKS");
  EXPECT_EQ(Parse("/AUTO=A(1)-B!@.WKS ").auto_load_file, "A(1)-B!@.WKS");
  // The name ends at the first character that is not accepted, here "*"; what was read before it
  // is kept.
  EXPECT_EQ(Parse("/AUTO=AB*CD.WKS ").auto_load_file, "AB");
  // An option with nothing after it gives an empty name, not the default one.
  EXPECT_EQ(Parse("/AUTO= ").auto_load_file, "");
  // With the closing blank this text is 39 characters long, so the ten options are within the 40
  // that count. The "/DW" added to it further down begins at the 40th and is cut apart.
  StartOptions s = Parse("/NT /CT /RA /WIN /P /NE /NL /UK /NW /NR ");
  EXPECT_TRUE(s.leave_keyboard_and_timer && s.centre_column_letters && s.symmetric_round &&
              s.windows_host && s.alternate_menu && s.no_ems && s.no_links && s.uk &&
              s.distribution_upper_inclusive && s.manual_recalc_fixed);
  StartOptions t = Parse("/DW /VP=D:\\TMP ");
  EXPECT_TRUE(t.show_unprotected);
  EXPECT_FALSE(t.uk);
  EXPECT_EQ(t.swap_dir, "D:\\TMP");
  // Beyond the 40th character an option has no effect.
  EXPECT_FALSE(Parse("/NT /CT /RA /WIN /P /NE /NL /UK /NW /NR /DW ").show_unprotected);
}

TEST(StartOptionsTest, HomeDirFromTheEnvironment) {
  using namespace std::string_literals;
  // The s suffix makes a std::string that keeps the zero bytes between entries; a plain literal
  // would end at the first one.
  EXPECT_EQ(HomeDirFromEnvironment("PATH=/bin\0PLANIX=C:\\PL\0"s), "C:\\PL\\");
  // A variable that is set but empty gives the root directory, while an absent one gives nullopt.
  EXPECT_EQ(HomeDirFromEnvironment("PLANIX=\0"s), "\\");
  // The value may be a list parted by semicolons, of which the first directory is taken.
  EXPECT_EQ(HomeDirFromEnvironment("PLANIX=C:\\A;C:\\B\0"s), "C:\\A\\");
  // Slashes become backslashes, and one already at the end is not doubled.
  EXPECT_EQ(HomeDirFromEnvironment("PLANIX=/opt/planix/\0"s), "\\opt\\planix\\");
  // The name must stand at the start of an entry: neither a longer name ending in it nor the same
  // text inside another value counts.
  EXPECT_EQ(HomeDirFromEnvironment("XPLANIX=C:\\X\0NOTE=PLANIX=C:\\Y\0"s), std::nullopt);
  EXPECT_EQ(HomeDirFromEnvironment(""), std::nullopt);
  // Found wherever it lies, however long the block before it.
  std::string block = "LONG=" + std::string(5000, 'x') + '\0' + "PLANIX=D:\\HOME" + '\0';
  EXPECT_EQ(HomeDirFromEnvironment(block), "D:\\HOME\\");
}

class ReadCommandTest : public ::testing::Test {
 protected:
  StartResult Run(std::vector<std::string> args, std::string environment = {}) {
    StartInputs inputs;
    inputs.args = std::move(args);
    inputs.program_dir = "D:\\PROG\\";
    inputs.environment = std::move(environment);
    // A CGA gives adapter 1 by itself, so another adapter in a result must come from the options.
    inputs.hardware.kind = VideoKind::kCga;
    return ReadCommandAndConfiguration(inputs, drive_.files());
  }
  void WriteConfig(const std::string& name, const ConfigBlock& block) {
    ErrorState errors;
    ASSERT_TRUE(WriteConfiguration(drive_.files(), "D:\\" + name, block, errors));
  }

  // The directory must exist before WriteConfig can put a file into it.
  void SetUp() override { std::filesystem::create_directory(drive_.Host("PROG")); }

  ScratchDrive drive_;
};

TEST_F(ReadCommandTest, NoConfigurationGivesTheDefaults) {
  StartResult r = Run({});
  EXPECT_FALSE(r.config_loaded);
  EXPECT_EQ(r.home_dir, "D:\\PROG\\");
  // The path is filled in even though no file was found there.
  EXPECT_EQ(r.config_path, "D:\\PROG\\PLANIX.cfg");
  EXPECT_EQ(r.data_dir, "D:\\");
  EXPECT_EQ(r.config.DataDir(), "D:\\");
  EXPECT_EQ(r.auto_load_file, "AUTOEXEC.WKS");
  EXPECT_EQ(r.function_key_line, kInitialFunctionKeyLine);
  EXPECT_EQ(r.display.graphics_adapter, 1);
  EXPECT_EQ(r.screen_choice, 0);
  EXPECT_EQ(r.font_code, 2);
}

TEST_F(ReadCommandTest, StoredOptionsReplaceTypedOnesButCfgStillChoosesTheFile) {
  ConfigBlock chosen;
  // Written in small letters to show that the options come back in capitals.
  chosen.SetStoredOptions("/nr /ct /e");
  chosen.SetScreenRows(43);
  WriteConfig("OTHER.CFG", chosen);
  ConfigBlock beside_program;
  beside_program.SetStoredOptions("/P");
  WriteConfig("PROG\\PLANIX.cfg", beside_program);

  StartResult r = Run({"/CFG=D:\\OTHER.CFG", "/WIN", "/MONO"});
  EXPECT_TRUE(r.config_loaded);
  EXPECT_EQ(r.config_path, "D:\\OTHER.CFG");
  EXPECT_EQ(r.config.ScreenRows(), 43);
  EXPECT_EQ(r.options.text(), "/NR /CT /E");
  EXPECT_EQ(r.typed_options.text(), "/CFG=D:\\OTHER.CFG /WIN /MONO ");
  EXPECT_TRUE(r.start.manual_recalc_fixed);
  EXPECT_TRUE(r.start.centre_column_letters);
  // "/WIN" was typed, but the stored options have taken its place.
  EXPECT_FALSE(r.start.windows_host);
  // "/P" is stored in the file beside the program and would show up here if that file had been
  // read as well.
  EXPECT_FALSE(r.start.alternate_menu);
  // Adapter 5 comes from the stored "/e"; the typed "/MONO" has no effect on the colours.
  EXPECT_EQ(r.display.graphics_adapter, 5);
  EXPECT_FALSE(r.display.mono_colours);

  // Without "/CFG=" the file beside the program is the one read.
  StartResult plain = Run({"/WIN"});
  EXPECT_TRUE(plain.start.alternate_menu);
  EXPECT_FALSE(plain.start.windows_host);
}

TEST_F(ReadCommandTest, DataDirFromFileOptionOrStartDirectory) {
  ConfigBlock block;
  block.SetDataDir("D:\\SHEETS");
  WriteConfig("PROG\\PLANIX.cfg", block);
  EXPECT_EQ(Run({}).data_dir, "D:\\SHEETS\\");
  // "/DIR=" wins over the directory in the file. This block was given no stored options, so the
  // typed ones still count.
  EXPECT_EQ(Run({"/DIR=D:\\ELSE"}).data_dir, "D:\\ELSE\\");
}

TEST_F(ReadCommandTest, LongPathsAreKeptWholeAndStoredEmpty) {
  std::string deep;
  // Twelve levels make 10 * 11 + 2 * 12 = 134 characters below the root.
  for (int i = 0; i < 12; ++i) deep += "/directory" + std::to_string(i);
  std::filesystem::create_directories(drive_.root() + deep);
  DosFiles files(DosFiles::DriveMap{{'D', drive_.root()}}, drive_.root() + deep);
  StartInputs inputs;
  inputs.program_dir = "D:\\PROG\\";
  StartResult r = ReadCommandAndConfiguration(inputs, files);
  EXPECT_GT(r.data_dir.size(), ConfigBlock::kDataDirMax);
  EXPECT_EQ(r.data_dir, files.CurrentDirectory());
  // A path too long for the block is stored as nothing instead of being cut, since a cut path
  // would name a different directory.
  EXPECT_EQ(r.config.DataDir(), "");
}

TEST_F(ReadCommandTest, EnvironmentMovesHomeDirButNotTheConfiguration) {
  using namespace std::string_literals;
  ConfigBlock block;
  block.SetScreenRows(50);
  WriteConfig("PROG\\PLANIX.cfg", block);
  StartResult r = Run({}, "PLANIX=D:\\ELSEWHERE\0"s);
  EXPECT_EQ(r.home_dir, "D:\\ELSEWHERE\\");
  // The file is still looked for in program_dir, which is why the 50 rows are found although
  // home_dir has moved.
  EXPECT_EQ(r.config_path, "D:\\PROG\\PLANIX.cfg");
  EXPECT_EQ(r.config.ScreenRows(), 50);
}

TEST_F(ReadCommandTest, UkOptionSetsThePoundSign) {
  // 9Ch is the pound sign in code page 437.
  EXPECT_EQ(Run({"/UK"}).config.CurrencySymbol(), "\x9C");
  EXPECT_EQ(Run({}).config.CurrencySymbol(), "$");
}

TEST(StartOptionsHostTest, ProgramDirectoryAndEnvironmentComeFromTheHost) {
  DosFiles files;
  std::string dir = ProgramDirectory(files);
  // The checks below take two characters from index 1 and the last one, so the length has to be
  // certain first.
  ASSERT_GE(dir.size(), 3u);
  EXPECT_EQ(dir.substr(1, 2), ":\\");
  EXPECT_EQ(dir.back(), '\\');
  EXPECT_NE(dir.find("bin-tests"), std::string::npos);  // where the test program lies

  // This changes the environment of the whole test process, so the variable is removed again
  // afterwards. The final check then also shows that the block is built anew at each call.
  ASSERT_EQ(setenv("PLANIX", "D:\\FROM\\HOST", 1), 0);
  EXPECT_EQ(HomeDirFromEnvironment(HostEnvironmentBlock()), "D:\\FROM\\HOST\\");
  unsetenv("PLANIX");
  EXPECT_EQ(HomeDirFromEnvironment(HostEnvironmentBlock()), std::nullopt);
}

}  // namespace
}  // namespace planix
