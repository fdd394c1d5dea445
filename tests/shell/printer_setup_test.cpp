/*
 * Checks how alternating lines of name and setup text become a printer list, parsed from a string
 * or read from PLANIX.prt on a scratch drive. The tests cover the length and count limits, a name
 * without a setup, the end-of-file mark and an absent file.
 */
#include "shell/printer_setup.h"

#include <gtest/gtest.h>

#include <string>

#include "start_options_test_support.h"

namespace planix {
namespace {

using testing_support::ReadHostFile;
using testing_support::ScratchDrive;

TEST(PrinterSetupTest, ShippedFileReads) {
  ScratchDrive drive;
  drive.Write("PLANIX.prt", ReadHostFile(std::string(PLANIX_BUILD_DIR) + "/PLANIX.prt"));
  PrinterSetupList list = ReadPrinterSetupFile(drive.files(), "D:\\");
  ASSERT_GE(list.size(), 3u);
  EXPECT_LE(list.size(), PrinterSetupList::kMaxEntries);
  EXPECT_EQ(list.entries()[0].name, "Epson Reset");
  // The escape stays as typed, a backslash and three digits; reading does not turn it into a byte.
  EXPECT_EQ(list.entries()[0].setup, "\\027@");
  for (const PrinterSetup& e : list.entries()) {
    EXPECT_FALSE(e.name.empty());
    EXPECT_FALSE(e.setup.empty()) << e.name;
    EXPECT_EQ(e.setup.find('\r'), std::string::npos) << e.name;
  }
}

TEST(PrinterSetupTest, PairsAreCutToTheirLimits) {
  std::string text;
  // Gives 45 pairs where 40 are kept, with CR LF after names and a bare LF after setups, so both
  // line ends are tried. Names are cut to 12 characters and the 100 x's to 90.
  for (int i = 0; i < 45; ++i) {
    text += "Printer number " + std::to_string(i) + "\r\n" + std::string(100, 'x') + "\n";
  }
  PrinterSetupList list = PrinterSetupList::Parse(text);
  ASSERT_EQ(list.size(), 40u);
  EXPECT_EQ(list.entries()[0].name, "Printer numb");
  EXPECT_EQ(list.entries()[0].setup, std::string(90, 'x'));
  EXPECT_EQ(list.entries()[39].name, "Printer numb");
}

TEST(PrinterSetupTest, LastNameWithoutSetupAndTheEndOfFileMark) {
  PrinterSetupList odd = PrinterSetupList::Parse("A\nESC\nB\n");
  ASSERT_EQ(odd.size(), 2u);
  EXPECT_EQ(odd.entries()[1].name, "B");
  EXPECT_EQ(odd.entries()[1].setup, "");
  // The literal is split after \x1a because a hexadecimal escape takes in the digits that follow,
  // and "B" is one.
  PrinterSetupList eof = PrinterSetupList::Parse(
      "A\r\n\\027E\r\n\x1a"
      "B\r\nC\r\n");
  ASSERT_EQ(eof.size(), 1u);
  EXPECT_EQ(eof.entries()[0].setup, "\\027E");
  EXPECT_TRUE(PrinterSetupList::Parse("").empty());
}

TEST(PrinterSetupTest, MissingFileGivesAnEmptyList) {
  ScratchDrive drive;
  EXPECT_TRUE(ReadPrinterSetupFile(drive.files(), "D:\\").empty());
}

}  // namespace
}  // namespace planix
