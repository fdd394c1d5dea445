// Another program reads what we write: LibreOffice converts a saved sheet to
// CSV and the values must be ours. Skipped where LibreOffice is not installed.
#include <cstdlib>

#include "files_fixture.h"

namespace planix {
namespace {

bool HaveSoffice() {
  return std::system("command -v soffice >/dev/null 2>&1") == 0;
}

// Saves the sheet as `name` (a WKS name) and returns LibreOffice's CSV of it.
// LibreOffice has two readers: the one it detects by itself, and its own
// Lotus filter that `--infilter=Lotus` chooses.
std::string SaveAndConvert(FileSheet& s, const std::string& name, bool lotus_filter = false) {
  EXPECT_EQ(s.files.Save("D:\\" + name + ".WKS", ExistingFile::kReplace), FileOutcome::kDone);
  std::string command = "cd '" + s.scratch.path() + "' && HOME='" + s.scratch.path() +
                        "' soffice --headless " + (lotus_filter ? "--infilter=Lotus " : "") +
                        "--convert-to csv " + name + ".WKS >/dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0);
  std::vector<uint8_t> csv = ReadHostFile(s.scratch.Host(name + ".csv"));
  return std::string(csv.begin(), csv.end());
}

class LibreOffice : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveSoffice()) {
      GTEST_SKIP() << "soffice (LibreOffice) is not installed: the comparison with another "
                      "program's reader is skipped";
    }
  }
  FileSheet s;
};

TEST_F(LibreOffice, ReadsTheValuesOfASavedSheet) {
  s.Number("A1", 12);
  s.Number("B1", 2.5);
  s.Enter("C1", "+A1*B1");
  s.Enter("A2", "'text");
  s.Enter("B2", "+\"ab\"&\"cd\"");
  s.Enter("C2", "@SUM(A1..C1)");
  std::string text = SaveAndConvert(s, "LO");
  EXPECT_NE(text.find("12,2.5,30"), std::string::npos) << text;
  EXPECT_NE(text.find("text,abcd,44.5"), std::string::npos) << text;
}

// LibreOffice's Lotus filter puts a range name in place of every reference
// that equals the name's range, the settings pseudo-name included: a
// pseudo-name over A1 turned $A$1 into a name it cannot resolve (#NAME?).
TEST_F(LibreOffice, TheSettingsNameReplacesNoReference) {
  s.Number("A1", 1);
  s.Number("A2", 2);
  s.Enter("B3", "+$A$1");
  s.Enter("C3", "@SUM($A$1..$A$1)+A1");
  s.Enter("D3", "@SUM(A1..A2)");
  for (bool lotus_filter : {false, true}) {
    SCOPED_TRACE(lotus_filter ? "Lotus filter" : "detected reader");
    EXPECT_EQ(SaveAndConvert(s, "ABS", lotus_filter), "1,,,\n2,,,\n,1,2,3\n");
  }
}

}  // namespace
}  // namespace planix
