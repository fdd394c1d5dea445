/*
 * Lets the print preview run on the program's own text screen and keyboard. Open remembers the
 * current screen choice and switches to a graphics one, the other calls pass through to TextScreen
 * and KeyInput, and Close restores the remembered choice. The object holds only references, so the
 * screen and the keys must outlive it.
 */
#include "shell/preview_screen.h"

#include "platform/video.h"
#include "ui/key_codes.h"
#include "ui/key_input.h"
#include "ui/text_screen.h"

namespace planix {

namespace {

class TextScreenPreview : public PreviewScreen {
 public:
  TextScreenPreview(TextScreen& screen, KeyInput& keys) : screen_(screen), keys_(keys) {}

  // The graph screen: the graphics choice in use, else the adapter's own
  // (EGA for an adapter without graphics).
  void Open() override {
    before_ = screen_.screen_choice();
    int choice = before_;
    if (!screen_.Graphics()) {
      switch (screen_.adapter()) {
        // These adapter codes are passed on unchanged as screen choices: adapter 6 gives choice 6,
        // while adapter 0 falls through to 5.
        case 1: case 2: case 4: case 5: case 6: case 7: case 9:
          choice = screen_.adapter();
          break;
        default:
          choice = 5;
      }
    }
    screen_.SetScreen(choice);
  }
  void Close() override {
    // Waits while the preview is still up, so that a button held down at its end is not carried
    // over to the restored screen.
    keys_.WaitButtonsReleased();
    screen_.SetScreen(before_);
  }
  Video& video() override { return screen_.machine().video(); }
  int screen_choice() const override { return screen_.screen_choice(); }
  int char_height() const override { return screen_.char_height(); }
  int columns() const override { return screen_.columns(); }
  // Rows count from 0, so a max_row of 24 means 25 rows.
  int rows() const override { return screen_.max_row() + 1; }
  void WriteAt(std::string_view text, int col, int row, uint8_t attr) override {
    screen_.WriteAttr(text, col, row, attr);
  }
  uint8_t menu_attr() const override { return screen_.colours().Attr(Colour::kMenuFr); }
  PreviewKey ReadKey() override {
    switch (keys_.ReadKeyCode()) {
      case key::kPgUp: return PreviewKey::kPgUp;
      case key::kPgDn: return PreviewKey::kPgDn;
      case key::kEsc: return PreviewKey::kEsc;
      case key::kHelp: return PreviewKey::kF1;
      case key::kEdit: return PreviewKey::kF2;
      case key::kMacro: return PreviewKey::kF3;
      case key::kUp: return PreviewKey::kUp;
      case key::kDown: return PreviewKey::kDown;
      case key::kLeft: return PreviewKey::kLeft;
      case key::kRight: return PreviewKey::kRight;
      // Unlisted keys are returned too, not swallowed, so one call reads one key code.
      default: return PreviewKey::kOther;
    }
  }

 private:
  TextScreen& screen_;
  KeyInput& keys_;
  // Set by Open; a Close without it would switch to choice 0.
  int before_ = 0;
};

}  // namespace

std::unique_ptr<PreviewScreen> MakePreviewScreen(TextScreen& screen, KeyInput& keys) {
  return std::make_unique<TextScreenPreview>(screen, keys);
}

}  // namespace planix
