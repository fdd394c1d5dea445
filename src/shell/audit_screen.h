// What the audit commands draw on and read from: the worksheet display and
// the key source of this application.
#pragma once

#include <functional>

#include "commands/audit_commands.h"
#include "ui/key_input.h"
#include "ui/text_screen.h"
#include "ui/window_record.h"
#include "ui/worksheet_display.h"

namespace planix {

class DisplayAuditScreen : public AuditScreen {
 public:
  // `pass_key` hands a key to the ready loop as its next command key.
  DisplayAuditScreen(TextScreen& screen, KeyInput& keys, WorksheetDisplay& display,
                     std::function<void(uint8_t)> pass_key)
      : screen_(screen), keys_(keys), display_(display), pass_key_(std::move(pass_key)) {}

  int Rows() const override { return display_.settings().screen_rows; }
  int Columns() const override { return display_.settings().screen_cols; }
  uint8_t ReadKey() override { return keys_.ReadKeyCode(); }
  bool MovePointer(uint8_t key) override {
    bool moved = display_.MovePointer(key);
    display_.DrawCellPointer();
    return moved;
  }
  void SaveWindowState() override { saved_ = display_.windows(); }
  void RestoreWindowState() override {
    display_.windows() = saved_;
    display_.ResetLayout();
  }
  void WriteTopLine(int column, std::string_view text) override {
    screen_.WriteAt(text, column, display_.settings().panel_row);
  }
  void RedrawScreen() override { display_.RedrawScreen(); }
  void ShowLines(std::span<const std::string> lines) override {
    screen_.SetTextAttr(screen_.colours().Attr(Colour::kValue));
    screen_.ClearScreen();
    int row = 0;
    for (const std::string& line : lines) screen_.WriteAt(line, 0, row++);
  }
  void PassKey(uint8_t key) override {
    if (pass_key_) pass_key_(key);
  }

 private:
  TextScreen& screen_;
  KeyInput& keys_;
  WorksheetDisplay& display_;
  std::function<void(uint8_t)> pass_key_;
  WindowSet saved_;
};

}  // namespace planix
