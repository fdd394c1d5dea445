/*
 * Runs a full-screen help reader with topic names on the left and the chosen topic's text on the
 * right. Run sets up the screen, opens the file through opener_ and then loops: KeepInWindow
 * brings the positions into range, LoadSelected fetches text, the Draw methods repaint, and
 * HandleKey applies one key. These steps share selected_, top_, text_pos_ and focus_. HandleKey
 * may leave a position past the end, so the clamp must come before loading and drawing. Put and
 * Write take positions counted from 1, while direct Video calls count from 0.
 */
#include "help/help_viewer.h"

#include <algorithm>
#include <string_view>

#include "help/dos_byte_source.h"
#include "platform/keyboard.h"
#include "platform/machine.h"

namespace planix {

namespace {

constexpr int kCols = 80;
constexpr int kRows = 25;
constexpr int kWindowTop = 1;
constexpr int kWindowBottom = 23;
constexpr int kListLeft = 1;
constexpr int kSplit = 20;  // shared side of the two windows
constexpr int kHelpRight = 80;
constexpr int kFirstLine = kWindowTop + 1;
constexpr int kVisible = kWindowBottom - kWindowTop - 1;  // 21 rows inside a frame
constexpr int kTextCol = kSplit + 2;                      // one blank of margin
constexpr int kTextWidth = kHelpRight - kTextCol;         // 58
constexpr int kListBox = 13;                              // "[    ]" in the top frame
constexpr int kHelpBox = 73;
constexpr size_t kTextPage = 8;
// A counted string. (Cutting a longer path would open some other file.)
constexpr size_t kMaxOption = 255;

constexpr uint8_t kSelectedAttr = 0x70;
constexpr uint8_t kHorizontal = 196, kVertical = 179, kShade = 177, kBlock = 219;
constexpr uint8_t kTopLeft = 218, kTopRight = 191, kBottomLeft = 192, kBottomRight = 217;
constexpr uint8_t kTeeDown = 194, kTeeUp = 193, kArrowUp = 24, kArrowDown = 25;

constexpr std::string_view kKeyHelp[] = {" HOME-Top ", " END-Bot ",       " UP-Last ",
                                         " DN-Next ",  " LT/RT- Window ", " ESC-Exit "};
constexpr std::string_view kSearchHint =
    "           . . . Press First Letter of Topic for Quick-Search . . .";
constexpr std::string_view kUnableToRead = "Unable to Read> ";

uint8_t UpperAscii(uint8_t c) {
  return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 32) : c;
}

// Finds `what` where a parameter begins.
size_t FindOption(const std::string& line, std::string_view what) {
  for (size_t pos = line.find(what); pos != std::string::npos; pos = line.find(what, pos + 1)) {
    // The match must open the line or follow a blank, so the same letters inside a path such as
    // "C:/DATA/F=1" are passed over.
    if (pos == 0 || line[pos - 1] == ' ') return pos;
  }
  return std::string::npos;
}

// The scroll-bar row of position `pos` out of `count`: rows 3..21, between
// the arrows.
int MarkRow(size_t pos, size_t count) {
  // count must not be 0, and pos must be below it to stay off the lower arrow. Position 50 of 100
  // gives 50 * 19 / 100 = 9, which is row 12.
  return kFirstLine + 1 + static_cast<int>(pos * (kVisible - 2) / count);
}

}  // namespace

HelpOptions ParseHelpCommandLine(const std::vector<std::string>& args) {
  // Joining the arguments with blanks puts back together a file name that was split at its blanks.
  // "/D=C:\X /F=A.HLP" gives the directory "C:\X\" and the file "A.HLP".
  std::string line;
  for (const std::string& arg : args) {
    line += arg;
    line += ' ';
  }
  HelpOptions options;
  size_t f = FindOption(line, "/F=");
  if (f == std::string::npos) f = FindOption(line, "/f");
  if (f != std::string::npos) {
    options.has_file = true;
    // The name runs to the end of the whole line, so options written after it become part of it.
    // Three characters are skipped for "/f" too: the two letters and whichever one follows.
    std::string name = f + 3 < line.size() ? line.substr(f + 3) : std::string();
    while (!name.empty() && name.back() == ' ') name.pop_back();
    options.file_name = name.substr(0, kMaxOption);
  }
  size_t d = FindOption(line, "/D=");
  if (d != std::string::npos) {
    size_t begin = d + 3;
    size_t end = std::min(line.find(' ', begin), line.size());
    options.directory = line.substr(begin, std::min(end - begin, kMaxOption));
    // A directory that spells its path with "/" gets one more "/".
    const std::string& dir = options.directory;
    if (!dir.empty() && dir.back() != '\\' && dir.back() != '/' && dir.back() != ':') {
      bool slashes = dir.find('/') != std::string::npos && dir.find('\\') == std::string::npos;
      options.directory.push_back(slashes ? '/' : '\\');
    }
  }
  options.quick_video = FindOption(line, "/Q") != std::string::npos;
  return options;
}

// The search starts after the selection and does not wrap, so pressing one letter repeatedly steps
// through its topics and then stays on the last. Without a match the selection is returned
// unchanged.
size_t QuickSearch(const std::vector<HelpIndexEntry>& entries, size_t selected, uint8_t key) {
  const uint8_t wanted = UpperAscii(key);
  for (size_t i = selected + 1; i < entries.size(); ++i) {
    const std::string& name = entries[i].name;
    if (!name.empty() && UpperAscii(static_cast<uint8_t>(name[0])) == wanted) return i;
  }
  return selected;
}

HelpViewer::HelpViewer(Machine& machine, HelpOptions options, HelpFileOpener opener)
    : machine_(machine), options_(std::move(options)), opener_(std::move(opener)) {
  if (!opener_) {
    // The default opener holds a reference to the machine, which must therefore outlive it.
    opener_ = [&machine](const std::string& path) {
      return OpenDosByteSource(machine.files(), path);
    };
  }
}

void HelpViewer::Put(int col, int row, uint8_t ch, uint8_t attr) {
  machine_.video().Put(col - 1, row - 1, ch, attr);
}

void HelpViewer::Write(int col, int row, std::string_view text, uint8_t attr) {
  for (char c : text) Put(col++, row, static_cast<uint8_t>(c), attr);
}

void HelpViewer::DrawTitleBox(int col, size_t number) {
  std::string digits = std::to_string(std::min<size_t>(number, 9999));
  if (digits.size() < 2) digits.insert(digits.begin(), '0');
  // "[ 07 ]", "[123 ]", "[1234]"
  std::string box(6, ' ');
  box.front() = '[';
  box.back() = ']';
  box.replace(digits.size() == 2 ? 2 : 1, digits.size(), digits);
  Write(col, kWindowTop, box, normal_);
}

void HelpViewer::DrawFrames() {
  Video& video = machine_.video();
  video.Fill(0, 0, kCols - 1, kRows - 1, TextCell{' ', normal_});
  for (int col = kListLeft + 1; col < kHelpRight; ++col) {
    Put(col, kWindowTop, kHorizontal, normal_);
    Put(col, kWindowBottom, kHorizontal, normal_);
  }
  Put(kListLeft, kWindowTop, kTopLeft, normal_);
  Put(kListLeft, kWindowBottom, kBottomLeft, normal_);
  Put(kSplit, kWindowTop, kTeeDown, normal_);
  Put(kSplit, kWindowBottom, kTeeUp, normal_);
  Put(kHelpRight, kWindowTop, kTopRight, normal_);
  Put(kHelpRight, kWindowBottom, kBottomRight, normal_);
  for (int row = kWindowTop + 1; row < kWindowBottom; ++row) Put(kSplit, row, kVertical, normal_);
  Write(kListLeft + 3, kWindowTop, " TOPIC", normal_);
  Write(kSplit + 3, kWindowTop, " HELP", normal_);
  DrawTitleBox(kListBox, 0);
  DrawTitleBox(kHelpBox, 0);
  DrawMarks();

  // The bar fills columns 2 to 79: 62 characters of key names, five gaps of 2 blocks, and 3 blocks
  // at either end. Changing a key text shifts everything to its right.
  int col = 2;
  auto blocks = [&](int k) {
    for (int i = 0; i < k; ++i) Put(col++, kRows - 1, kBlock, normal_);
  };
  blocks(3);
  for (size_t i = 0; i < std::size(kKeyHelp); ++i) {
    if (i > 0) blocks(2);
    Write(col, kRows - 1, kKeyHelp[i], kSelectedAttr);
    col += static_cast<int>(kKeyHelp[i].size());
  }
  blocks(3);

  Write(40, 11, kHelpTitle1, normal_);
  Write(40, 13, kHelpTitle2, normal_);
}

// Both scroll bars with their thumbs, and the numbers in the title boxes.
void HelpViewer::DrawMarks() {
  // Each bar is redrawn in full before its thumb, which wipes the thumb's old place.
  for (int side : {kListLeft, kHelpRight}) {
    Put(side, kFirstLine, kArrowUp, normal_);
    for (int row = kFirstLine + 1; row < kFirstLine + kVisible - 1; ++row) {
      Put(side, row, kShade, normal_);
    }
    Put(side, kFirstLine + kVisible - 1, kArrowDown, normal_);
  }
  // The tests for empty contents also keep MarkRow from dividing by zero.
  if (count_ > 0) Put(kListLeft, MarkRow(selected_, count_), kBlock, normal_);
  if (!lines_.empty()) Put(kHelpRight, MarkRow(text_pos_, lines_.size()), kBlock, normal_);
  DrawTitleBox(kListBox, count_ > 0 ? selected_ + 1 : 0);
  DrawTitleBox(kHelpBox, lines_.size());
}

void HelpViewer::DrawList() {
  if (!file_) return;
  const auto& entries = file_->Entries();
  for (int r = 0; r < kVisible; ++r) {
    size_t i = top_ + static_cast<size_t>(r);
    int row = kFirstLine + r;
    uint8_t attr = i < count_ && i == selected_ ? kSelectedAttr : normal_;
    // The whole row is blanked first, so a shorter name leaves nothing of a longer one behind.
    for (int col = kListLeft + 1; col < kSplit; ++col) Put(col, row, ' ', attr);
    if (i < count_) Write(kListLeft + 2, row, entries[i].name, attr);
  }
}

void HelpViewer::DrawText() {
  for (int r = 0; r < kVisible; ++r) {
    size_t i = text_pos_ + static_cast<size_t>(r);
    int row = kFirstLine + r;
    // text_pos_ is both the top line shown and the current line, so the highlight can only be on
    // the first row.
    bool current = focus_ == Focus::kText && r == 0 && i < lines_.size();
    uint8_t attr = current ? kSelectedAttr : normal_;
    for (int col = kSplit + 1; col < kHelpRight; ++col) Put(col, row, ' ', attr);
    if (i < lines_.size()) {
      std::string_view line = lines_[i];
      // A decoded line may hold 80 characters, but only the first 58 fit between the margin and
      // the frame.
      Write(kTextCol, row, line.substr(0, kTextWidth), attr);
    }
  }
}

void HelpViewer::DrawHint() {
  for (int col = 1; col <= kCols; ++col) Put(col, kRows, ' ', normal_);
  if (focus_ == Focus::kList) Write(1, kRows, kSearchHint, normal_);
}

// The last entry only marks where the text before it ends: it shows nothing.
void HelpViewer::LoadSelected() {
  // Returning early for a topic already loaded saves a read and keeps the reader's place in the
  // text.
  if (count_ == 0 || loaded_ == selected_) return;
  lines_ = selected_ + 1 < count_ ? file_->LoadTopic(selected_) : std::vector<std::string>{};
  loaded_ = selected_;
  text_pos_ = 0;
}

// Brings the positions back into range after a key and scrolls the list just far enough. With 25
// entries, a page down from 10 asks for 31; it becomes 24, and top_ becomes 24 - 20 = 4, which
// puts the selection on the bottom row.
void HelpViewer::KeepInWindow() {
  if (count_ == 0) {
    selected_ = top_ = 0;
  } else {
    selected_ = std::min(selected_, count_ - 1);
    if (selected_ < top_) top_ = selected_;
    if (selected_ >= top_ + kVisible) top_ = selected_ - (kVisible - 1);
  }
  text_pos_ = lines_.empty() ? 0 : std::min(text_pos_, lines_.size() - 1);
}

void HelpViewer::HandleKey(uint8_t ascii, uint8_t scan) {
  const bool list = focus_ == Focus::kList;
  auto step_back = [](size_t& value, size_t by) { value = value > by ? value - by : 0; };
  if (ascii == 27) {
    done_ = true;
    return;
  }
  // Left and right do the same thing: with two windows, either one switches to the other.
  if (ascii == 13 || ascii == 2 || ascii == 7 ||
      (ascii == 0 && (scan == scan::kLeft || scan == scan::kRight))) {
    if (list) {
      // The topic is loaded here too, in case keys came faster than loading.
      LoadSelected();
      focus_ = Focus::kText;
      // LoadSelected resets this only when it really loads, so coming back to the same topic needs
      // its own reset to start at the top.
      text_pos_ = 0;
    } else {
      focus_ = Focus::kList;
    }
    return;
  }
  if (ascii != 0) {
    // This moves the list selection even while the text has the focus; the text shown then changes
    // only when the list has the focus again, since Run loads in that state alone.
    if (count_ > 0) selected_ = QuickSearch(file_->Entries(), selected_, ascii);
    return;
  }
  // From here the keys move whichever position belongs to the focused window. Moving down has no
  // upper check; KeepInWindow cuts the value back at the start of the next pass.
  size_t& pos = list ? selected_ : text_pos_;
  const size_t page = list ? kVisible : kTextPage;
  switch (scan) {
    case scan::kUp:
      step_back(pos, 1);
      break;
    case scan::kDown:
      ++pos;
      break;
    case scan::kPgUp:
      step_back(pos, page);
      break;
    case scan::kPgDn:
      pos += page;
      break;
    case scan::kHome:
      if (list) selected_ = 0;
      break;
    case scan::kEnd:
      if (list) selected_ = count_ > 0 ? count_ - 1 : 0;
      break;
    default:
      break;
  }
}

// Needs saved_cursor_, so it may only follow the screen set-up in Run; the exit without a file
// option does not come through here.
void HelpViewer::Finish() {
  machine_.BeforeShutdown();
  Video& video = machine_.video();
  video.Fill(0, 0, video.Cols() - 1, video.Rows() - 1, TextCell{' ', 0x07});
  video.SetCursor(0, 0);
  video.SetCursorShape(saved_cursor_);
  machine_.Present();
}

int HelpViewer::Run() {
  Video& video = machine_.video();
  if (!options_.has_file) {
    // Written as a DOS program writes to its standard output: no screen set-up.
    int row = video.CursorRow();
    Write(1, row + 1, std::string(kHelpTitle1) + " " + kHelpTitle2, 0x07);
    Write(1, row + 2, kChildProcessOnlyText, 0x07);
    // CursorRow counts from 0, so the two lines fill rows row and row + 1, and the cursor goes
    // below them or stays on the last row.
    video.SetCursor(0, std::min(row + 2, video.Rows() - 1));
    outcome_ = Outcome::kChildProcessOnly;
    machine_.BeforeShutdown();
    return ExitStatus(outcome_);
  }

  // Equipment word bits 4-5 both set: a monochrome display.
  const bool mono = ((machine_.hardware().EquipmentWord() >> 4) & 3) == 3;
  normal_ = mono ? 0x07 : 0x03;
  video.ShowText();
  video.SetTextSize(kCols, kRows);
  // The shape must be read before the hidden bit is added, because Finish writes this value back.
  saved_cursor_ = video.CursorShape();
  video.SetCursorShape(static_cast<uint16_t>(saved_cursor_ | Video::kHiddenCursor));
  DrawFrames();

  std::unique_ptr<ByteSource> source = opener_(options_.Path());
  if (!source) {
    // Text memory is one run of cells: a long path goes on in the next row.
    int cell = (18 - 1) * kCols + (30 - 1);
    for (char c : std::string(kUnableToRead) + options_.Path()) {
      if (cell >= kCols * kRows) break;
      // Cell 1389, where the message starts, is column 1389 % 80 + 1 = 30 and row 1389 / 80 + 1 =
      // 18.
      Put(cell % kCols + 1, cell / kCols + 1, static_cast<uint8_t>(c), normal_);
      ++cell;
    }
    // A first byte of 0 announces a second one; reading both keeps half a key from being left for
    // whoever reads next.
    if (machine_.ReadRawKey() == 0) machine_.ReadRawKey();
    outcome_ = Outcome::kUnreadable;
    Finish();
    return ExitStatus(outcome_);
  }
  file_ = std::make_unique<HelpFile>(std::move(source));
  count_ = file_->Entries().size();

  while (!done_) {
    KeepInWindow();
    // While keys are waiting the load is put off, so a held arrow key runs through the list
    // without reading every topic on the way.
    if (focus_ == Focus::kList && !machine_.KeyWaiting()) LoadSelected();
    DrawList();
    // Until loaded_ is set or the text gets the focus, DrawText is skipped and the titles from
    // DrawFrames stay on the screen.
    if (loaded_ || focus_ == Focus::kText) DrawText();
    DrawMarks();
    DrawHint();
    uint8_t ascii = machine_.ReadRawKey();
    // The scan code is fetched only after a 0; for an ordinary character a second read would
    // swallow the next key.
    uint8_t scan = ascii == 0 ? machine_.ReadRawKey() : 0;
    HandleKey(ascii, scan);
  }
  outcome_ = Outcome::kDone;
  Finish();
  return ExitStatus(outcome_);
}

}  // namespace planix
