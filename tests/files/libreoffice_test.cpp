// Another program reads what we write: LibreOffice converts a saved sheet to
// CSV and the values must be ours. Skipped where LibreOffice is not installed.
#include <cstdlib>

#include "files_fixture.h"

namespace planix {
namespace {

bool HaveSoffice() {
  return std::system("command -v soffice >/dev/null 2>&1") == 0;
}

TEST(LibreOffice, ReadsTheValuesOfASavedSheet) {
  if (!HaveSoffice()) {
    GTEST_SKIP() << "soffice (LibreOffice) is not installed: the comparison with another "
                    "program's reader is skipped";
  }
  FileSheet s;
  s.Number("A1", 12);
  s.Number("B1", 2.5);
  s.Enter("C1", "+A1*B1");
  s.Enter("A2", "'text");
  s.Enter("B2", "+\"ab\"&\"cd\"");
  s.Enter("C2", "@SUM(A1..C1)");
  ASSERT_EQ(s.files.Save("D:\\LO.WKS", ExistingFile::kReplace), FileOutcome::kDone);
  std::string command = "cd '" + s.scratch.path() + "' && HOME='" + s.scratch.path() +
                        "' soffice --headless --convert-to csv LO.WKS >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::vector<uint8_t> csv = ReadHostFile(s.scratch.Host("LO.csv"));
  std::string text(csv.begin(), csv.end());
  EXPECT_NE(text.find("12,2.5,30"), std::string::npos) << text;
  EXPECT_NE(text.find("text,abcd,44.5"), std::string::npos) << text;
}

}  // namespace
}  // namespace planix
