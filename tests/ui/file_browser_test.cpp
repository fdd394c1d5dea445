// The file browser over a fixture directory: sort orders and masks, the
// 250-entry table, long host names, the directory moves, quick search, and
// the browser answering Dialogue::ChooseFile with typed and chosen names.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <utime.h>

#include <filesystem>
#include <fstream>

#include "screen_fixture.h"
#include "ui/file_browser.h"

namespace planix {
namespace {

namespace fs = std::filesystem;

// A fixture directory: files of chosen sizes and modification times, and a
// subdirectory; removed at the end.
class BrowserDir {
 public:
  // mkdtemp writes the unique suffix into its argument, so the pattern has to be a writable array
  // and not a pointer to a literal. The canonical form has symbolic links resolved, so path_ is
  // the real location.
  BrowserDir() {
    char pattern[] = "/tmp/planix-browse-XXXXXX";
    if (mkdtemp(pattern) != nullptr) path_ = fs::canonical(pattern).string();
  }
  // The error_code overload reports a failed removal through ec instead of throwing, as an
  // exception leaving a destructor would end the whole test run.
  ~BrowserDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  // The contents are written first and the time set last. The temporary stream closes at the end
  // of its statement; if it were still open, its final flush would replace the chosen time with
  // the current one.
  void File(const std::string& name, size_t size, int day) {
    const std::string p = path_ + "/" + name;
    std::ofstream(p) << std::string(size, 'x');
    struct tm t{};
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 mean January 2024; day 5 at hour 12
    // is the "12:00 01-05-2024" the box test looks for.
    t.tm_year = 124;
    t.tm_mon = 0;
    t.tm_mday = day;
    t.tm_hour = 12;
    const time_t when = mktime(&t);
    struct utimbuf times{when, when};
    utime(p.c_str(), &times);
  }
  void Dir(const std::string& name) { fs::create_directory(path_ + "/" + name); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The five files differ in size (7 to 2000 bytes) and in day (1 to 9), so a sort by either key has
// one possible order for them.
struct Listed {
  BrowserDir dir;
  DosFiles dos{DosFiles::DriveMap{}, "/"};
  Listed() {
    dir.File("beta.wks", 300, 3);
    dir.File("alpha.wk1", 10, 5);
    dir.File("gamma.prn", 2000, 1);
    dir.File("delta.wks", 50, 9);
    dir.File("averyverylongname.wks", 7, 2);
    dir.Dir("sub");
  }
  std::string Dos() const { return *dos.DosPathOfHost(dir.path(), true); }
  // Each call scans the directory again and keeps just the names, in the order the scan gives
  // them, so a test can compare whole listings.
  std::vector<std::string> Names(std::string_view mask, BrowseOrder order) {
    std::vector<std::string> out;
    for (const DosDirEntry& e : ScanForBrowser(dos, Dos(), mask, order).entries) {
      out.push_back(e.name);
    }
    return out;
  }
};

TEST(BrowserListing, SortKeysDirectionsAndMasks) {
  Listed l;
  struct Case {
    BrowseKey key;
    bool descending;
    const char* mask;
    std::vector<std::string> names;
  };
  // The mask filters files but not directories: "*.PRN" still lists ".." and SUB. Sizes descend
  // 2000, 300, 50, 10, 7, with ".." still ahead of SUB after them, while a descending name sort
  // puts SUB first. By extension, the entries without one lead, and names decide inside WKS.
  const std::vector<Case> cases{
      {BrowseKey::kName, false, "*.W??",
       {"..", "ALPHA.WK1", "AVERYVERYLONGNAME.WKS", "BETA.WKS", "DELTA.WKS", "SUB"}},
      {BrowseKey::kName, true, "*.W??",
       {"SUB", "DELTA.WKS", "BETA.WKS", "AVERYVERYLONGNAME.WKS", "ALPHA.WK1", ".."}},
      {BrowseKey::kSize, true, "*.*",
       {"GAMMA.PRN", "BETA.WKS", "DELTA.WKS", "ALPHA.WK1", "AVERYVERYLONGNAME.WKS", "..", "SUB"}},
      {BrowseKey::kExtension, false, "*.*",
       {"..", "SUB", "GAMMA.PRN", "ALPHA.WK1", "AVERYVERYLONGNAME.WKS", "BETA.WKS", "DELTA.WKS"}},
      {BrowseKey::kName, false, "*.PRN", {"..", "GAMMA.PRN", "SUB"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(l.Names(c.mask, BrowseOrder{c.key, c.descending}), c.names)
        << BrowseKeyName(c.key) << c.descending << c.mask;
  }
  // By date the files come oldest first; directories carry today's date.
  const std::vector<std::string> by_date = l.Names("*.W??", BrowseOrder{BrowseKey::kDate, false});
  // The expected names have days 2, 3, 5 and 9. The comparison stops after four because the order
  // of ".." and SUB behind them is left open.
  EXPECT_EQ(std::vector<std::string>(by_date.begin(), by_date.begin() + 4),
            (std::vector<std::string>{"AVERYVERYLONGNAME.WKS", "BETA.WKS", "ALPHA.WK1",
                                      "DELTA.WKS"}));
}

TEST(BrowserListing, AtMost250EntriesAndSaysSo) {
  BrowserDir dir;
  // Numbering from 1000 gives all names four digits, so their alphabetical order is also their
  // numeric order, from F1000 to F1299.
  for (int i = 0; i < 300; ++i) dir.File("f" + std::to_string(1000 + i) + ".wks", 1, 1);
  DosFiles dos{DosFiles::DriveMap{}, "/"};
  const std::string path = *dos.DosPathOfHost(dir.path(), true);
  const BrowseListing listing = ScanForBrowser(dos, path, "*.WKS", {});
  // The limit counts ".." too: it takes entry 0, which leaves room for 249 of the 300 files.
  EXPECT_EQ(listing.entries.size(), 250u);
  EXPECT_TRUE(listing.more);
  EXPECT_EQ(listing.entries[1].name, "F1000.WKS");  // after ".."
  // This mask matches F1000 to F1099, 100 files, so the listing fits and must not claim that more
  // exist.
  EXPECT_FALSE(ScanForBrowser(dos, path, "F10??.WKS", {}).more);
}

TEST(BrowserListing, LinesHeaderParentAndQuickSearch) {
  DosDirEntry file{"AVERYVERYLONGNAME.WKS", 0, PackDosTime(9, 5, 0), PackDosDate(1999, 12, 31),
                   1234};
  // The long name is cut to eight characters while its extension stays whole. The year 1999 prints
  // as two digits; 2026 below prints as four, which makes that line two characters longer.
  EXPECT_EQ(BrowseEntryLine(file), " AVERYVER.WKS    1234 09:05 12-31-99 ");
  DosDirEntry dir{"SUB", dos_attr::kDirectory, PackDosTime(23, 59, 0), PackDosDate(2026, 1, 2), 0};
  EXPECT_EQ(BrowseEntryLine(dir), " SUB\\           <DIR> 23:59 01-02-2026 ");
  EXPECT_EQ(BrowseHeader(3, 12, BrowseKey::kSize), "==== FILES:   3 of  12 - SIZE      ====");
  // Position 0 stands for no entry selected and prints as blanks, keeping the header at the same
  // width.
  EXPECT_EQ(BrowseHeader(0, 12, BrowseKey::kExtension), "==== FILES:     of  12 - EXT       ====");

  // The root is its own parent, so moving up from "C:\\" stays there.
  for (auto [from, to] : {std::pair{"C:\\DATA\\", "C:\\"}, std::pair{"C:\\", "C:\\"},
                          std::pair{"C:\\A\\B\\", "C:\\A\\"}}) {
    EXPECT_EQ(ParentDirectory(from), to) << from;
  }
  std::vector<DosDirEntry> entries{{"..", 0, 0, 0, 0}, {"ALPHA", 0, 0, 0, 0},
                                   {"BETA", 0, 0, 0, 0}, {"ARGH", 0, 0, 0, 0}};
  // Positions count from 1 and 0 means no match. The search begins after the given position and
  // ignores case: from 0, 'a' finds ALPHA at 2; from 2 it passes BETA and finds ARGH at 4.
  EXPECT_EQ(QuickSearch(entries, 0, 'a'), 2);
  EXPECT_EQ(QuickSearch(entries, 2, 'a'), 4);
  EXPECT_EQ(QuickSearch(entries, 4, 'a'), 2);  // wraps
  EXPECT_EQ(QuickSearch(entries, 1, 'z'), 0);
}

// The browser on the screen, answering ChooseFile.
struct BrowserRig : PromptRig {
  BrowserDir dir;
  BrowserRig() {
    dir.File("beta.wks", 300, 3);
    dir.File("alpha.wks", 10, 5);
    dir.File("gamma.prn", 2000, 1);
    dir.Dir("sub");
    dialogue.EnableFileBrowser(screen, keys, display, entry.edit_line());
    DosFiles& dos = machine.files();
    dos.ChangeDirectory(*dos.DosPathOfHost(dir.path(), true));
    // Read after the directory change and upper-cased, so that later comparisons don't depend on
    // letter case. It ends in a backslash, which is why tests can append "SUB\\" directly.
    home = DosUpper(dos.CurrentDirectory());
  }
  // The keys are queued before the call because ChooseFile reads them while it runs. `offered` is
  // a copy that ChooseFile updates in place, so the return value is the final name; `end` receives
  // the key that closed the prompt if the caller wants it.
  std::string Choose(std::string_view keys_script, std::string offered = {},
                     uint8_t* end = nullptr) {
    PushKeys(keys_script);
    const uint8_t k = dialogue.ChooseFile("RETRIEVE:Name of File ? ", offered, "*.W??");
    if (end) *end = k;
    return offered;
  }
  std::string home;
};

TEST(FileBrowser, TypedAndChosenNames) {
  struct Case {
    const char* keys;
    const char* offered;
    const char* answer;
  };
  // The list is "..", ALPHA.WKS, BETA.WKS, SUB. The first Down enters it on "..", so a second one
  // reaches ALPHA.WKS. In the last case F3 sorts by size and F5 reverses the order, which puts the
  // 300-byte BETA.WKS on top.
  for (Case c : {Case{"budget{Enter}", "", "budget"},          // typing replaces
                 Case{"{Enter}", "C:\\X\\OLD.WKS", "C:\\X\\OLD.WKS"},  // the offer kept
                 Case{"{Down 2}{Enter}", "", "ALPHA.WKS"},
                 Case{"{Down}b{Enter}", "", "BETA.WKS"},           // quick search
                 Case{"{F3}{F5}{Down}{Enter}", "", "BETA.WKS"}}) {  // largest .W?? first
    // A new rig for each case keeps a changed sort order or directory from leaking into the next.
    BrowserRig rig;
    EXPECT_EQ(rig.Choose(c.keys, c.offered), c.answer) << c.keys;
    EXPECT_TRUE(rig.dialogue.CommandDone());
  }
}

TEST(FileBrowser, MasksDirectoriesDrivesAndEscape) {
  BrowserRig rig;
  // A typed mask lists only its files; the list's first file is then .PRN.
  EXPECT_EQ(rig.Choose("*.prn{Enter}{Down 2}{Enter}"), "GAMMA.PRN");
  // Into SUB and back up with "..": the directory is the shared one.
  BrowserRig sub;
  uint8_t end = 0;
  // SUB sorts last by name, so End lands on it and Enter changes into it. The later Esc ends the
  // prompt but doesn't undo the directory change.
  sub.Choose("{Down}{End}{Enter}{Esc}", "x", &end);
  EXPECT_EQ(end, key::kEsc);
  EXPECT_EQ(DosUpper(sub.machine.files().CurrentDirectory()), sub.home + "SUB\\");
  // SUB is empty, so the first Down can land on nothing but "..", and Enter then moves back up.
  sub.Choose("{Down}{Enter}{Esc}", "", &end);
  EXPECT_EQ(DosUpper(sub.machine.files().CurrentDirectory()), sub.home);
  // Leaving with Esc doesn't mark the command as done, unlike the answers given with Enter in the
  // test above.
  EXPECT_FALSE(sub.dialogue.CommandDone());
  // A drive typed on the name line goes to its root.
  BrowserRig drive;
  drive.Choose("c:{Enter}{Esc}", "", &end);
  EXPECT_EQ(drive.machine.files().CurrentDirectory(), "C:\\");
  // ESC gives the offered name back.
  BrowserRig esc;
  EXPECT_EQ(esc.Choose("{Down}{Esc}", "KEEP.WKS", &end), "KEEP.WKS");
  EXPECT_EQ(end, key::kEsc);
}

TEST(FileBrowser, DrawsTheBoxAndGivesTheScreenBack) {
  BrowserRig rig;
  const std::string fn_before = rig.TrimmedRow(rig.display.settings().fn_line_row);
  // Must be set before Choose: the box is visible only while the prompt waits, and by the time
  // Choose returns the screen has been given back.
  rig.SnapAtFirstKey();
  rig.Choose("{Esc}");
  ASSERT_FALSE(rig.snap.empty());
  std::string all;
  for (const std::string& row : rig.snap) all += row + "\n";
  EXPECT_NE(all.find("==== FILES:     of   4 - NAME"), std::string::npos) << all;
  EXPECT_NE(all.find(" Path : " + rig.home), std::string::npos);
  EXPECT_NE(all.find(" ALPHA   .WKS      10 12:00 01-05-2024 "), std::string::npos);
  EXPECT_NE(all.find(" F1:NAME  F2:EXT  F3:SIZE  F4:DATE  F5:(A/D)_ORDER"), std::string::npos);
  EXPECT_EQ(rig.TrimmedRow(rig.display.settings().fn_line_row), fn_before);
}

}  // namespace
}  // namespace planix
