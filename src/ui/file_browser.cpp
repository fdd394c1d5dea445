/*
 * Lets the user pick a file from a framed list that also changes directory, file mask and sort
 * order. Browse runs the loop: it draws the box, reads a key, and changes the selection, the
 * listing or the answer. One number, selected_, says where the user is: -1 is the path line, 0 the
 * name line, and 1 upwards an entry of listing_. ScanForBrowser builds the sorted listing from
 * dir_, mask_ and order_, so a change to one of these takes effect through Rescan. box_ must be
 * placed before that, because scrolling depends on its row count. EnterDirectory changes the
 * current directory of the machine's file system, not just the browser's copy.
 */
#include "ui/file_browser.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/dos_path.h"
#include "platform/dos_wildcard.h"
#include "platform/machine.h"
#include "ui/cell_entry.h"
#include "ui/colour_table.h"
#include "ui/edit_line.h"
#include "ui/key_input.h"
#include "ui/text_screen.h"
#include "ui/worksheet_display.h"

namespace planix {

namespace {

constexpr int kBrowserWidth = 39;  // the box's inside
// Eight characters, a dot, three characters and a blank.
constexpr int kNameField = 13;
constexpr std::string_view kPathLabel = " Path : ";
constexpr std::string_view kNameLabel = " Name : ";
// The number is plain text; the limit that is applied is kBrowserMaxEntries, and the two must
// agree.
constexpr std::string_view kMoreEntries = " Only the first 250 are listed ";
// The function-key line while the browser is up; NULs show blank.
using std::string_view_literals::operator""sv;
// The sv suffix keeps the whole literal; a view made from a plain string would end at the first
// NUL.
constexpr std::string_view kSortKeyHelp =
    " F1:NAME\0 F2:EXT\0 F3:SIZE\0 F4:DATE\0 F5:(A/D)_ORDER "sv;

bool BrowseIsDirectory(const DosDirEntry& e) { return (e.attributes & dos_attr::kDirectory) != 0; }

char BrowseUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Base name and extension split at the last dot ("." and ".." have none).
std::pair<std::string_view, std::string_view> BrowseSplitName(std::string_view name) {
  // Without this test ".." would split at its last dot into "." and an empty extension. Otherwise
  // "A.B.TXT" gives "A.B" and "TXT". Both views point into the caller's characters.
  if (name == "." || name == "..") return {name, {}};
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {name, {}};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

// Negative, zero or positive as `a` sorts before, with or after `b` by key
// (ascending); names and extensions by byte order.
int BrowseCompare(const DosDirEntry& a, const DosDirEntry& b, BrowseKey key) {
  auto bytes = [](std::string_view x, std::string_view y) {
    const int c = x.compare(y);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  };
  switch (key) {
    case BrowseKey::kExtension:
      return bytes(BrowseSplitName(a.name).second, BrowseSplitName(b.name).second);
    case BrowseKey::kSize:
      return a.size < b.size ? -1 : (a.size > b.size ? 1 : 0);
    case BrowseKey::kDate: {
      // With the date in the high 16 bits and the time in the low 16, one comparison orders by
      // date first and by time within a day.
      const uint32_t x = (uint32_t{a.date} << 16) | a.time;
      const uint32_t y = (uint32_t{b.date} << 16) | b.time;
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    case BrowseKey::kName:
    default:
      return bytes(a.name, b.name);
  }
}

// Inserted after the entries of an equal key, so that ties keep the order
// found (by name).
void BrowseInsert(std::vector<DosDirEntry>& table, DosDirEntry entry, BrowseOrder order) {
  // The table must already be sorted by the same order. Descending turns the test round but keeps
  // it strict, as upper_bound requires, so equal entries stay in the order found in both
  // directions.
  auto pos = std::upper_bound(table.begin(), table.end(), entry,
                              [order](const DosDirEntry& x, const DosDirEntry& y) {
                                const int c = BrowseCompare(x, y, order.key);
                                return order.descending ? c > 0 : c < 0;
                              });
  table.insert(pos, std::move(entry));
}

// The clamp keeps the text at two characters even for odd packed values, such as a minute field of
// 63 or a negative number.
std::string TwoDigits(int n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", std::clamp(n, 0, 99));
  return buf;
}

}  // namespace

// Each name is four characters long, so the header keeps its length when the key changes.
std::string_view BrowseKeyName(BrowseKey key) {
  switch (key) {
    case BrowseKey::kExtension:
      return "EXT ";
    case BrowseKey::kSize:
      return "SIZE";
    case BrowseKey::kDate:
      return "DATE";
    case BrowseKey::kName:
    default:
      return "NAME";
  }
}

// Lists twice: "*.*" for the directories, so that the mask does not hide them, then the mask for
// the files. Both go into one table sorted by the same key, so directories are not grouped apart.
BrowseListing ScanForBrowser(const DosFiles& files, std::string_view dir, std::string_view mask,
                             BrowseOrder order) {
  BrowseListing out;
  std::string base(dir);
  if (!base.empty() && base.back() != '\\') base += '\\';
  int found = 0;
  auto take = [&](DosDirEntry e) {
    // The limit covers directories and files together and applies before sorting. The table
    // therefore holds the first entries found, not the first by the sort key.
    if (found >= kBrowserMaxEntries) {
      out.more = true;
      return;
    }
    ++found;
    BrowseInsert(out.entries, std::move(e), order);
  };
  std::vector<DosDirEntry> dirs;
  const DosError listed = files.ListDirectory(base + "*.*", dos_attr::kDirectory, dirs);
  // kNoMoreFiles just means that nothing was found, so an empty directory still counts as
  // readable.
  if (listed != DosError::kNone && listed != DosError::kNoMoreFiles) out.readable = false;
  for (DosDirEntry& e : dirs) {
    // A directory with any attribute besides read-only and archive is left out. "." is dropped
    // too, but ".." stays as the way up.
    const uint8_t other = e.attributes & ~(dos_attr::kDirectory | dos_attr::kReadOnly |
                                           dos_attr::kArchive);
    if (!BrowseIsDirectory(e) || other != 0 || e.name == ".") continue;
    take(std::move(e));
  }
  std::vector<DosDirEntry> matches;
  files.ListDirectory(base + std::string(mask.empty() ? "*.*" : mask), 0, matches);
  for (DosDirEntry& e : matches) {
    // Directories were taken from the first listing; one that turned up here would be shown twice.
    if (BrowseIsDirectory(e)) continue;
    take(std::move(e));
  }
  return out;
}

// The parts add up to the box's inside: 1 + 13 + 7 + 1 + 5 + 1 + 10 + 1 = 39 with a four-digit
// year, and 37 with a two-digit one. A longer part would run into the frame.
std::string BrowseEntryLine(const DosDirEntry& e) {
  std::string name;
  std::string size;
  if (BrowseIsDirectory(e)) {
    // Eleven characters and the backslash leave one blank in the 13-column name field.
    name = e.name.substr(0, kNameField - 2) + "\\";
    size = "  <DIR>";
  } else {
    auto [base, ext] = BrowseSplitName(e.name);
    name = Pad(base, 8) + "." + std::string(ext.substr(0, 3));
    // The size column holds seven characters: 9999999 still fits, while 10000000 has eight digits
    // and becomes " >=10MB". The largest 32-bit value is shown as more than 4 GiB.
    size = e.size == 0xFFFFFFFFu ? " >4 GiB" : Pad(std::to_string(e.size), -7);
    if (size.size() > 7) size = " >=10MB";
  }
  // A DOS date packs the years since 1980 above bit 8, the month in bits 5 to 8 and the day in
  // bits 0 to 4. 7918 gives 15, 7 and 14, shown as 07-14-95.
  const int year = 1980 + (e.date >> 9);
  const int month = (e.date >> 5) & 15;
  const int day = e.date & 31;
  std::string date = TwoDigits(month) + "-" + TwoDigits(day) + "-";
  date += year < 2000 ? TwoDigits(year - 1900) : std::to_string(year);
  // Hours are in the top five bits and minutes in the next six; the seconds below them are not
  // shown.
  const std::string time = TwoDigits(e.time >> 11) + ":" + TwoDigits((e.time >> 5) & 63);
  return " " + Pad(name, kNameField) + size + " " + time + " " + date + " ";
}

// The text before padding is 29 characters for counts of up to three digits; padded to 35 and
// closed with four signs it makes 39, the box's inside. On the path and name lines the selected
// number is left blank.
std::string BrowseHeader(int selected, int count, BrowseKey key) {
  std::string text = "==== FILES: ";
  text += selected > 0 ? Pad(std::to_string(selected), -3) : std::string(3, ' ');
  text += " of " + Pad(std::to_string(count), -3) + " - " + std::string(BrowseKeyName(key));
  return Pad(text, 35) + "====";
}

// The result ends in a backslash: "C:\A\B\" gives "C:\A\", and "C:\A" gives "C:\" as its parent.
std::string ParentDirectory(std::string_view dir) {
  std::string d(dir);
  if (!d.empty() && d.back() == '\\') d.pop_back();
  const size_t cut = d.rfind('\\');
  // "C:" or "C:\": the root stays.
  if (cut == std::string::npos) return d.size() >= 2 && d[1] == ':' ? d.substr(0, 2) + "\\" : d + "\\";
  return d.substr(0, cut + 1);
}

// Returns a 1-based entry number, or 0 if no name starts with the letter. The search begins after
// the selected entry and wraps, trying that entry last: with 5 entries and 3 selected the order is
// 4, 5, 1, 2, 3. Repeating a letter thus steps through its names. From the path or name line it
// starts at entry 1.
int QuickSearch(const std::vector<DosDirEntry>& entries, int selected, char letter) {
  const int n = static_cast<int>(entries.size());
  letter = BrowseUpper(letter);
  const int start = std::max(selected, 0);
  for (int k = 1; k <= n; ++k) {
    const int index = (start + k - 1) % n;  // 0-based index of entry start + k
    const std::string& name = entries[static_cast<size_t>(index)].name;
    if (!name.empty() && BrowseUpper(name.front()) == letter) return index + 1;
  }
  return 0;
}

// --- The browser on the screen ----------------------------------------------------

FileBrowser::FileBrowser(TextScreen& screen, KeyInput& keys, WorksheetDisplay& display,
                         EditLine& edit_line)
    : screen_(screen),
      keys_(keys),
      display_(display),
      edit_line_(edit_line),
      files_(screen.machine().files()) {}

// With 80 columns left is (80 - 41) / 2 = 19. With the top at row 4 and the function-key line at
// row 24, the last screen row, bottom is 23 and 23 - 4 - 3 = 16 entry rows remain. The minimums
// leave at least one entry row on a small screen.
FileBrowser::Geometry FileBrowser::Place() const {
  const DisplaySettings& s = display_.settings();
  Geometry g;
  const int cols = std::min(s.screen_cols, screen_.columns());
  g.left = std::max(0, std::min(cols - kBrowserWidth - 2, (cols - kBrowserWidth - 2) / 2));
  g.top = std::max(0, s.panel_row + s.panel_lines + 1);
  const int bottom = std::max(g.top + 4, std::min(s.fn_line_row, screen_.max_row() + 1) - 1);
  g.rows = std::max(1, bottom - g.top - 3);  // frame, path and name lines, frame
  return g;
}

void FileBrowser::Rescan() {
  listing_ = ScanForBrowser(files_, dir_, mask_, order_);
  const int n = static_cast<int>(listing_.entries.size());
  // The selection is kept by line number, not by name, so after a new sort it may rest on another
  // file. A number past the end falls back to the first entry, or to the name line if there are
  // none.
  if (selected_ > n) selected_ = n > 0 ? 1 : 0;
  remembered_ = std::min(remembered_, n);
  first_shown_ = 1;
  SetSelection(selected_);
}

void FileBrowser::SetSelection(int line) {
  const int n = static_cast<int>(listing_.entries.size());
  selected_ = std::clamp(line, -1, n);
  if (selected_ >= 1) {
    if (selected_ < first_shown_) first_shown_ = selected_;
    if (selected_ >= first_shown_ + box_.rows) first_shown_ = selected_ - box_.rows + 1;
  }
}

void FileBrowser::DrawKeyHelp() {
  const DisplaySettings& s = display_.settings();
  std::string help(kSortKeyHelp);
  std::replace(help.begin(), help.end(), '\0', ' ');
  screen_.WriteAttr(Pad(help, s.screen_cols), 0, s.fn_line_row,
                    screen_.colours().Attr(Colour::kFnLine));
}

// Redraws the whole box each time. The frame comes first because the header and the note about
// further entries are written over its edges.
void FileBrowser::Draw() {
  const ColourTable& colours = screen_.colours();
  const uint8_t bk = colours.Attr(Colour::kMenuBk);
  const uint8_t fr = colours.Attr(Colour::kMenuFr);
  // Directories stand out in the label colour.
  const uint8_t dir_attr = colours.Attr(Colour::kLabel);
  const int right = box_.left + kBrowserWidth + 1;
  const int bottom = box_.top + box_.rows + 3;
  const uint8_t saved = screen_.text_attr();
  screen_.SetTextAttr(bk);
  screen_.DrawBox(box_.left, box_.top, right, bottom);
  screen_.SetTextAttr(saved);
  const int n = static_cast<int>(listing_.entries.size());
  screen_.WriteAttr(BrowseHeader(selected_, n, order_.key), box_.left + 1, box_.top, bk);
  const int inner = box_.left + 1;
  screen_.WriteAttr(Pad(std::string(kPathLabel) + dir_, kBrowserWidth), inner, box_.top + 1,
                    selected_ == -1 ? fr : bk);
  screen_.WriteAttr(Pad(std::string(kNameLabel) + name_, kBrowserWidth), inner, box_.top + 2,
                    selected_ == 0 ? fr : bk);
  for (int r = 0; r < box_.rows; ++r) {
    const int index = first_shown_ + r;
    std::string line;
    uint8_t attr = bk;
    if (index <= n) {
      const DosDirEntry& e = listing_.entries[static_cast<size_t>(index - 1)];
      line = BrowseEntryLine(e);
      if (BrowseIsDirectory(e)) attr = dir_attr;
      // Tested after the directory colour so that a selected directory shows the highlight.
      if (index == selected_) attr = fr;
    }
    screen_.WriteAttr(Pad(line, kBrowserWidth), inner, box_.top + 3 + r, attr);
  }
  if (listing_.more) screen_.WriteAttr(kMoreEntries, inner + 2, bottom, bk);
}

// Turns a screen position into the numbering of selected_, with -2 for the frame, the outside and
// empty rows. -1 cannot serve as the failure value, since it is the path line.
int FileBrowser::LineAt(int col, int row) const {
  if (col <= box_.left || col > box_.left + kBrowserWidth) return -2;
  if (row == box_.top + 1) return -1;
  if (row == box_.top + 2) return 0;
  const int r = row - box_.top - 3;
  if (r < 0 || r >= box_.rows) return -2;
  const int index = first_shown_ + r;
  return index <= static_cast<int>(listing_.entries.size()) ? index : -2;
}

KeyCode FileBrowser::NextKey() { return keys_.ReadKeyCode(); }

// False if the path cannot be resolved, is too long or cannot be entered. The length test comes
// before full[0] is used as the drive letter. On success dir_ is read back from the file system
// rather than copied from the argument, and the change outlasts the browser, even after Esc.
bool FileBrowser::EnterDirectory(const std::string& dir) {
  std::string full;
  if (files_.FullPath(dir, full) != DosError::kNone || full.size() < 3 ||
      full.size() > kBrowserMaxDirectory || files_.ChangeDirectory(full) != DosError::kNone ||
      files_.SetCurrentDrive(full[0]) != DosError::kNone) {
    return false;
  }
  dir_ = DosUpper(files_.CurrentDirectory());
  return true;
}

// Edits a copy, so Esc, a blank line or a directory that cannot be entered leaves dir_ and the
// listing as they were.
void FileBrowser::EditDirectory() {
  std::string text = dir_;
  edit_line_.set_edit_mode(true);
  edit_line_.set_cursor(static_cast<int>(text.size()));
  ScopedMaxEntryLength length(edit_line_, static_cast<int>(kBrowserMaxDirectory));
  const int column = box_.left + 1 + static_cast<int>(kPathLabel.size());
  const KeyCode end = edit_line_.Run(text, column, box_.top + 1, key::kEnd);
  edit_line_.set_edit_mode(false);
  if (end == key::kEsc) return;
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return;
  text = DosUpper(text.substr(first, text.find_last_not_of(' ') - first + 1));
  if (!EnterDirectory(text)) {
    keys_.ErrorBeep();
    return;
  }
  Rescan();
}

// Returns true when browsing is over, with result set; false means the loop goes on. The first key
// decides whether the old name is kept for editing or cleared.
bool FileBrowser::EditName(KeyCode first, KeyCode& result) {
  std::string text = name_;
  if (!KeepsOfferedAnswer(first, keys_.LeftButton())) text.clear();
  edit_line_.set_edit_mode(true);
  edit_line_.set_cursor(first == key::kEnd ? static_cast<int>(text.size()) : 0);
  const int column = box_.left + 1 + static_cast<int>(kNameLabel.size());
  const std::string indicator = display_.mode_indicator();
  const KeyCode end = edit_line_.Run(text, column, box_.top + 2, first);
  edit_line_.set_edit_mode(false);
  if (display_.mode_indicator() != indicator) display_.ShowModeIndicator(indicator);
  if (keys_.LeftButton()) keys_.WaitButtonsReleased();
  if (end == key::kEsc) {
    result = key::kEsc;
    return true;
  }
  const size_t lead = text.find_first_not_of(' ');
  text = lead == std::string::npos ? std::string()
                                   : text.substr(lead, text.find_last_not_of(' ') - lead + 1);
  // Stored for every ending but Esc, so a name typed before moving away with an arrow key is still
  // there on return.
  name_ = text;
  if (end == key::kDown || end == key::kPgDn) SetSelection(1);
  if (end == key::kUp || end == key::kPgUp) SetSelection(-1);
  if (end != key::kEnter || text.empty()) return false;
  return Choose(end, result);
}

// The name line's text on Enter: a mask, a drive or directory to go to, or
// the answer.
bool FileBrowser::Choose(KeyCode key, KeyCode& result) {
  // The upper-case copy serves the tests and directory changes; a file name given as the answer
  // keeps the case it was typed in.
  const std::string upper = DosUpper(name_);
  if (HasDosWildcard(upper)) {
    const DosPathSplit split = SplitDosName(upper);
    if (!split.directory.empty() && !EnterDirectory(split.directory)) {
      keys_.ErrorBeep();
      return false;
    }
    // Set after the directory has been entered, so a failed change keeps the old mask along with
    // the old listing.
    mask_ = split.name;
    name_.clear();
    Rescan();
    return false;
  }
  const size_t colon = upper.find(':');
  // True for a colon followed by nothing or by backslashes alone: "A:" qualifies and goes to the
  // root of that drive, "A:FILE" does not.
  const bool drive_only = colon != std::string::npos &&
                          upper.find_first_not_of('\\', colon + 1) == std::string::npos;
  if (drive_only) {
    if (EnterDirectory(upper.substr(0, colon + 1) + "\\")) {
      name_.clear();
      Rescan();
    } else {
      keys_.ErrorBeep();
    }
    return false;
  }
  // A name of an existing directory is gone into, not taken as a file.
  DosDirEntry info;
  std::string full;
  if (files_.FullPath(upper, full) == DosError::kNone &&
      files_.GetFileInfo(full, info) == DosError::kNone && BrowseIsDirectory(info) &&
      EnterDirectory(full)) {
    name_.clear();
    Rescan();
    return false;
  }
  result = key;
  return true;
}

// Returns Enter with the choice in name, or Esc with name untouched. An entry picked from the list
// comes back without its directory, which by then is the current one.
KeyCode FileBrowser::Browse(std::string_view prompt, std::string& name, std::string_view mask) {
  const DisplaySettings& s = display_.settings();
  box_ = Place();
  dir_ = DosUpper(files_.CurrentDirectory());
  if (dir_.size() > kBrowserMaxDirectory) dir_.resize(kBrowserMaxDirectory);
  const size_t slash = mask.find_last_of("\\:");
  // A drive or directory in the mask is dropped, since the listing is of the current directory:
  // "C:\DATA\*.TXT" leaves "*.TXT".
  mask_ = std::string(slash == std::string_view::npos ? mask : mask.substr(slash + 1));
  name_ = name;
  // Starting on the name line lets Enter accept the offered name at once.
  selected_ = 0;
  first_shown_ = 1;
  remembered_ = 0;

  if (!prompt.empty()) display_.ShowPanelText(prompt);
  screen_.SaveRect(box_.left, box_.top, kBrowserWidth + 2, box_.rows + 4);
  DrawKeyHelp();
  Rescan();
  KeyCode result = key::kEsc;
  bool done = false;
  KeyCode pending = key::kNone;  // a key a mouse click stands for
  while (!done) {
    Draw();
    // exchange empties pending as it is read, so a click acts as Enter just once.
    const KeyCode k = pending != key::kNone ? std::exchange(pending, key::kNone) : NextKey();
    const int n = static_cast<int>(listing_.entries.size());
    switch (k) {
      case key::kDown:
        SetSelection(selected_ + 1);
        break;
      case key::kUp:
        SetSelection(selected_ - 1);
        break;
      case key::kPgDn:
        SetSelection(std::max(selected_, 0) + box_.rows);
        break;
      case key::kPgUp:
        // From entry 1 or above this goes to the path line; from entry 10 with 16 rows it stops at
        // entry 1 first.
        SetSelection(selected_ <= 1 ? -1 : std::max(1, selected_ - box_.rows));
        break;
      case key::kHome:
        if (selected_ == 0) {
          done = EditName(k, result);
        } else {
          SetSelection(n > 0 ? 1 : selected_);
        }
        break;
      case key::kEnd:
        if (selected_ == 0) {
          done = EditName(k, result);
        } else {
          SetSelection(n);
        }
        break;
      case key::kTab:
        // Tab goes round from an entry to the path line, then the name line, then back to the
        // entry it left, or to the first one if none is remembered.
        if (selected_ >= 1) {
          remembered_ = selected_;
          SetSelection(-1);
        } else if (selected_ == 0 && remembered_ > 0) {
          SetSelection(remembered_);
        } else {
          SetSelection(selected_ + 1);
        }
        break;
      case key::kHelp:
      case key::kEdit:
      case key::kMacro:
      case key::kAbs:
        order_.key = k == key::kHelp   ? BrowseKey::kName
                     : k == key::kEdit ? BrowseKey::kExtension
                     : k == key::kMacro ? BrowseKey::kSize
                                        : BrowseKey::kDate;
        Rescan();
        break;
      case key::kGoto:
        // A held left button arrives as the same code as F5, so the button state tells them apart.
        // The position is read before waiting for the release, as the mouse may move meanwhile.
        // Clicks on the top and bottom frame move one line up or down.
        if (keys_.LeftButton()) {
          const int col = keys_.MouseCol(), row = keys_.MouseRow();
          keys_.WaitButtonsReleased();
          if (row == box_.top && col >= box_.left && col <= box_.left + kBrowserWidth + 1) {
            SetSelection(selected_ - 1);
          } else if (row == box_.top + box_.rows + 3 && col >= box_.left &&
                     col <= box_.left + kBrowserWidth + 1) {
            SetSelection(selected_ + 1);
          } else if (const int line = LineAt(col, row); line >= -1) {
            // A second click on the selected line chooses it.
            if (line != selected_) {
              SetSelection(line);
            } else {
              pending = key::kEnter;
            }
          }
          break;
        }
        order_.descending = !order_.descending;  // F5
        Rescan();
        break;
      case key::kEsc:
        result = key::kEsc;
        done = true;
        break;
      case key::kEnter:
      case key::kRight:
        if (selected_ == -1) {
          if (k == key::kEnter) EditDirectory();
        } else if (selected_ == 0) {
          // The name offered is taken at once; an empty one is edited.
          if (k == key::kEnter && !name_.empty()) {
            done = Choose(k, result);
          } else {
            done = EditName(key::kEnd, result);
          }
        } else if (k == key::kEnter) {
          const DosDirEntry& e = listing_.entries[static_cast<size_t>(selected_ - 1)];
          if (BrowseIsDirectory(e)) {
            // The entry's name is joined straight on, so dir_ must end in a backslash here.
            const std::string target = e.name == ".." ? ParentDirectory(dir_) : dir_ + e.name + "\\";
            if (EnterDirectory(target)) {
              selected_ = 1;
              Rescan();
            } else {
              keys_.ErrorBeep();
            }
          } else {
            name_ = e.name;
            result = key::kEnter;
            done = true;
          }
        }
        break;
      case key::kNone:
        break;
      default:
        // Typing edits the name line, but on an entry it searches by first letter. On the path
        // line it beeps, as that line opens with Enter.
        if (selected_ == 0 && (k >= ' ' || k == key::kBackspace || k == key::kDel)) {
          done = EditName(k, result);
        } else if (selected_ >= 1 && k > ' ') {
          const int hit = QuickSearch(listing_.entries, selected_, static_cast<char>(k));
          if (hit == 0) {
            keys_.ErrorBeep();
          } else {
            SetSelection(hit);
          }
        } else {
          keys_.ErrorBeep();
        }
        break;
    }
  }
  // Runs for Esc as well. The key help lies outside the saved rectangle, so the function-key line
  // has to be drawn again separately.
  screen_.RestoreRect();
  display_.DrawFunctionKeyLine();
  (void)s;
  if (result == key::kEsc) return key::kEsc;
  name = name_;
  return result;
}

}  // namespace planix
