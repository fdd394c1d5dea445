// BrowseForFile: the one file browser every command that asks for a file
// name goes through (Dialogue::ChooseFile).
//
//   ==== FILES:   3 of  12 - NAME ===========  top frame row
//    Path : C:\DATA\                            line -1
//    Name : BUDGET.WKS                          line 0
//    ..\            <DIR> 12:00 01-01-00        entries 1..n
//    BUDGET  .WKS    1234 09:30 12-21-2026
//
// The listing is the current directory's (the machine's current drive and
// directory, shared by every file command): its directories, then the files
// matching the mask, each inserted in the order of the sort key as it is
// found, at most 250 entries. "." is never listed, ".." is. The sort key
// and its direction persist between uses.
//
// The browser opens on the name line, so typing a name works as a text
// prompt did: a printable key starts editing the name with that key,
// Enter accepts the name offered. On the entries, a printable key is a quick
// search. A typed name holding "*" or "?" becomes the mask; one ending in
// ":" or ":\" (a drive) or naming an existing directory makes that the
// current directory; any other name is the answer, as typed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_files.h"
#include "ui/key_codes.h"

namespace planix {

class EditLine;
class KeyInput;
class TextScreen;
class WorksheetDisplay;

inline constexpr int kBrowserMaxEntries = 250;
inline constexpr size_t kBrowserMaxDirectory = 90;

enum class BrowseKey : uint8_t { kName = 1, kExtension = 2, kSize = 3, kDate = 4 };

struct BrowseOrder {
  BrowseKey key = BrowseKey::kName;
  bool descending = false;
};

struct BrowseListing {
  std::vector<DosDirEntry> entries;
  bool more = false;  // further matches were left out
  bool readable = true;
};

// The sort key's name in the top frame: "NAME", "EXT ", "SIZE", "DATE".
std::string_view BrowseKeyName(BrowseKey key);

// Directories of `dir` ("C:\DATA\") and its files matching `mask`, in
// `order`, at most kBrowserMaxEntries.
BrowseListing ScanForBrowser(const DosFiles& files, std::string_view dir, std::string_view mask,
                             BrowseOrder order);

// One entry's line: " ", the name field (13), size (7) or "  <DIR>", " ",
// hh:mm, " ", mm-dd-yy (mm-dd-yyyy outside the 1900s), " ".
std::string BrowseEntryLine(const DosDirEntry& entry);

// The top frame text: "==== FILES: " + selected (3 wide, blank for 0 or
// less) + " of " + count (3 wide) + " - " + key name, padded to 35, "====".
std::string BrowseHeader(int selected, int count, BrowseKey key);

// ".." from a directory: cut back to the previous "\", never above the
// drive's root ("C:\DATA\" -> "C:\").
std::string ParentDirectory(std::string_view dir);

// The quick search: from the entry after `selected` (1-based, 0 or -1 for
// the path and name lines), wrapping, the first entry whose name starts
// with `letter` (upper-cased); 0 when none does.
int QuickSearch(const std::vector<DosDirEntry>& entries, int selected, char letter);

class FileBrowser {
 public:
  FileBrowser(TextScreen& screen, KeyInput& keys, WorksheetDisplay& display, EditLine& edit_line);
  FileBrowser(const FileBrowser&) = delete;
  FileBrowser& operator=(const FileBrowser&) = delete;

  // Shows `prompt` on the prompt line and the browser over `mask`; `name`
  // comes in as the offered name and goes out as the chosen one (no
  // directory when chosen from the list). Returns 13, or 27 after ESC with
  // `name` as it was.
  KeyCode Browse(std::string_view prompt, std::string& name, std::string_view mask);

  BrowseOrder& order() { return order_; }

 private:
  struct Geometry {
    int left = 0;
    int top = 0;
    int rows = 1;  // entry rows shown
  };

  Geometry Place() const;
  void Rescan();
  void Draw();
  void DrawKeyHelp();
  void SetSelection(int line);
  // True when the browse is over (answer chosen or ESC); `result` gets the key.
  bool EditName(KeyCode first, KeyCode& result);
  void EditDirectory();
  bool EnterDirectory(const std::string& dir);
  bool Choose(KeyCode key, KeyCode& result);
  KeyCode NextKey();
  int LineAt(int col, int row) const;

  TextScreen& screen_;
  KeyInput& keys_;
  WorksheetDisplay& display_;
  EditLine& edit_line_;
  DosFiles& files_;
  BrowseOrder order_;

  // One browse's state.
  Geometry box_;
  std::string dir_;
  std::string mask_;
  std::string name_;
  BrowseListing listing_;
  int selected_ = 0;     // -1 path, 0 name, 1..n entries
  int first_shown_ = 1;  // the entry on the first entry row
  int remembered_ = 0;   // the entry Tab jumped away from
};

}  // namespace planix
