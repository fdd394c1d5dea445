/*
 * Moves the worksheet windows between file records and either an attached bridge or a kept copy.
 * Writing takes a normalised snapshot through Current and derives the records from it. Loading is
 * staged: BeginLoad resets the gathered fields, Read collects records, and EndLoad chooses the
 * extension windows or builds one window from the standard records, then updates the kept copy and
 * the bridge. Split and sync records may therefore come before or after the panes, but a second
 * pane must follow the first, which overwrites both.
 */
#include "files/window_settings_group.h"

#include <algorithm>
#include <cstring>

#include "store/cell_ref.h"

namespace planix {

namespace {

// Pane state word offsets.
constexpr int kPointerColumn = 0;
constexpr int kPointerRow = 2;
constexpr int kLastVisibleColumn = 8;
constexpr int kVisibleRows = 10;
constexpr int kFirstVisibleColumn = 12;
constexpr int kTitleColumns = 16;
constexpr int kTitleRows = 18;
constexpr int kFirstTitleColumn = 20;
constexpr int kGridOrigin = 24;
constexpr int kFirstGridRow = 26;
constexpr int kGridWidth = 28;
// Window record bytes.
constexpr int kSecondPane = kPaneStateBytes;
constexpr int kSynchronised = 62;
constexpr int kSplitVertical = 63;
constexpr int kSplitFlag = 65;

constexpr uint8_t kSplitNone = 0;
constexpr uint8_t kSplitColumns = 1;  // side by side
constexpr uint8_t kSplitRows = 0xFF;  // one above the other

// Words are stored low byte first and sign-extended, so FF FF reads as -1 and the pointer check in
// ReadPane can reject it.
int GetWord(const uint8_t* p, int at) {
  return static_cast<int16_t>(static_cast<uint16_t>(p[at] | (p[at + 1] << 8)));
}
void PutWord(uint8_t* p, int at, int value) {
  p[at] = static_cast<uint8_t>(value);
  p[at + 1] = static_cast<uint8_t>(value >> 8);
}

// Fields not set here stay zero, which puts the pointer on the first cell and leaves the pane
// without titles. The grid width of 72 is the default 80 screen columns less the 8 that ReadPane
// also reserves.
void PutDefaultPane(uint8_t* p) {
  std::memset(p, 0, kPaneStateBytes);
  PutWord(p, 4, 0x71);  // default format: general
  PutWord(p, 6, 9);     // default width
  PutWord(p, kLastVisibleColumn, 7);
  PutWord(p, kVisibleRows, 20);
  PutWord(p, kGridOrigin, 7);
  PutWord(p, kFirstGridRow, 2);
  PutWord(p, kGridWidth, 72);
}

// A pane as the standard part holds it.
void PaneToFile(const uint8_t* pane, int panel_lines, uint8_t* out) {
  // The full copy lets unconverted fields pass through. The conversions read from pane rather than
  // out, so none of them sees an already converted value.
  std::memcpy(out, pane, kPaneStateBytes);
  int title_rows = GetWord(pane, kTitleRows);
  PutWord(out, kLastVisibleColumn,
          GetWord(pane, kLastVisibleColumn) + GetWord(pane, kFirstVisibleColumn) - 1);
  PutWord(out, kVisibleRows, GetWord(pane, kVisibleRows) + title_rows);
  int origin = GetWord(pane, kGridOrigin);
  PutWord(out, kGridOrigin, origin < 8 ? origin - 3 : origin - 5);
  // With 2 panel lines and no title rows, grid row 2 is written as 4, and ReadPane computes 4 + 2
  // + 0 - 4 to get 2 back.
  PutWord(out, kFirstGridRow, GetWord(pane, kFirstGridRow) + 4 - panel_lines - title_rows);
}

}  // namespace

WindowBytes DefaultWindowBytes() {
  WindowBytes w{};
  PutDefaultPane(w.data());
  PutDefaultPane(w.data() + kSecondPane);
  w[66] = 2;   // top
  w[67] = 7;   // left
  w[68] = 22;  // bottom
  w[69] = 79;  // right
  return w;
}

WindowSettingsGroup::WindowSettingsGroup() {
  ResetKept();
}

void WindowSettingsGroup::ResetKept() {
  kept_ = WksWindows{};
  kept_.records.assign(1, DefaultWindowBytes());
}

void WindowSettingsGroup::Register(WksSettingsRegistry& registry) {
  for (uint8_t op : {wks::kSplit, wks::kSync, wks::kWindow1, wks::kWindow2, wks::kCursorWindow}) {
    registry.Claim(WksPart::kStandard, op, *this);
  }
  registry.Claim(WksPart::kExtension, wks::kExtWindows, *this);
  registry.Claim(WksPart::kExtension, wks::kExtWindow, *this);
}

WksWindows WindowSettingsGroup::Current() {
  WksWindows w = bridge_ != nullptr ? bridge_->Windows() : kept_;
  // Whatever the bridge hands over is framed sanely before it is written.
  if (w.records.empty()) w.records.push_back(NewWindow());
  if (w.records.size() > kMaxFileWindows) w.records.resize(kMaxFileWindows);
  // The count comes from the records themselves, so current - 1 is a valid index in Write: a
  // current of 9 with two records becomes 2.
  w.count = static_cast<int>(w.records.size());
  w.current = std::clamp(w.current, 1, w.count);
  return w;
}

WksScreen WindowSettingsGroup::Screen() {
  return bridge_ != nullptr ? bridge_->Screen() : WksScreen{};
}

WindowBytes WindowSettingsGroup::NewWindow() {
  return bridge_ != nullptr ? bridge_->NewWindow() : DefaultWindowBytes();
}

void WindowSettingsGroup::Write(WksPart part, uint8_t opcode, WksRecordWriter& out) {
  WksWindows w = Current();
  // This refers into the local snapshot w, so w must stay alive and unresized while the records
  // are written.
  const WindowBytes& window = w.records[static_cast<size_t>(w.current - 1)];
  bool split = window[kSplitFlag] != 0;
  uint8_t pane[kPaneStateBytes];
  if (part == WksPart::kStandard) {
    switch (opcode) {
      case wks::kSplit:
        out.Begin(opcode);
        out.Byte(!split ? kSplitNone : window[kSplitVertical] != 0 ? kSplitColumns : kSplitRows);
        out.End();
        break;
      case wks::kSync:
        out.Begin(opcode);
        out.Byte(window[kSynchronised] != 0 ? wks::kFlagOn : 0);
        out.End();
        break;
      case wks::kWindow1:
        PaneToFile(window.data(), Screen().panel_lines, pane);
        out.Record(opcode, pane);
        break;
      case wks::kWindow2:
        if (!split) break;
        PaneToFile(window.data() + kSecondPane, Screen().panel_lines, pane);
        out.Record(opcode, pane);
        break;
      default:
        break;
    }
    return;
  }
  switch (opcode) {
    case wks::kExtWindows:
      out.Begin(opcode);
      out.Byte(static_cast<uint8_t>(w.count));
      out.Byte(static_cast<uint8_t>(w.current));
      out.End();
      break;
    case wks::kExtWindow:
      for (const WindowBytes& record : w.records) out.Record(opcode, record);
      break;
    default:
      break;
  }
}

// Converts one file pane to the form held in memory. The caller must have checked that data holds
// at least kPaneStateBytes, since that many bytes are copied at once.
void WindowSettingsGroup::ReadPane(std::span<const uint8_t> data, uint8_t* pane) {
  const WksScreen screen = Screen();
  std::memcpy(pane, data.data(), kPaneStateBytes);
  int column = GetWord(pane, kPointerColumn);
  int row = GetWord(pane, kPointerRow);
  if (column < 0 || column >= kColumnCount || row < 0 || row >= kRowCount) {
    // The replacement is already in memory form, so the function returns before the conversions
    // below would shift its fields a second time.
    WindowBytes fresh = NewWindow();
    std::memcpy(pane, fresh.data(), kPaneStateBytes);
    return;
  }
  int title_rows = GetWord(pane, kTitleRows);
  PutWord(pane, kGridWidth, std::min(GetWord(pane, kGridWidth), screen.columns - 8));
  int origin = GetWord(pane, kGridOrigin);
  PutWord(pane, kGridOrigin, origin + (origin < 5 ? 3 : 5));
  int first_grid_row = GetWord(pane, kFirstGridRow) + screen.panel_lines + title_rows - 4;
  PutWord(pane, kFirstGridRow, first_grid_row);
  // On 25 rows with the grid starting at row 2, at most 25 - 2 - 3 = 20 rows stay visible: 21 is
  // cut to 20, 19 is kept.
  if (GetWord(pane, kVisibleRows) + first_grid_row >= screen.rows - 3) {
    PutWord(pane, kVisibleRows, screen.rows - first_grid_row - 3);
  }
  if (GetWord(pane, kTitleColumns) == 0) PutWord(pane, kFirstTitleColumn, 0);
}

void WindowSettingsGroup::BeginLoad() {
  // Starting from a new window means that a file without pane records still ends up with a usable
  // layout.
  standard_window_ = NewWindow();
  standard_seen_ = false;
  split_byte_ = 0;
  sync_byte_ = 0;
  cursor_in_second_ = false;
  ext_count_ = 0;
  ext_current_ = 0;
  ext_records_.clear();
}

void WindowSettingsGroup::Read(WksPart part, uint8_t opcode, std::span<const uint8_t> data,
                               const WksReadInfo&) {
  if (data.empty()) return;
  if (part == WksPart::kStandard) {
    switch (opcode) {
      case wks::kSplit:
        split_byte_ = data[0];
        break;
      case wks::kSync:
        sync_byte_ = data[0];
        break;
      case wks::kWindow1:
        if (data.size() < kPaneStateBytes) return;
        ReadPane(data, standard_window_.data());
        // The second pane gets the same state, so a split window has valid content there even if
        // no second pane record follows.
        std::memcpy(standard_window_.data() + kSecondPane, standard_window_.data(),
                    kPaneStateBytes);
        standard_seen_ = true;
        break;
      case wks::kWindow2:
        if (data.size() < kPaneStateBytes) return;
        ReadPane(data, standard_window_.data() + kSecondPane);
        break;
      case wks::kCursorWindow:
        cursor_in_second_ = data[0] == 2;
        break;
      default:
        break;
    }
    return;
  }
  switch (opcode) {
    case wks::kExtWindows: {
      if (data.size() < 2) return;
      // Masking comes before clamping: 0x17 becomes 7 and then 6, while 0 and 0x10 both become 1.
      // A count above zero therefore also shows that this record was read.
      auto clamp = [](int v) { return std::clamp(v & 0x0F, 1, kMaxFileWindows); };
      ext_count_ = clamp(data[0]);
      ext_current_ = clamp(data[1]);
      // A repeated count record starts the window list over.
      ext_records_.clear();
      break;
    }
    case wks::kExtWindow: {
      if (data.size() != kWindowRecordBytes) return;
      // The count is zero until its record arrives, so window records ahead of it are skipped as
      // well.
      if (static_cast<int>(ext_records_.size()) >= ext_count_) return;
      WindowBytes w;
      std::copy(data.begin(), data.end(), w.begin());
      ext_records_.push_back(w);
      break;
    }
    default:
      break;
  }
}

void WindowSettingsGroup::EndLoad(bool) {
  WksWindows w;
  // A count without a single window record is not enough; the standard part is used then.
  if (ext_count_ > 0 && !ext_records_.empty()) {
    // Windows missing from the file are filled in with new ones: a count of 3 with one record
    // gives that window and two new ones, so current still names an existing record.
    w.records = ext_records_;
    while (static_cast<int>(w.records.size()) < ext_count_) w.records.push_back(NewWindow());
    w.count = ext_count_;
    w.current = std::min(ext_current_, w.count);
  } else {
    WindowBytes window = standard_window_;
    if (split_byte_ != kSplitNone) {
      window[kSplitFlag] = 1;
      // Any nonzero split byte other than 1 means one pane above the other.
      window[kSplitVertical] = split_byte_ == kSplitColumns ? 1 : 0;
    }
    window[kSynchronised] = sync_byte_ == wks::kFlagOn ? 1 : 0;
    w.records.assign(1, window);
  }
  w.cursor_in_second_window = cursor_in_second_;
  // The copy is kept even when a bridge takes the windows, so detaching the bridge later leaves
  // the group with this state.
  kept_ = w;
  if (bridge_ != nullptr) bridge_->Load(w);
}

}  // namespace planix
