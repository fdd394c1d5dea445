// The file commands on disk: names, save with replace and backup, failures
// that must leave the old file alone, retrieve checks, the automatic load
// and the auto-start question.
#include <sys/resource.h>

#include <csignal>

#include "files_fixture.h"

namespace planix {
namespace {

namespace fs = std::filesystem;

// Each typed name goes through CompleteName and is compared whole, so the drive, directory, letter
// case and extension are all checked at once.
TEST(FileNames, CompletedAsEveryFileCommandDoes) {
  FileSheet s;  // D: is the scratch directory and current
  struct Case {
    const char* typed;
    const char* full;
  };
  // Outer blanks go and letters become capitals. The directory is put in front only when the typed
  // text has neither drive nor backslash, so "d:name" gets no backslash. A dot counts as an
  // extension only after the last backslash: "a.b\c" still gains .WKS, while "name." keeps its
  // bare dot.
  for (Case c :
       {Case{"budget", "D:\\BUDGET.WKS"}, Case{" budget.wk1 ", "D:\\BUDGET.WK1"},
        Case{"c:\\x\\y", "C:\\X\\Y.WKS"}, Case{"sub\\file", "SUB\\FILE.WKS"},
        Case{"a.b\\c", "A.B\\C.WKS"}, Case{"d:name", "D:NAME.WKS"}, Case{"name.", "D:\\NAME."}}) {
    EXPECT_EQ(s.files.CompleteName(c.typed), c.full) << c.typed;
  }
  // The data directory is the one current directory: it must exist.
  s.files.set_data_directory("D:\\NOWHERE\\");
  EXPECT_EQ(s.files.CompleteName("plan"), "D:\\PLAN.WKS");
  fs::create_directory(s.scratch.Host("data"));
  s.files.set_data_directory("D:\\DATA\\");
  // Given without a dot and in small letters; the completed name below carries .WK1.
  s.files.set_default_extension("wk1");
  EXPECT_EQ(s.files.CompleteName("plan"), "D:\\DATA\\PLAN.WK1");
  EXPECT_EQ(WorksheetFiles::BackupName("D:\\PLAN.WKS"), "D:\\PLAN.WKB");
}

// Each test starts from a fresh sheet and scratch directory, with A2 depending on A1 (5 * 3 = 15),
// so a reload can be checked through a computed value.
class DiskFiles : public testing::Test {
 protected:
  void SetUp() override {
    s.Number("A1", 5);
    s.Enter("A2", "+A1*3");
  }
  // Reads the bytes straight from the host directory, so the checks do not rely on the load path
  // being tested.
  std::vector<uint8_t> Host(std::string_view name) { return ReadHostFile(s.scratch.Host(name)); }
  // Names in the scratch directory (temporary files would show here).
  std::vector<std::string> Listing() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(s.scratch.path())) {
      names.push_back(e.path().filename().string());
    }
    // Directory iteration has no fixed order; without the sort, comparing whole lists would depend
    // on the host.
    std::sort(names.begin(), names.end());
    return names;
  }
  FileSheet s;
};

TEST_F(DiskFiles, SaveReplacesAndRetrieveReadsBack) {
  EXPECT_FALSE(s.files.Exists("D:\\T.WKS"));
  // Marked changed first, so that saved() being true afterwards must come from Save.
  s.files.MarkChanged();
  ASSERT_EQ(s.files.Save("D:\\T.WKS", ExistingFile::kReplace), FileOutcome::kDone);
  EXPECT_TRUE(s.files.saved());
  EXPECT_EQ(s.files.current_name(), "D:\\T.WKS");
  EXPECT_EQ(Host("T.WKS"), s.files.SaveBytes());
  EXPECT_TRUE(s.files.Exists("D:\\t.wks"));

  s.Number("A1", 6);
  ASSERT_EQ(s.files.Save("D:\\T.WKS", ExistingFile::kReplace), FileOutcome::kDone);
  EXPECT_EQ(Listing(), (std::vector<std::string>{"T.WKS"}));

  // A second sheet has its own scratch directory, so the file is copied across before it can be
  // retrieved there under the same name.
  FileSheet other;
  WriteHostFile(other.scratch.Host("T.WKS"), Host("T.WKS"));
  ASSERT_EQ(other.files.Retrieve("D:\\T.WKS"), FileOutcome::kDone);
  // 6 * 3: the second save, not the first, is what was read.
  EXPECT_EQ(other.Value("A2"), "18");
  EXPECT_EQ(other.files.current_name(), "D:\\T.WKS");
  EXPECT_TRUE(other.files.saved());
}

TEST_F(DiskFiles, CancelWritesNothingAndBackupKeepsTheOldBytes) {
  WriteHostFile(s.scratch.Host("T.WKS"), {'o', 'l', 'd'});
  // An earlier backup is already in place; the backup save must replace it with the bytes of
  // T.WKS.
  WriteHostFile(s.scratch.Host("T.WKB"), {'o', 'l', 'd', 'e', 'r'});
  EXPECT_EQ(s.files.Save("D:\\T.WKS", ExistingFile::kCancel), FileOutcome::kCancelled);
  EXPECT_EQ(Host("T.WKS"), (std::vector<uint8_t>{'o', 'l', 'd'}));

  ASSERT_EQ(s.files.Save("D:\\T.WKS", ExistingFile::kBackup), FileOutcome::kDone);
  EXPECT_EQ(Host("T.WKB"), (std::vector<uint8_t>{'o', 'l', 'd'}));
  EXPECT_EQ(Host("T.WKS"), s.files.SaveBytes());
  EXPECT_EQ(Listing(), (std::vector<std::string>{"T.WKB", "T.WKS"}));
}

TEST_F(DiskFiles, ABackupNameThatIsTheFileNameNeverErasesTheOriginal) {
  WriteHostFile(s.scratch.Host("T.WKB"), {'k', 'e', 'e', 'p'});
  s.files.MarkChanged();
  // The backup name is made by putting WKB in place of the extension, which here gives the target
  // itself. The save is refused before anything is written.
  EXPECT_EQ(s.files.Save("D:\\T.WKB", ExistingFile::kBackup), FileOutcome::kFailed);
  EXPECT_EQ(s.errors.message(), file_message::kBackupIsTarget);
  EXPECT_EQ(Host("T.WKB"), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
  EXPECT_FALSE(s.files.saved());
}

TEST_F(DiskFiles, AFailedWriteLeavesTheOldFileAndTheSheetUnsaved) {
  WriteHostFile(s.scratch.Host("T.WKS"), {'o', 'l', 'd'});
  // Halves cannot be stored as integers, so the 200 values need at least 200 * 8 = 1600 bytes,
  // more than the 1000-byte limit set below.
  for (int r = 0; r < 200; ++r) s.Number(CellAddressText({1, static_cast<int16_t>(r)}), r + 0.5);
  s.files.MarkChanged();
  struct rlimit old_limit {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit return an error
  // that Save can report.
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old_limit;
  // Only the soft limit is lowered; the hard one stays, so the old value can be set again.
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  FileOutcome outcome = s.files.Save("D:\\T.WKS", ExistingFile::kReplace);
  FileOutcome backup = s.files.Save("D:\\T.WKS", ExistingFile::kBackup);
  // The limit holds for the whole process, so it is lifted before any check that could end the
  // test early.
  setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_EQ(outcome, FileOutcome::kFailed);
  EXPECT_EQ(s.errors.message(), file_message::kUnableToClose);
  EXPECT_EQ(backup, FileOutcome::kFailed);
  EXPECT_EQ(Host("T.WKS"), (std::vector<uint8_t>{'o', 'l', 'd'}));
  EXPECT_FALSE(s.files.saved());
  EXPECT_EQ(s.files.current_name(), "");
  // The backup of the old bytes is a small file and did get written.
  EXPECT_EQ(Listing(), (std::vector<std::string>{"T.WKB", "T.WKS"}));
}

TEST_F(DiskFiles, ATargetThatCannotBeCreatedIsADiskError) {
  // A directory already holds the target name, so no file can take its place.
  fs::create_directory(s.scratch.Host("DIR.WKS"));
  EXPECT_EQ(s.files.Save("D:\\DIR.WKS", ExistingFile::kReplace), FileOutcome::kFailed);
  EXPECT_EQ(s.errors.message(), file_message::kDiskError);
  // Cleared so that the next check cannot pass on the message left by the first failure.
  s.errors.Clear();
  EXPECT_EQ(s.files.Save("D:\\NODIR\\X.WKS", ExistingFile::kReplace), FileOutcome::kFailed);
  EXPECT_EQ(s.errors.message(), file_message::kDiskError);
  EXPECT_TRUE(fs::is_directory(s.scratch.Host("DIR.WKS")));
  EXPECT_EQ(Listing(), (std::vector<std::string>{"DIR.WKS"}));
}

TEST_F(DiskFiles, ExportLeavesTheCurrentNameAndTheSavedMark) {
  s.files.set_current_name("D:\\MAIN.WKS");
  s.files.MarkChanged();
  // Column 0, row 1 at both corners: A2 alone, whose formula becomes A1 of the exported file.
  ASSERT_EQ(s.files.Export("D:\\PART.WKS", ExistingFile::kReplace, RangeRef{0, 1, 0, 1}),
            FileOutcome::kDone);
  EXPECT_EQ(s.files.current_name(), "D:\\MAIN.WKS");
  EXPECT_FALSE(s.files.saved());
  FileSheet other;
  WriteHostFile(other.scratch.Host("PART.WKS"), Host("PART.WKS"));
  ASSERT_EQ(other.files.Retrieve("D:\\PART.WKS"), FileOutcome::kDone);
  // The relative reference left the range: it wraps to the sheet's last row,
  // which is empty there.
  EXPECT_EQ(other.FormulaText("A1"), "+A8192*3");
  EXPECT_EQ(other.Value("A1"), "0");
}

TEST_F(DiskFiles, RetrieveChecksTheFileBeforeTheSheetIsErased) {
  s.files.set_current_name("D:\\OLD.WKS");
  const std::string before = s.Describe();
  WriteHostFile(s.scratch.Host("BAD.WKS"), {'n', 'o', 't', ' ', 'a', ' ', 'w', 'k', 's'});
  fs::create_directory(s.scratch.Host("DIR.WKS"));
  struct Case {
    const char* path;
    std::string_view message;
  };
  // A directory under the name gives the same message as a missing file; only a readable file with
  // the wrong contents is reported as no worksheet.
  for (Case c : {Case{"D:\\MISSING.WKS", file_message::kNotFound},
                 Case{"D:\\DIR.WKS", file_message::kNotFound},
                 Case{"D:\\BAD.WKS", file_message::kNotWorksheet}}) {
    s.errors.Clear();
    EXPECT_EQ(s.files.Retrieve(c.path), FileOutcome::kFailed) << c.path;
    EXPECT_EQ(s.errors.message(), c.message) << c.path;
    EXPECT_EQ(s.Describe(), before);
    EXPECT_EQ(s.files.current_name(), "D:\\OLD.WKS");
  }
}

TEST_F(DiskFiles, AFileLargerThanFreeMemoryIsRefusedBeforeTheSheetIsErased) {
  PoolOptions tight;
  // No EMS pages and a small heap budget keep the free total low, so a modest file exceeds it.
  tight.ems_pages = 0;
  tight.heap_budget = 40000;
  FileSheet small(tight);
  small.Number("A1", 1);
  // The size is taken from the pool after A1 is filled, ten bytes above what is free at that
  // moment.
  std::vector<uint8_t> big(small.memory.TotalFree() + 10, 0);
  WriteHostFile(small.scratch.Host("BIG.WKS"), big);
  EXPECT_EQ(small.files.Retrieve("D:\\BIG.WKS"), FileOutcome::kFailed);
  EXPECT_EQ(small.errors.message(), file_message::kTooLarge);
  EXPECT_EQ(small.Value("A1"), "1");
}

// Loading never asks: the command that loaded (retrieve, the automatic
// worksheet) offers the macro once, through RunAutoStart.
TEST_F(DiskFiles, TheAutomaticWorksheetLoadsQuietlyAndItsMacroAsksFirst) {
  int asked = 0;
  std::vector<RangeRef> started;
  // The confirm hook captures this by reference, so changing it later changes the reply without
  // setting the hook again.
  bool answer = false;
  // The hooks are in place before any load, so a load that did ask would be counted. Only the name
  // \0 is found, at H1 (column 7, row 0).
  s.files.hooks().find_name = [](std::string_view name) -> std::optional<RangeRef> {
    if (name == "\\0") return RangeRef{7, 0, 7, 0};
    return std::nullopt;
  };
  s.files.auto_start().confirm = [&] {
    ++asked;
    return answer;
  };
  s.files.auto_start().start_macro = [&](RangeRef r) { started.push_back(r); };

  // Absent: nothing at all, not even a message.
  EXPECT_EQ(s.files.AutoLoad("AUTOEXEC.WKS"), FileOutcome::kCancelled);
  EXPECT_EQ(s.errors.message(), "");

  ASSERT_EQ(s.files.Save(s.files.CompleteName("autoexec"), ExistingFile::kReplace),
            FileOutcome::kDone);
  ASSERT_EQ(s.files.AutoLoad("AUTOEXEC.WKS"), FileOutcome::kDone);
  ASSERT_EQ(s.files.Retrieve("D:\\AUTOEXEC.WKS"), FileOutcome::kDone);
  EXPECT_EQ(asked, 0);

  EXPECT_FALSE(s.files.RunAutoStart());  // answered No
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(started.empty());
  answer = true;
  EXPECT_TRUE(s.files.RunAutoStart());
  EXPECT_EQ(asked, 2);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0], (RangeRef{7, 0, 7, 0}));

  // The count of questions stays at 2 while the started list grows to 2, so the macro ran without
  // confirm being called.
  s.files.auto_start().trust_macros = true;  // --trust-macros: no question
  EXPECT_TRUE(s.files.RunAutoStart());
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(started.size(), 2u);
}

}  // namespace
}  // namespace planix
