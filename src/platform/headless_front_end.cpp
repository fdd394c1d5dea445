/*
 * Plays a parsed script against the machine and writes what the screen then shows. WaitForInput
 * takes items from script_ in order through next_ and turns them into key, mouse or clock changes,
 * with snapshots written in passing. Both the end of the script and BeforeShutdown lead to
 * WriteDumps, which acts only once.
 */
#include "platform/headless_front_end.h"

#include "platform/cp437.h"
#include "platform/machine.h"
#include "platform/png_writer.h"

namespace planix {

HeadlessFrontEnd::HeadlessFrontEnd(const MachineOptions& options, KeyScript script)
    : screen_file_(options.screen_file),
      attrs_file_(options.attrs_file),
      png_file_(options.png_file),
      script_(std::move(script)) {
  // Opening with "w" empties an earlier file even if the script takes no snapshot. If the open
  // fails, screen_ stays null and later writes to it are skipped.
  if (!screen_file_.empty()) screen_ = std::fopen(screen_file_.c_str(), "w");
}

HeadlessFrontEnd::~HeadlessFrontEnd() {
  // Still open only when the session ended without WriteDumps, which closes the file and clears
  // the pointer.
  if (screen_ != nullptr) std::fclose(screen_);
}

std::string HeadlessFrontEnd::ScreenText(const Machine& machine) {
  const Video& v = machine.video();
  std::string out;
  // A starting size only: one extra column for the newline, doubled because characters above ASCII
  // take several UTF-8 bytes.
  out.reserve(static_cast<size_t>(v.Cols() + 1) * v.Rows() * 2);
  for (int row = 0; row < v.Rows(); ++row) {
    for (int col = 0; col < v.Cols(); ++col) AppendCp437AsUtf8(out, v.At(col, row).ch);
    out.push_back('\n');
  }
  return out;
}

std::string HeadlessFrontEnd::AttrText(const Machine& machine) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const Video& v = machine.video();
  std::string out;
  for (int row = 0; row < v.Rows(); ++row) {
    for (int col = 0; col < v.Cols(); ++col) {
      uint8_t a = v.At(col, row).attr;
      // High half first, so attribute 0x1F becomes "1F".
      out.push_back(kHex[a >> 4]);
      out.push_back(kHex[a & 15]);
    }
    out.push_back('\n');
  }
  return out;
}

void HeadlessFrontEnd::WriteDumps(const Machine& machine) {
  // The end of the script and the shutdown can both arrive here; the first call wins, so a later
  // screen does not overwrite the dumps.
  if (dumped_) return;
  dumped_ = true;
  if (screen_ != nullptr) {
    std::string text = ScreenText(machine);
    std::fwrite(text.data(), 1, text.size(), screen_);
    std::fclose(screen_);
    screen_ = nullptr;
  }
  if (!attrs_file_.empty()) {
    if (std::FILE* f = std::fopen(attrs_file_.c_str(), "w")) {
      std::string text = AttrText(machine);
      std::fwrite(text.data(), 1, text.size(), f);
      std::fclose(f);
    }
  }
  if (!png_file_.empty()) WritePng(png_file_, machine.video());
}

void HeadlessFrontEnd::BeforeShutdown(const Machine& machine) { WriteDumps(machine); }

void HeadlessFrontEnd::Poll(Machine& machine) {
  // Only an interrupt at the head of the script is delivered to a poll. Other items stay put until
  // the program really waits, so a polling job does not swallow later keys.
  if (next_ < script_.items.size() && script_.items[next_].kind == ScriptItem::Kind::kInterrupt) {
    ++next_;
    machine.keyboard().Push(0x011B);
  }
}

void HeadlessFrontEnd::WaitForInput(Machine& machine, int /*timeout_ms*/) {
  using K = ScriptItem::Kind;
  Mouse& mouse = machine.mouse();
  // Script positions are character cells and the mouse works in pixels: column 10 becomes x = 80.
  auto place = [&](const ScriptItem& item) {
    mouse.SetPosition(item.col * 8, item.row * mouse.CharHeight());
  };
  while (true) {
    if (next_ >= script_.items.size()) {
      WriteDumps(machine);
      throw SessionEnd{3};
    }
    // next_ moves on before the item acts, so no item is played twice.
    const ScriptItem item = script_.items[next_++];
    switch (item.kind) {
      case K::kSnap:
        if (screen_ != nullptr) {
          std::string text = ScreenText(machine);
          std::fwrite(text.data(), 1, text.size(), screen_);
          std::fputs("\f\n", screen_);
          // Flushed so that the snapshot survives if the program later dies without closing the
          // file.
          std::fflush(screen_);
        }
        continue;
      case K::kKey:
        machine.keyboard().Push(item.word);
        return;
      case K::kInterrupt:
        machine.keyboard().Push(0x011B);
        return;
      case K::kLockToggle:
        machine.keyboard().ToggleShiftBit(static_cast<uint8_t>(item.word));
        return;
      case K::kWait:
        // Returns with no key queued; callers such as Machine::ReadRawKey must test again and wait
        // once more.
        machine.clock().Advance(static_cast<uint32_t>(item.count));
        return;
      case K::kPress:
        place(item);
        mouse.SetButtons(Mouse::kLeft);
        return;
      case K::kRightPress:
        place(item);
        mouse.SetButtons(Mouse::kRight);
        return;
      case K::kMove:
        place(item);
        return;
      case K::kRelease:
        mouse.SetButtons(0);
        return;
    }
  }
}

}  // namespace planix
