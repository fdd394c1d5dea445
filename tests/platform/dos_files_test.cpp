/*
 * Exercises DOS-style file access on a real host directory: path completion, look-up without
 * regard to case, wildcards, listings, handles, saves and directory changes. Each fixture test
 * gets an empty scratch directory as drive D:, acts through DosFiles with DOS names, and then
 * inspects the host directly to see what happened. Current directories and open handles are state
 * inside one DosFiles object, so the order of calls within a test matters. The cases with names
 * differing in case alone need a case-sensitive host file system. Name matching and code page
 * conversion are also tested without any files.
 */
#include "platform/dos_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/dos_wildcard.h"

namespace planix {

// GoogleTest finds this by argument-dependent lookup, so it must be in the namespace of DosError
// and not in the unnamed one below. Failures then print the DOS number.
void PrintTo(DosError error, std::ostream* os) {
  *os << "DOS error " << DosErrorNumber(error);
}

namespace {

namespace fs = std::filesystem;

// A scratch directory mapped as drive D: and the host's current directory.
class DosFilesTest : public ::testing::Test {
 protected:
  // mkdtemp fills in the X characters of the array in place. The path is then made canonical
  // because /tmp can be a symbolic link, and later checks compare root_ with paths as text.
  void SetUp() override {
    char pattern[] = "/tmp/planix-dosfiles-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = fs::canonical(pattern).string();
    files_ = std::make_unique<DosFiles>(DosFiles::DriveMap{{'D', root_}}, root_);
  }
  // The DosFiles object goes first, so it never outlives the directory it is mapped to.
  void TearDown() override {
    files_.reset();
    fs::remove_all(root_);
  }

  std::string Host(const std::string& rel) const { return root_ + "/" + rel; }
  // Writes straight to the host, bypassing the code under test, and creates missing parent
  // directories. The temporary stream closes at the end of the statement, so the contents are
  // complete when this returns.
  void Put(const std::string& rel, const std::string& text) const {
    fs::create_directories(fs::path(Host(rel)).parent_path());
    std::ofstream(Host(rel), std::ios::binary) << text;
  }
  // A missing file reads as an empty string, so tests for absence use HostNames instead.
  std::string Get(const std::string& rel) const {
    std::ifstream in(Host(rel), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Host names in a directory, to see that no temporary file is left behind.
  std::vector<std::string> HostNames(const std::string& rel = "") const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(rel.empty() ? root_ : Host(rel))) {
      out.push_back(e.path().filename().string());
    }
    // Directory iteration has no defined order. Sorting is by byte value, which puts upper-case
    // names before lower-case ones in the expected lists.
    std::sort(out.begin(), out.end());
    return out;
  }
  // The names are deliberately left in the order found, so callers also check the sorting done by
  // DosFiles. The state's entry is read only after a successful call; a search without matches
  // skips the loop and returns an empty list.
  std::vector<std::string> Listing(const std::string& pattern, uint8_t attributes) const {
    std::vector<std::string> out;
    DosFindState state;
    DosError e = files_->FindFirst(pattern, attributes, state);
    while (e == DosError::kNone) {
      out.push_back(state.entry().name);
      e = files_->FindNext(state);
    }
    // Running out of names is the one normal ending, so any other error fails the test even if the
    // names collected look right.
    EXPECT_EQ(e, DosError::kNoMoreFiles) << pattern;
    return out;
  }

  std::string root_;
  std::unique_ptr<DosFiles> files_;
};

using Names = std::vector<std::string>;

TEST_F(DosFilesTest, StartsOnTheDriveThatHoldsTheHostDirectory) {
  EXPECT_EQ(files_->CurrentDrive(), 'D');
  EXPECT_EQ(files_->CurrentDirectory(), "D:\\");
  // C: is the host root and starts at the host's current directory too.
  std::string c_dir = files_->CurrentDirectory('C');
  std::string expected = "C:" + root_ + "/";
  std::replace(expected.begin(), expected.end(), '/', '\\');
  EXPECT_EQ(c_dir, expected);
  EXPECT_EQ(files_->SetCurrentDrive('q'), DosError::kInvalidDrive);
  // The path need not exist: nothing has created Data/Sub. With true the result ends in a
  // backslash. A path below root_ could be named through C: as well, but the mapped drive D: is
  // chosen; /usr/bin lies outside it and falls back to C:.
  EXPECT_EQ(files_->DosPathOfHost(root_ + "/Data/Sub", true), "D:\\Data\\Sub\\");
  EXPECT_EQ(files_->DosPathOfHost("/usr/bin"), "C:\\usr\\bin");
}

TEST_F(DosFilesTest, CompletesPathsLexically) {
  fs::create_directories(Host("Data/Sub"));
  ASSERT_EQ(files_->ChangeDirectory("D:\\DATA\\SUB"), DosError::kNone);
  // The directory keeps the host's spelling, so later look-ups are exact.
  EXPECT_EQ(files_->CurrentDirectory(), "D:\\Data\\Sub\\");
  struct Case {
    const char* path;
    const char* full;  // empty: the error below
    DosError error;
  };
  // Steps above the root are absorbed: from Data\Sub, two of the four ".." reach the root, the
  // other two change nothing, and X gives D:\X. Names such as A and B don't exist on the host, so
  // completion can't depend on finding them. A second colon is a path error, but an unmapped drive
  // letter is reported as an invalid drive.
  const Case cases[] = {
      {"X.WKS", "D:\\Data\\Sub\\X.WKS", DosError::kNone},
      {"..\\X.WKS", "D:\\Data\\X.WKS", DosError::kNone},
      {"..", "D:\\Data", DosError::kNone},
      {"", "D:\\Data\\Sub", DosError::kNone},
      {"..\\..\\..\\..\\X", "D:\\X", DosError::kNone},
      {"\\..\\X", "D:\\X", DosError::kNone},
      {"\\X", "D:\\X", DosError::kNone},
      {"/A/B/../C", "D:\\A\\C", DosError::kNone},
      {"D:.\\A\\.\\B", "D:\\Data\\Sub\\A\\B", DosError::kNone},
      {"D:\\\\A\\\\B\\", "D:\\A\\B", DosError::kNone},
      {"README.", "D:\\Data\\Sub\\README", DosError::kNone},
      {"c:\\x\\y.wks", "C:\\x\\y.wks", DosError::kNone},
      {"A:\\X", "", DosError::kInvalidDrive},
      {"D:\\A:B", "", DosError::kPathNotFound},
      {"D:Y:Z", "", DosError::kPathNotFound},
      {"X:Y", "", DosError::kInvalidDrive},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // The marker shows that a failed call leaves the output string alone.
    std::string full = "unchanged";
    EXPECT_EQ(files_->FullPath(c.path, full), c.error);
    EXPECT_EQ(full, c.error == DosError::kNone ? c.full : "unchanged");
  }
  // A drive's own current directory is used for "D:NAME" from another drive.
  ASSERT_EQ(files_->SetCurrentDrive('C'), DosError::kNone);
  std::string full;
  ASSERT_EQ(files_->FullPath("D:NOTES", full), DosError::kNone);
  EXPECT_EQ(full, "D:\\Data\\Sub\\NOTES");
}

TEST(DosWildcardTest, MatchesAsDosDoes) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  const Case cases[] = {
      {"*.WKS", "BUDGET.WKS", true},
      {"*.WKS", "budget.wks", true},
      {"*.WKS", "BUDGET.WK1", false},
      {"*.WKS", "BUDGET", false},
      {"*.W??", "BUDGET.WK1", true},
      {"*.W??", "BUDGET.W", true},
      {"A?C.*", "ABC.TXT", true},
      {"A?C.*", "AXC", true},
      {"A?C.*", "AC.TXT", false},
      {"A?C.*", "ABBC.TXT", false},
      {"AB??", "AB", true},
      {"AB??", "ABCDE", false},
      {"A*B.TXT", "AXYZ.TXT", true},  // DOS ignores what follows "*"
      {"*", "README", true},
      {"*", "README.TXT", false},
      {"*.", "README", true},
      {"*.", "README.TXT", false},
      {"*.*", "README", true},
      {"*.*", "A.B.C", true},
      {"*.*", "..", true},
      {"*.*", ".profile", true},
      {"*", ".profile", false},
      {"*.WKS", "quarterly-budget-2024.wks", true},
      {"QUARTERLY*.*", "quarterly-budget-2024.wks", true},
      {"*.BAC", "file.backup", false},
      {"*.BACKUP", "file.backup", true},
      {"*.GZ", "archive.tar.gz", true},
      {"*.TAR", "archive.tar.gz", false},
      {"BUDGET.WKS", "Budget.Wks", true},
      {"BUDGET.WKS", "BUDGET.WKS.BAK", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DosWildcardMatch(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
  }
}

TEST_F(DosFilesTest, FindsNamesWithoutRegardToCaseExactMatchFirst) {
  Put("report.wks", "report");
  Put("BOTH.TXT", "upper");
  Put("both.txt", "lower");
  Put("Pair.txt", "pair one");
  Put("pAIR.txt", "pair two");
  Put("SubDir/inner.txt", "inner");
  Put("twin/a.txt", "twin lower");
  Put("TWIN2/a.txt", "x");
  // Together with "twin" this makes a directory name that is ambiguous unless spelled exactly.
  // TWIN2 is a near miss that must not count as a match.
  fs::create_directories(Host("Twin"));
  struct Case {
    const char* path;
    const char* contents;  // nullptr: error below
    DosError error;
  };
  // An exact spelling wins; otherwise a single match without regard to case is accepted, and two
  // or more count as not found. The error tells where the look-up failed: in the last name it is
  // kFileNotFound, in a directory before it kPathNotFound. The latter also covers
  // REPORT.WKS\A.TXT, where a plain file stands in a directory's place.
  const Case cases[] = {
      {"REPORT.WKS", "report", DosError::kNone},
      {"report.WKS", "report", DosError::kNone},
      {"BOTH.TXT", "upper", DosError::kNone},
      {"both.txt", "lower", DosError::kNone},
      {"Both.txt", nullptr, DosError::kFileNotFound},  // ambiguous, neither exact
      {"PAIR.TXT", nullptr, DosError::kFileNotFound},
      {"D:\\SUBDIR\\INNER.TXT", "inner", DosError::kNone},
      {"TWIN\\A.TXT", nullptr, DosError::kPathNotFound},  // "twin" and "Twin"
      {"twin\\A.TXT", "twin lower", DosError::kNone},
      {"NOSUCH\\A.TXT", nullptr, DosError::kPathNotFound},
      {"REPORT.WKS\\A.TXT", nullptr, DosError::kPathNotFound},
      {"MISSING.WKS", nullptr, DosError::kFileNotFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string text = "unchanged";
    EXPECT_EQ(files_->ReadFile(c.path, text), c.error);
    EXPECT_EQ(text, c.contents != nullptr ? c.contents : "unchanged");
  }
  // A save reaches the file that a look-up finds; a new name is created as
  // the program spelled it.
  ASSERT_EQ(files_->SaveFile("REPORT.WKS", "new report"), DosError::kNone);
  EXPECT_EQ(Get("report.wks"), "new report");
  ASSERT_EQ(files_->SaveFile("D:\\SUBDIR\\NEW.WKS", "n"), DosError::kNone);
  EXPECT_EQ(HostNames("SubDir"), (Names{"NEW.WKS", "inner.txt"}));
  EXPECT_EQ(HostNames(), (Names{"BOTH.TXT", "Pair.txt", "SubDir", "TWIN2", "Twin", "both.txt",
                                "pAIR.txt", "report.wks", "twin"}));
}

TEST_F(DosFilesTest, ListsSortedWithDosAttributeRules) {
  Put("b.wks", "bb");
  Put("A.WKS", "a");
  Put("quarterly-budget.wks", "12345");
  Put("c.txt", "c");
  Put(".hidden.wks", "h");
  Put("Sub/x.wks", "x");
  Put("Sub/.git/config", "");
  // A named pipe is neither a regular file nor a directory. It is listed when system files are
  // asked for and left out otherwise.
  ASSERT_EQ(mkfifo(Host("pipe.wks").c_str(), 0644), 0);

  // Without attribute bits just ordinary files are listed. Each bit adds a kind and doesn't
  // filter: kHidden brings in the dot file while the ordinary names remain.
  EXPECT_EQ(Listing("*.WKS", 0), (Names{"A.WKS", "B.WKS", "QUARTERLY-BUDGET.WKS"}));
  EXPECT_EQ(Listing("*.WKS", dos_attr::kHidden),
            (Names{".HIDDEN.WKS", "A.WKS", "B.WKS", "QUARTERLY-BUDGET.WKS"}));
  EXPECT_EQ(Listing("*.WKS", dos_attr::kSystem),
            (Names{"A.WKS", "B.WKS", "PIPE.WKS", "QUARTERLY-BUDGET.WKS"}));
  // No "." or ".." at a drive's root.
  EXPECT_EQ(Listing("*.*", dos_attr::kDirectory),
            (Names{"A.WKS", "B.WKS", "C.TXT", "QUARTERLY-BUDGET.WKS", "SUB"}));
  EXPECT_EQ(Listing("D:\\SUB\\*.*", dos_attr::kDirectory), (Names{".", "..", "X.WKS"}));
  EXPECT_EQ(Listing("SUB\\*.*", dos_attr::kDirectory | dos_attr::kHidden),
            (Names{".", "..", ".GIT", "X.WKS"}));

  std::vector<DosDirEntry> entries;
  ASSERT_EQ(files_->ListDirectory("*.*", dos_attr::kDirectory | dos_attr::kHidden, entries),
            DosError::kNone);
  for (const DosDirEntry& e : entries) {
    SCOPED_TRACE(e.name);
    // The pipe is absent from this listing because kSystem wasn't requested, so the remaining
    // names are all plain files with attribute 0.
    uint8_t expected = e.name == "SUB"           ? dos_attr::kDirectory
                       : e.name == ".HIDDEN.WKS" ? dos_attr::kHidden
                                                 : 0;
    EXPECT_EQ(e.attributes, expected);
  }
  // The order is .HIDDEN.WKS, A.WKS, B.WKS, C.TXT, QUARTERLY-BUDGET.WKS, SUB, which puts the
  // five-byte file at index 4.
  EXPECT_EQ(entries[4].name, "QUARTERLY-BUDGET.WKS");
  EXPECT_EQ(entries[4].size, 5u);

  DosFindState state;
  // A pattern without matches and a directory that doesn't exist are different errors, though
  // neither yields an entry.
  EXPECT_EQ(files_->FindFirst("*.DBF", 0, state), DosError::kNoMoreFiles);
  EXPECT_EQ(files_->FindFirst("D:\\NOPE\\*.*", 0, state), DosError::kPathNotFound);
  EXPECT_EQ(files_->FindFirst("*.*", dos_attr::kVolumeLabel, state), DosError::kNoMoreFiles);
}

TEST_F(DosFilesTest, PacksDatesAndTimesAsDos) {
  Put("dated.wks", "x");
  struct tm local {};
  local.tm_year = 2021 - 1900;
  // Months count from 0 here, so 2 is March; the packed DOS date counts from 1 and holds 3.
  local.tm_mon = 2;
  local.tm_mday = 4;
  local.tm_hour = 5;
  local.tm_min = 6;
  local.tm_sec = 9;  // DOS keeps two-second steps
  // A negative value lets mktime work out daylight saving itself, so the local hour stays 5 in
  // whatever time zone the test runs.
  local.tm_isdst = -1;
  struct timespec times[2] = {{mktime(&local), 0}, {mktime(&local), 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, Host("dated.wks").c_str(), times, 0), 0);
  DosDirEntry entry;
  ASSERT_EQ(files_->GetFileInfo("DATED.WKS", entry), DosError::kNone);
  // The year is stored as an offset from 1980, 2021 - 1980 = 41, giving 20992 + 96 + 4 = 21092.
  EXPECT_EQ(entry.date, (41 << 9) | (3 << 5) | 4);
  // Nine seconds are stored as 9 / 2 = 4 steps, giving 10240 + 192 + 4 = 10436. Reading that back
  // would show 8 seconds.
  EXPECT_EQ(entry.time, (5 << 11) | (6 << 5) | 4);
  // Years before 1980 can't be expressed in the offset, so such dates become the first day of the
  // range.
  EXPECT_EQ(PackDosDate(1975, 6, 1), PackDosDate(1980, 1, 1));
}

TEST_F(DosFilesTest, NeverOpensDeviceNamesAsHostFiles) {
  for (const char* name : {"NUL", "nul.wks", "PRN", "LPT1", "lpt2.txt", "LPT3", "COM1", "com4.dat",
                           "CON", "AUX", "D:\\SUB\\PRN.TXT", "LPT1:"}) {
    SCOPED_TRACE(name);
    // The device test looks at the bare name, so the directory, the extension and a trailing colon
    // must be split off first. "D:\SUB\PRN.TXT" is still PRN.
    EXPECT_TRUE(IsDosDeviceName(SplitDosName(name).name));
    // The device check comes before the directory look-up: D:\SUB doesn't exist, yet the answer is
    // access denied and not path not found.
    EXPECT_EQ(files_->SaveFile(name, "data"), DosError::kAccessDenied);
    EXPECT_EQ(files_->Delete(name), DosError::kAccessDenied);
    std::string text;
    EXPECT_EQ(files_->ReadFile(name, text), DosError::kAccessDenied);
  }
  EXPECT_TRUE(HostNames().empty());
  // NUL opens as the null device; the others are refused.
  int handle = 0;
  ASSERT_EQ(files_->Open("NUL.WKS", DosOpenMode::kReadWrite, handle), DosError::kNone);
  // The odd start value exposes a call that fails to set the count. Writing to the null device
  // reports all three bytes as taken, and reading reports zero, which is end of file.
  size_t done = 99;
  char buffer[8];
  EXPECT_EQ(files_->Write(handle, "abc", 3, done), DosError::kNone);
  EXPECT_EQ(done, 3u);
  EXPECT_EQ(files_->Read(handle, buffer, sizeof buffer, done), DosError::kNone);
  EXPECT_EQ(done, 0u);
  EXPECT_EQ(files_->Close(handle), DosError::kNone);
  EXPECT_EQ(files_->Open("PRN", DosOpenMode::kWrite, handle), DosError::kAccessDenied);
  EXPECT_EQ(files_->Create("CON", handle), DosError::kAccessDenied);
  // Names that only look like devices are ordinary files.
  for (const char* name : {"NULL.TXT", "COM5", "LPT4", "PRNT.WKS", "CONFIG"}) {
    // Numbered devices stop at COM4 and LPT3, and a device name must match in full, so longer
    // names that begin with one are free to use.
    EXPECT_FALSE(IsDosDeviceName(name)) << name;
    EXPECT_EQ(files_->SaveFile(name, "x"), DosError::kNone) << name;
  }
  EXPECT_EQ(HostNames().size(), 5u);
}

TEST_F(DosFilesTest, SaveReplacesTheFileWholeAndKeepsItsMode) {
  Put("sheet.wks", "old contents");
  // A mode of 0640 is unlikely to result from default permissions, so finding it after the save
  // shows that it was carried over to the new contents.
  ASSERT_EQ(chmod(Host("sheet.wks").c_str(), 0640), 0);
  int handle = 0;
  ASSERT_EQ(files_->OpenSave("SHEET.WKS", handle), DosError::kNone);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(files_->Write(handle, "chunk;"), DosError::kNone);
  EXPECT_EQ(Get("sheet.wks"), "old contents");  // nothing changes before the commit
  // The commit puts the new contents in place under the old host spelling and also releases the
  // handle, so no Close follows. The checks below confirm both, and that no temporary name
  // remains.
  ASSERT_EQ(files_->CommitSave(handle), DosError::kNone);
  EXPECT_EQ(Get("sheet.wks"), "chunk;chunk;chunk;");
  EXPECT_EQ(fs::status(Host("sheet.wks")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(HostNames(), Names{"sheet.wks"});
  EXPECT_EQ(files_->OpenHandles(), 0);

  // Closing instead of committing abandons the save.
  ASSERT_EQ(files_->OpenSave("SHEET.WKS", handle), DosError::kNone);
  ASSERT_EQ(files_->Write(handle, "half"), DosError::kNone);
  EXPECT_EQ(files_->Close(handle), DosError::kNone);
  EXPECT_EQ(Get("sheet.wks"), "chunk;chunk;chunk;");
  EXPECT_EQ(HostNames(), Names{"sheet.wks"});

  // A save can create a file but not its directory. In the next check the target is itself a
  // directory, which a save must not replace.
  EXPECT_EQ(files_->SaveFile("NODIR\\X.WKS", "x"), DosError::kPathNotFound);
  fs::create_directories(Host("adir"));
  EXPECT_EQ(files_->SaveFile("ADIR", "x"), DosError::kAccessDenied);
}

TEST_F(DosFilesTest, FailedWriteLeavesTheOldFileUntouched) {
  Put("budget.wks", "old contents");
  // A file-size limit makes the host refuse the write part-way, as a full
  // disk would.
  struct rlimit old_limit {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  // By default SIGXFSZ ends the process. Ignoring it turns the exceeded limit into an ordinary
  // failed write that DosFiles can report.
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit is lowered. An unprivileged process could not raise a lowered hard limit
  // again, and the rest of the test run would be stuck with it.
  struct rlimit small = old_limit;
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string big(200000, 'x');
  DosError e = files_->SaveFile("BUDGET.WKS", big);
  // The limit and the signal handler are restored before any check, because a failing check may
  // write output and later tests need normal file sizes.
  setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_EQ(e, DosError::kDiskFull);
  EXPECT_EQ(Get("budget.wks"), "old contents");
  EXPECT_EQ(HostNames(), Names{"budget.wks"});
}

TEST_F(DosFilesTest, FailedRenameLeavesTheTargetAndNoTemporaryFile) {
  int handle = 0;
  ASSERT_EQ(files_->OpenSave("LATE.WKS", handle), DosError::kNone);
  ASSERT_EQ(files_->Write(handle, "data"), DosError::kNone);
  // Something else puts a non-empty directory there before the commit.
  Put("LATE.WKS/keep.txt", "keep");
  // A file can't be renamed over a directory, so the commit must fail. The exact error is left
  // open; what counts is that the directory survives, the temporary file is gone and the handle is
  // free even after a failure.
  EXPECT_NE(files_->CommitSave(handle), DosError::kNone);
  EXPECT_EQ(Get("LATE.WKS/keep.txt"), "keep");
  EXPECT_EQ(HostNames(), Names{"LATE.WKS"});
  EXPECT_EQ(files_->OpenHandles(), 0);
}

TEST_F(DosFilesTest, HandlesReadWriteSeekAndRunOut) {
  int handle = 0;
  ASSERT_EQ(files_->Create("DATA.BIN", handle), DosError::kNone);
  EXPECT_GE(handle, DosFiles::kFirstHandle);
  ASSERT_EQ(files_->Write(handle, "0123456789"), DosError::kNone);
  int64_t position = -1;
  // Ten bytes less four puts the position at 6, so the next read starts at the digit "6".
  ASSERT_EQ(files_->Seek(handle, -4, DosSeekOrigin::kEnd, position), DosError::kNone);
  EXPECT_EQ(position, 6);
  char buffer[16] = {};
  size_t done = 0;
  // Sixteen bytes are requested but four remain. A short read is a success, and the count must be
  // used because it tells how much of the buffer is filled.
  ASSERT_EQ(files_->Read(handle, buffer, sizeof buffer, done), DosError::kNone);
  EXPECT_EQ(std::string(buffer, done), "6789");
  EXPECT_EQ(files_->Close(handle), DosError::kNone);
  EXPECT_EQ(files_->Close(handle), DosError::kInvalidHandle);
  EXPECT_EQ(files_->Read(99, buffer, 1, done), DosError::kInvalidHandle);

  // The open mode is enforced in both directions: a handle opened for writing can't read, and the
  // one opened for reading below can't write. Both are valid handles, so the error is access
  // denied and not invalid handle.
  ASSERT_EQ(files_->Open("data.bin", DosOpenMode::kWrite, handle), DosError::kNone);
  EXPECT_EQ(files_->Read(handle, buffer, 1, done), DosError::kAccessDenied);
  files_->Close(handle);
  ASSERT_EQ(files_->Open("data.bin", DosOpenMode::kRead, handle), DosError::kNone);
  EXPECT_EQ(files_->Write(handle, "x"), DosError::kAccessDenied);
  files_->Close(handle);

  struct Case {
    const char* path;
    DosError error;
  };
  fs::create_directories(Host("dir"));
  // Opening a pipe for reading normally waits until a writer appears, which would hang the test if
  // the open were passed on to the host unchecked.
  ASSERT_EQ(mkfifo(Host("fifo").c_str(), 0644), 0);
  const Case failures[] = {
      {"MISSING.BIN", DosError::kFileNotFound},  {"NODIR\\DATA.BIN", DosError::kPathNotFound},
      {"Q:\\DATA.BIN", DosError::kInvalidDrive}, {"DIR", DosError::kAccessDenied},
      {"FIFO", DosError::kAccessDenied},  // refused, never blocks
  };
  for (const Case& c : failures) {
    EXPECT_EQ(files_->Open(c.path, DosOpenMode::kRead, handle), c.error) << c.path;
  }

  // This loop needs every slot, so it depends on the handles above having been closed. A leaked
  // one would make the last open fail early.
  std::vector<int> open;
  for (int i = 0; i < DosFiles::kMaxOpenFiles; ++i) {
    ASSERT_EQ(files_->Open("DATA.BIN", DosOpenMode::kRead, handle), DosError::kNone);
    open.push_back(handle);
  }
  EXPECT_EQ(files_->Open("DATA.BIN", DosOpenMode::kRead, handle), DosError::kTooManyOpenFiles);
  // Saves draw on the same supply of handles as ordinary opens.
  EXPECT_EQ(files_->OpenSave("NEW.BIN", handle), DosError::kTooManyOpenFiles);
  for (int h : open) EXPECT_EQ(files_->Close(h), DosError::kNone);
}

TEST_F(DosFilesTest, ReadsWholeFilesWithinALimit) {
  Put("hundred.txt", std::string(100, 'h'));
  std::vector<uint8_t> bytes;
  // The limit is inclusive: 100 bytes fit a limit of 100. Above it the call fails as a whole and
  // hands over no partial contents.
  EXPECT_EQ(files_->ReadFile("HUNDRED.TXT", bytes, 50), DosError::kNotEnoughMemory);
  EXPECT_TRUE(bytes.empty());
  ASSERT_EQ(files_->ReadFile("HUNDRED.TXT", bytes, 100), DosError::kNone);
  EXPECT_EQ(bytes.size(), 100u);
}

TEST_F(DosFilesTest, DirectoriesNamesAndDrives) {
  ASSERT_EQ(files_->MakeDirectory("WORK"), DosError::kNone);
  // An existing name blocks a new directory even when the case differs, since both would be the
  // same name to DOS.
  EXPECT_EQ(files_->MakeDirectory("work"), DosError::kAccessDenied);
  ASSERT_EQ(files_->ChangeDirectory("work"), DosError::kNone);
  EXPECT_EQ(files_->CurrentDirectory(), "D:\\WORK\\");
  EXPECT_EQ(files_->ChangeDirectory("NOPE"), DosError::kPathNotFound);
  // The full path names the directory entered two steps earlier. It is empty at this point, so
  // being current is the reason for the refusal.
  EXPECT_EQ(files_->RemoveDirectory("D:\\WORK"), DosError::kCurrentDirectory);
  ASSERT_EQ(files_->SaveFile("A.WKS", "a"), DosError::kNone);
  ASSERT_EQ(files_->ChangeDirectory(".."), DosError::kNone);
  EXPECT_EQ(files_->RemoveDirectory("WORK"), DosError::kAccessDenied);  // not empty

  // The drives decide, not the host: C: is the host root and D: lies below it, yet a rename
  // between them is refused.
  EXPECT_EQ(files_->Rename("WORK\\A.WKS", "C:\\A.WKS"), DosError::kNotSameDevice);
  ASSERT_EQ(files_->SaveFile("B.WKS", "b"), DosError::kNone);
  // The target exists as A.WKS, so the rename is refused and nothing is overwritten. In the next
  // call source and target are the same file, which is allowed.
  EXPECT_EQ(files_->Rename("B.WKS", "WORK\\a.wks"), DosError::kAccessDenied);
  EXPECT_EQ(files_->Rename("WORK\\A.WKS", "WORK\\a.wks"), DosError::kNone);  // itself
  ASSERT_EQ(files_->Rename("WORK\\A.WKS", "C.WKS"), DosError::kNone);
  EXPECT_EQ(files_->Rename("WORK\\A.WKS", "D.WKS"), DosError::kFileNotFound);
  EXPECT_EQ(Get("C.WKS"), "a");

  EXPECT_EQ(files_->Delete("WORK"), DosError::kAccessDenied);
  EXPECT_EQ(files_->RemoveDirectory("C.WKS"), DosError::kPathNotFound);
  // This succeeds now because A.WKS was moved out and the current directory went back to the
  // parent.
  ASSERT_EQ(files_->RemoveDirectory("WORK"), DosError::kNone);
  ASSERT_EQ(files_->Delete("c.wks"), DosError::kNone);
  EXPECT_EQ(files_->Delete("C.WKS"), DosError::kFileNotFound);
  EXPECT_EQ(HostNames(), Names{"B.WKS"});

  DosDiskSpace space;
  // Drive 0 stands for the current drive, as in the DOS call; letters name the others.
  ASSERT_EQ(files_->DiskSpace(0, space), DosError::kNone);
  EXPECT_GT(space.total_bytes, 0u);
  EXPECT_LE(space.free_bytes, space.total_bytes);
  EXPECT_EQ(files_->DiskSpace('Q', space), DosError::kInvalidDrive);

  std::string host;
  ASSERT_EQ(files_->HostPath("B.WKS", host), DosError::kNone);
  EXPECT_EQ(host, Host("B.WKS"));
  // By default the file must exist. Passing false asks merely where a new file would go, and
  // creates nothing.
  EXPECT_EQ(files_->HostPath("NEW.WKS", host), DosError::kFileNotFound);
  ASSERT_EQ(files_->HostPath("NEW.WKS", host, false), DosError::kNone);
  EXPECT_EQ(host, Host("NEW.WKS"));
}

// The program's names are code page 437 bytes; the host's are UTF-8. In code
// page 437: Ü 9Ah, ä 84h, Ä 8Eh, ö 94h, Ö 99h, é 82h, É 90h.
TEST_F(DosFilesTest, NamesBeyondAsciiAreUtf8OnTheHost) {
  Put("äpfel.wks", "apples");
  Put("Ärger/Öl.txt", "oil");
  // The literal is split because "b" and "e" are hex digits and would be read as part of the
  // escape.
  Put("\x9A"
      "ber.wks",
      "not UTF-8");  // raw code page bytes, as an older program made them
  Put("日本.wks", "no code page 437 form");

  // New names are created in UTF-8.
  ASSERT_EQ(files_->SaveFile("\x9ANI.WKS", "u"), DosError::kNone);
  // Put and Get use the host's UTF-8 names, so finding the text here shows that byte 9Ah was
  // converted and not stored as it was.
  EXPECT_EQ(Get("ÜNI.WKS"), "u");
  ASSERT_EQ(files_->Rename("\x9ANI.WKS", "\x82T\x82.WKS"), DosError::kNone);
  EXPECT_EQ(Get("éTé.WKS"), "u");

  struct Case {
    const char* path;
    const char* contents;  // nullptr: error below
    DosError error;
  };
  // Case folding covers accented letters and works in both directions, for directories as well as
  // files. The last two names have no converted form, so their bytes are compared directly, though
  // ASCII letters still match without regard to case: ".WKS" finds ".wks".
  const Case cases[] = {
      {"\x84pfel.wks", "apples", DosError::kNone},      // exact
      {"\x8EPFEL.WKS", "apples", DosError::kNone},      // Ä finds ä
      {"\x8ERGER\\\x99L.TXT", "oil", DosError::kNone},  // directories too
      {"\x84RGER\\\x94L.TXT", "oil", DosError::kNone},  // lower case finds upper
      {"\x90T\x90.WKS", "u", DosError::kNone},          // É finds é
      // Names with no code page 437 form are found by their own bytes.
      {"\x9A"
       "BER.WKS",
       "not UTF-8", DosError::kNone},
      {"日本.WKS", "no code page 437 form", DosError::kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string text = "unchanged";
    EXPECT_EQ(files_->ReadFile(c.path, text), c.error);
    EXPECT_EQ(text, c.contents != nullptr ? c.contents : "unchanged");
  }

  // Listings give the code page 437 names, upper-cased; names with no such
  // form keep their bytes. Wildcards match without regard to case there too.
  EXPECT_EQ(Listing("*.*", dos_attr::kDirectory),
            (Names{"\x8EPFEL.WKS", "\x8ERGER", "\x90T\x90.WKS",
                   "\x9A"
                   "BER.WKS",
                   "日本.WKS"}));
  // The pattern has a small ä and the listing shows the capital, so matching folds case beyond
  // ASCII too.
  EXPECT_EQ(Listing("\x84*.WKS", 0), Names{"\x8EPFEL.WKS"});
  DosDirEntry entry;
  ASSERT_EQ(files_->GetFileInfo("\x84RGER\\\x99L.TXT", entry), DosError::kNone);
  // The entry gives the name in DOS capitals, although the host file is "Öl.txt".
  EXPECT_EQ(entry.name, "\x99L.TXT");

  // Current directories are kept in DOS form, as the host spells them.
  ASSERT_EQ(files_->ChangeDirectory("\x84RGER"), DosError::kNone);
  // Unlike listings, the current directory isn't upper-cased: 8Eh is followed by the host's own
  // "rger". The removal below uses capitals and must still recognise it as current.
  EXPECT_EQ(files_->CurrentDirectory(), "D:\\\x8Erger\\");
  EXPECT_EQ(files_->RemoveDirectory("D:\\\x8ERGER"), DosError::kCurrentDirectory);
  std::string text;
  ASSERT_EQ(files_->ReadFile("\x99L.TXT", text), DosError::kNone);
  EXPECT_EQ(text, "oil");
  // A second object starts below D:'s root, so the host path is converted at construction and must
  // give the same form as ChangeDirectory did.
  DosFiles started_there(DosFiles::DriveMap{{'D', root_}}, Host("Ärger"));
  EXPECT_EQ(started_there.CurrentDirectory(), "D:\\\x8Erger\\");
  EXPECT_EQ(files_->DosPathOfHost(Host("Ärger/Öl.txt")), "D:\\\x8Erger\\\x99l.txt");
  EXPECT_EQ(files_->DosPathOfHost(Host("日本.wks")), "D:\\日本.wks");
}

TEST(DosNamesTest, UpperCaseAndHostForms) {
  // The first eight accented letters each have a capital in the code page, for example 87h becomes
  // 80h. The last two bytes must pass through unchanged.
  EXPECT_EQ(DosUpper("abc\x87\x81\x82\x84\x86\x91\x94\xA4\x83\xE1"),
            "ABC\x80\x9A\x90\x8E\x8F\x92\x99\xA5\x83\xE1");  // â and ß have no capital
  EXPECT_TRUE(DosEqualNoCase("\x84pfel", "\x8EPFEL"));
  EXPECT_TRUE(DosWildcardMatch("*.\x8E??",
                               "x.\x84"
                               "bc"));
  // The two conversions undo each other for names that exist in both forms. A host name that can't
  // be converted is returned byte for byte, so it can still be used to find the file.
  EXPECT_EQ(DosNameToHost("\x9ANI.WKS"), "ÜNI.WKS");
  EXPECT_EQ(HostNameToDos("ÜNI.WKS"), "\x9ANI.WKS");
  EXPECT_EQ(HostNameToDos("plain.txt"), "plain.txt");
  EXPECT_EQ(HostNameToDos("\x9ANI.WKS"), "\x9ANI.WKS");  // not UTF-8: the bytes stay
  EXPECT_EQ(HostNameToDos("日本"), "日本");
}

}  // namespace
}  // namespace planix
