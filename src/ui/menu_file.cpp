/*
 * Turns the coded menu file into items and menu lines, and a menu line's text into checked
 * entries. Bytes go through Feed, which decodes them and cuts them into lines, then EndLine and
 * TakeLine, which files each line by the section reached so far. LoadMenuFile drives the reader
 * from disk and DecodeMenuFile from memory; both call Finish before Take, or a last line without a
 * line end would be lost. ParseMenuLine works apart from the reader, on text already stored.
 */
#include "ui/menu_file.h"

#include <cstdlib>

#include "platform/dos_files.h"

namespace planix {

namespace {

constexpr std::string_view kMenuFileName = "PLANIX.mnu";
constexpr std::string_view kAlternateFileName = "PLANIX.mn2";
constexpr std::string_view kNotFound = "Menu file not found";

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A whole number of at most four digits with an optional sign; anything else
// (empty, other characters, larger numbers) is not a usable number here.
bool ParseNumber(std::string_view s, int& value) {
  // `value` is written only on success, so a caller's default survives a failure. " -12 " gives
  // -12, but "- 5" fails because blanks after the sign are not trimmed.
  s = Trim(s);
  bool negative = false;
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // Checked before the loop, so n never exceeds 9999 and cannot overflow; a lone sign is empty by
  // now and fails too.
  if (s.empty() || s.size() > 4) return false;
  int n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  value = negative ? -n : n;
  return true;
}

}  // namespace

const MenuItem* MenuFile::Item(int number) const {
  if (number < 1 || number > ItemCount()) return nullptr;
  return &items[static_cast<size_t>(number - 1)];
}

// The pointer leads into the vector itself, so adding or removing lines can invalidate it.
MenuLine* MenuFile::Line(int number) {
  if (number < 1 || number > LineCount()) return nullptr;
  return &lines[static_cast<size_t>(number - 1)];
}

const MenuLine* MenuFile::Line(int number) const {
  if (number < 1 || number > LineCount()) return nullptr;
  return &lines[static_cast<size_t>(number - 1)];
}

void MenuFileReader::Feed(std::string_view bytes) {
  for (char c : bytes) {
    // Tested for each byte, since the line just ended may have been the last one that can be kept.
    if (done_) return;
    const auto byte = static_cast<uint8_t>(c);
    // The end mark, CR and LF are compared as stored, before decoding. Finish must run before
    // done_ is set, because it does nothing afterwards.
    if (byte == menu_format::kEndOfFile) {
      Finish();
      done_ = true;
      return;
    }
    // after_cr_ is a member, so a CR LF pair split between two Feed calls still ends only one
    // line.
    if (byte == '\n') {
      // LF ends a line, unless it completes the CR LF pair a CR began.
      if (!after_cr_) EndLine();
      after_cr_ = false;
      continue;
    }
    after_cr_ = false;
    if (byte == '\r') {
      EndLine();
      after_cr_ = true;
      continue;
    }
    in_line_ = true;
    if (line_length_ < menu_format::kLineMax) {
      current_ += static_cast<char>(menu_format::Decode(byte));
      ++line_length_;
    }
  }
}

void MenuFileReader::Finish() {
  // in_line_ is false right after a line end, so a file ending in CR LF gains no extra empty line.
  if (in_line_ && !done_) EndLine();
}

void MenuFileReader::EndLine() {
  std::string line;
  line.swap(current_);
  line_length_ = 0;
  in_line_ = false;
  TakeLine(std::move(line));
}

void MenuFileReader::TakeLine(std::string line) {
  if (done_) return;
  if (in_menus_) {
    if (file_.LineCount() >= menu_format::kMaxLines) {
      done_ = true;
      return;
    }
    // An empty or comment-only line is still stored, so it uses up a menu number.
    size_t comment = line.find(menu_format::kComment);
    if (comment != std::string::npos) line.resize(comment);
    file_.lines.push_back(MenuLine{std::move(line), 1});
    if (file_.LineCount() >= menu_format::kMaxLines) done_ = true;
    return;
  }
  // Comes before the section-end test, so a description may itself start with "!".
  if (want_description_) {
    want_description_ = false;
    // items_seen_ was raised at the name line. For item 161 it is 161, so the description is
    // dropped instead of replacing that of item 160.
    if (items_seen_ <= static_cast<size_t>(menu_format::kMaxItems)) {
      if (line.size() > menu_format::kDescriptionMax) line.resize(menu_format::kDescriptionMax);
      file_.items.back().description = std::move(line);
    }
    return;
  }
  if (!line.empty() && line.front() == menu_format::kSectionEnd) {
    in_menus_ = true;
    return;
  }
  ++items_seen_;
  want_description_ = true;
  if (items_seen_ > static_cast<size_t>(menu_format::kMaxItems)) return;
  if (line.size() > menu_format::kNameMax) line.resize(menu_format::kNameMax);
  for (char& c : line) {
    if (c == ' ') c = '\0';
  }
  file_.items.push_back(MenuItem{std::move(line), {}});
}

MenuFile DecodeMenuFile(std::string_view bytes) {
  MenuFileReader reader;
  reader.Feed(bytes);
  reader.Finish();
  return reader.Take();
}

// With 50 items and 5 menus, "3/2, 7 ,-4,200" gives {3, 2} and {7, 0}; -4 and 200 are left out.
std::vector<MenuEntry> ParseMenuLine(std::string_view text, int item_count, int line_count) {
  std::vector<MenuEntry> entries;
  while (!text.empty()) {
    size_t comma = text.find(menu_format::kEntrySeparator);
    std::string_view entry = text.substr(0, comma);
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    entry = entry.substr(0, menu_format::kEntryMax);
    size_t slash = entry.find(menu_format::kSubmenuMark);
    int item = 0;
    if (!ParseNumber(entry.substr(0, slash), item) || item < 1 || item > item_count) continue;
    int submenu = 0;
    // "5/-3" opens menu 3; "5/x" keeps item 5 with submenu 0, as the failed parse leaves the
    // default.
    if (slash != std::string_view::npos && ParseNumber(entry.substr(slash + 1), submenu)) {
      submenu = std::abs(submenu);
      if (submenu > line_count) submenu = 0;
    }
    entries.push_back(MenuEntry{item, submenu});
  }
  return entries;
}

MenuFileResult LoadMenuFile(DosFiles& files, std::string_view home_dir, bool alternate,
                            MenuFile& file) {
  file = MenuFile{};
  MenuFileResult result;
  // The two parts are joined as they are, so home_dir must bring its own trailing separator.
  const std::string path =
      std::string(home_dir) + std::string(alternate ? kAlternateFileName : kMenuFileName);
  int handle = 0;
  if (files.Open(path, DosOpenMode::kRead, handle) != DosError::kNone) {
    result.status = MenuFileStatus::kMissing;
    result.report = std::string(kNotFound);
    result.exit_status = 1;
    return result;
  }
  // Read in pieces: memory stays bounded by the limits above whatever the
  // file's size, and reading stops once the last menu line that can be kept
  // is in. A read error keeps what was read before it.
  MenuFileReader reader;
  std::string buffer(16 * 1024, '\0');
  while (!reader.Done()) {
    size_t done = 0;
    if (files.Read(handle, buffer.data(), buffer.size(), done) != DosError::kNone || done == 0) {
      break;
    }
    reader.Feed(std::string_view(buffer.data(), done));
  }
  files.Close(handle);
  reader.Finish();
  file = reader.Take();
  result.status = MenuFileStatus::kLoaded;
  return result;
}

}  // namespace planix
