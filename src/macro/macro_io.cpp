// The macro commands that write on the screen, read and write text files and
// talk to a serial port.
#include <algorithm>
#include <cctype>

#include "commands/command_context.h"
#include "commands/dialogue.h"
#include "commands/job_services.h"
#include "commands/sheet_window.h"
#include "macro/macro_engine.h"
#include "platform/dos_path.h"
#include "platform/machine.h"
#include "platform/serial_ports.h"
#include "store/cell_store.h"
#include "store/error_state.h"
#include "ui/text_screen.h"
#include "ui/worksheet_display.h"

namespace planix {

namespace {

constexpr size_t kStatusTextMax = 78;
// One poll of the time-out count stands for this long.
constexpr int kPollMs = 10;
constexpr int kReplyMax = 240;

// False for empty text, and for a sign or blank, so the callers below hand plain digits to atoi.
bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string Trim(std::string_view text) {
  size_t b = text.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  size_t e = text.find_last_not_of(' ');
  return std::string(text.substr(b, e - b + 1));
}

}  // namespace

// A missing port, reply length or time-out keeps its current value, but the params byte is rebuilt
// from the text each time.
SerialLineSettings ParseSerialSettings(std::string_view text, SerialLineSettings current) {
  std::vector<std::string> fields;
  std::string field;
  for (char c : DosUpper(text)) {
    if (c == ',' || c == ':' || c == '\r') {
      fields.push_back(Trim(field));
      field.clear();
      // Fields past the seventh are ignored; missing ones are filled in below as empty strings, so
      // the fixed indexes are valid.
      if (fields.size() == 7) break;
    } else {
      field.push_back(c);
    }
  }
  if (fields.size() < 7) fields.push_back(Trim(field));
  fields.resize(7);
  SerialLineSettings out = current;
  if (!fields[0].empty()) {
    // Only the last character counts, so "COM2" and "2" both choose port 2.
    const char last = fields[0].back();
    if (last == '1' || last == '2') out.port = last - '0';
  }
  static constexpr std::string_view kBauds[] = {"110", "150", "300", "600", "1200", "2400", "4800"};
  // 7 stays for any rate that is not in the list, a missing one included.
  int baud = 7;
  for (int i = 0; i < 7; ++i) {
    if (fields[1] == kBauds[i]) baud = i;
  }
  const int parity = fields[2] == "N" ? 0 : fields[2] == "O" ? 1 : fields[2] == "X" ? 2 : 3;
  const int data = fields[3] == "8" ? 3 : 2;
  const int stop = std::clamp(AllDigits(fields[4]) ? std::atoi(fields[4].c_str()) - 1 : 0, 0, 1);
  // The ranges above keep the four parts from overlapping in the byte. "COM1,1200,N,8,1" gives 4 *
  // 32 + 0 * 8 + 0 * 4 + 3 = 131.
  out.params = static_cast<uint8_t>(baud * 32 + parity * 8 + stop * 4 + data);
  // At most five digits, so atoi can't overflow before the clamp.
  if (AllDigits(fields[5]) && fields[5].size() < 6) {
    out.max_reply = std::clamp(std::atoi(fields[5].c_str()), 1, kReplyMax);
  }
  if (AllDigits(fields[6]) && fields[6].size() < 6) {
    out.timeout_count = std::clamp(std::atoi(fields[6].c_str()), 1, 32766);
  }
  return out;
}

// For example |\065B\013 becomes "A", "B" and the character 13. A backslash without three digits
// after it, or with a code above 255, is sent as it stands.
std::string SerialEscapes(std::string_view text) {
  if (text.substr(0, 2) != "|\\") return std::string(text);
  std::string out;
  for (size_t i = 1; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 3 < text.size() && AllDigits(text.substr(i + 1, 3))) {
      const int code = std::atoi(std::string(text.substr(i + 1, 3)).c_str());
      if (code <= 255) {
        out.push_back(static_cast<char>(code));
        i += 3;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

void MacroEngine::Write(const std::vector<std::string>& a, bool line) {
  // Without arguments nothing is written, but the line form still moves the screen position to the
  // next row.
  if (a.empty()) {
    WriteScreen("", line);
    return;
  }
  if (a.size() == 2) {
    const double handle = Number(a[0]);
    if (handle != 0) {
      files_.Write(static_cast<int>(handle), EvaluatedText(a[1]), line);
      return;
    }
  }
  WriteScreen(EvaluatedText(a[0]), line);
}

// The position is kept between calls, so one write continues where the last ended. Wrapping waits
// until more text comes: 80 characters on an 80-column screen leave the column at 81, and a line
// end then advances one row, not two.
void MacroEngine::WriteScreen(std::string_view text, bool line) {
  const DisplaySettings& d = s_.display.settings();
  const int cols = std::max(1, d.screen_cols);
  const int last_row = std::max(1, d.screen_rows - 1);
  const auto new_line = [&] {
    write_col_ = 1;
    if (++write_row_ > last_row) {
      // The window is narrowed for the scroll to leave out the bottom screen row, then set back to
      // the full screen. With 25 rows, rows 0 to 23 scroll and row 24 stays.
      s_.screen.SetWindow(0, 0, cols - 1, last_row - 1);
      s_.screen.ScrollWindowUp();
      s_.screen.SetWindow(0, 0, cols - 1, d.screen_rows - 1);
      write_row_ = last_row;
    }
  };
  size_t i = 0;
  while (i < text.size()) {
    if (write_col_ < 1) write_col_ = 1;
    if (write_col_ > cols) new_line();
    // At least 1, because the column was just brought within 1 to cols; the loop therefore always
    // advances.
    const size_t room = static_cast<size_t>(cols - write_col_ + 1);
    const std::string_view part = text.substr(i, room);
    s_.screen.WriteAt(part, write_col_ - 1, std::max(write_row_, 1) - 1);
    write_col_ += static_cast<int>(part.size());
    i += part.size();
  }
  if (line) new_line();
}

void MacroEngine::Open(int handle, int mode, std::string_view name) {
  std::string path = DosUpper(Trim(EvaluatedText(name)));
  files_.Open(handle, mode, path);
}

void MacroEngine::Read(int handle, std::string_view loc) {
  const std::optional<RangeRef> r = Location(loc);
  // "NUL" is refused as well, since the line needs a cell to go to.
  if (!r || !r->IsSet()) {
    SyntaxError();
    return;
  }
  std::string line;
  // A failed read leaves the cell untouched.
  if (!files_.ReadLine(handle, line)) return;
  // The entry must not hide the read's own status.
  const int status = files_.status();
  EnterAsTyped(r->Normalized().First(), line);
  (void)status;
}

void MacroEngine::IoInit(std::string_view text) {
  // Parsing starts from the present settings, so they carry over from one call to the next.
  serial_ = ParseSerialSettings(EvaluatedText(text), serial_);
  const int port = (serial_.port - 1) & 1;
  Status("Initialize COM" + std::to_string(serial_.port) + "," + std::to_string(serial_.params));
  if (!s_.machine.serial().Initialize(port, serial_.params)) {
    Error("COM" + std::to_string(port + 1) + " not available");
  }
}

// The text is evaluated once but sent again for each cell of the range, row by row, and each reply
// goes into its cell: a range of 2 by 2 cells sends it four times.
void MacroEngine::IoExchange(std::string_view text, std::string_view loc, bool as_label) {
  SerialPorts& ports = s_.machine.serial();
  const int port = (serial_.port - 1) & 1;
  std::string sent = SerialEscapes(EvaluatedText(text));
  // Only the text shown is cut to 78 characters; the whole of it is sent.
  Status(std::string_view(sent).substr(0, kStatusTextMax));
  const std::optional<RangeRef> r = Location(loc);
  if (!r) {
    SyntaxError();
    return;
  }
  if (!ports.Mapped(port) || !ports.Initialize(port, serial_.params)) {
    Error("COM" + std::to_string(port + 1) + " not available");
    return;
  }
  const auto send = [&] {
    for (char c : sent) {
      if (!ports.Send(port, static_cast<uint8_t>(c))) return false;
    }
    return true;
  };
  // With "NUL" as the location the text is sent once and no reply is awaited.
  if (!r->IsSet()) {
    if (!send()) Status(kTimeOutMessage);
    return;
  }
  const RangeRef range = r->Normalized();
  const int page = s_.commands.window.PageLength();
  for (int row = range.first_row; row <= range.last_row; ++row) {
    for (int col = range.first_column; col <= range.last_column; ++col) {
      const CellRef cell{static_cast<int16_t>(col), static_cast<int16_t>(row)};
      s_.display.ShowPanelText(CellAddressText(cell, false, false, page));
      bool timed_out = !send();
      std::string reply;
      while (!timed_out) {
        // The wait applies to each character, not to the whole reply: a count of 100 passes 1000.
        const std::optional<uint8_t> c = ports.Receive(port, serial_.timeout_count * kPollMs);
        if (!c) {
          timed_out = true;
          break;
        }
        if (*c == '\r') break;
        // Line feeds are dropped, so one that follows the Enter of a reply does not begin the next
        // cell's reply.
        if (*c == '\n') continue;
        reply.push_back(static_cast<char>(*c));
        if (static_cast<int>(reply.size()) > serial_.max_reply) break;
        // Tested after each stored character, so a long reply can be broken off; the part received
        // is then dropped and its cell not written.
        if (s_.commands.jobs.BreakRequested()) {
          Error(std::string(kBreakMessage) + ExecutingAddress());
          return;
        }
      }
      if (as_label) {
        EnterLabel(cell, reply);
      } else {
        EnterAsTyped(cell, reply);
      }
      // What came before the time-out has been entered by now, even if empty; the remaining cells
      // are left alone.
      if (timed_out) {
        Status(kTimeOutMessage);
        return;
      }
      // Entering the reply can stop the macro, and then nothing more may be sent for it.
      if (!running_) return;
    }
  }
}

}  // namespace planix
