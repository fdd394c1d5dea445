/*
 * Runs the help viewer inside the test process and turns its screen into rows that tests can
 * address. RunViewer feeds a key script to a headless machine, has screen and attributes dumped
 * into a ScratchDir, and splits the dumps into rows. TextAt, CellAt and AttrAt then pick out cells
 * by 1-based column and row. Text columns are counted in UTF-8 characters, attribute columns in
 * pairs of digits.
 */
#include "help_testlib.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "help/help_viewer.h"
#include "platform/headless_front_end.h"
#include "platform/key_script.h"
#include "platform/machine.h"

namespace planix::testing {

namespace {

// A newline ends a row and does not start one: "a\nb\n" gives two rows, an empty text none.
std::vector<std::string> SplitRows(const std::string& text) {
  std::vector<std::string> rows;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    rows.push_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
  return rows;
}

// Byte offset of UTF-8 character `index` in `row`.
size_t Utf8Offset(const std::string& row, int index) {
  size_t pos = 0;
  for (int i = 0; i < index && pos < row.size(); ++i) {
    // Steps over the first byte, then over the continuation bytes (10xxxxxx): "┌" is three bytes
    // but one column.
    ++pos;
    while (pos < row.size() && (static_cast<unsigned char>(row[pos]) & 0xC0) == 0x80) ++pos;
  }
  return pos;
}

}  // namespace

ScratchDir::ScratchDir() {
  std::string base = std::string(PLANIX_BUILD_DIR) + "/test-scratch";
  std::filesystem::create_directories(base);
  std::string pattern = base + "/help-XXXXXX";
  // mkdtemp writes the unique name over the X's in place, so pattern holds the real path
  // afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

ScratchDir::~ScratchDir() {
  // The error_code form reports a failed removal without throwing; a throw from a destructor would
  // end the program.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string ScratchDir::Write(const std::string& name, const std::string& bytes) const {
  std::string file = path_ + "/" + name;
  std::FILE* f = std::fopen(file.c_str(), "wb");
  if (f == nullptr) throw std::runtime_error("cannot write " + file);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  return file;
}

std::string ReadFileBytes(const std::string& path) {
  std::string out;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return out;
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
  std::fclose(f);
  return out;
}

ViewerRun RunViewer(const std::vector<std::string>& args, const std::string& keys,
                    VideoKind video) {
  // Must outlive the block below: the dumps are read back after the machine is gone.
  ScratchDir dumps;
  MachineOptions options;
  options.headless = true;
  options.keys = keys;
  options.video = video;
  options.time = DosDateTime{};
  options.screen_file = dumps.path() + "/screen.txt";
  options.attrs_file = dumps.path() + "/attrs.txt";
  // Throwing on a bad script keeps a typing error in a test's keys from passing for something the
  // viewer did.
  KeyScript script = ParseKeyScript(keys);
  if (!script.error.empty()) throw std::runtime_error("bad key script: " + script.error);
  ViewerRun run;
  {
    // The block ends viewer and machine before the dumps are read, so questions to the video have
    // to be asked inside it.
    auto front_end = std::make_unique<HeadlessFrontEnd>(options, std::move(script));
    Machine machine(options, std::move(front_end));
    HelpViewer viewer(machine, ParseHelpCommandLine(args));
    try {
      run.status = viewer.Run();
    } catch (const SessionEnd& end) {
      run.status = end.status;
    }
    const Video& v = machine.video();
    run.cleared_after = true;
    for (int row = 0; row < v.Rows(); ++row) {
      for (int col = 0; col < v.Cols(); ++col) {
        // At counts from 0, unlike the 1-based helpers below.
        if (v.At(col, row) != TextCell{' ', 0x07}) run.cleared_after = false;
      }
    }
    run.cursor_visible_after = v.CursorVisible();
  }
  run.screen = SplitRows(ReadFileBytes(options.screen_file));
  run.attrs = SplitRows(ReadFileBytes(options.attrs_file));
  return run;
}

std::string TextAt(const std::vector<std::string>& screen, int col, int row, int length) {
  if (row < 1 || row > static_cast<int>(screen.size())) return {};
  const std::string& line = screen[row - 1];
  size_t begin = Utf8Offset(line, col - 1);
  // Both ends are byte offsets: for one cell at column 2 of "┌─┐", begin is 3 and end is 6.
  size_t end = Utf8Offset(line, col - 1 + length);
  return line.substr(begin, end - begin);
}

std::string CellAt(const std::vector<std::string>& screen, int col, int row) {
  return TextAt(screen, col, row, 1);
}

std::string AttrAt(const ViewerRun& run, int col, int row) {
  if (row < 1 || row > static_cast<int>(run.attrs.size())) return {};
  // Column 3 starts at digit 4. Only the row is checked, so the column must lie on the screen.
  return run.attrs[row - 1].substr(static_cast<size_t>(col - 1) * 2, 2);
}

}  // namespace planix::testing
