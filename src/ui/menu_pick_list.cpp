/*
 * Shows a scrolling list over a saved piece of the screen and runs its own key and mouse loop
 * until an item is picked or ESC ends it. PickFromList limits the count and turns an empty list
 * away, so PickListBox can rely on at least one item. The constructor fixes the box size, then Run
 * saves the screen, lets Loop alternate between Draw and NextKey, and restores the screen.
 * current_ and first_ tie the parts together; they change only through SetCurrent, which keeps the
 * current item in view.
 */
#include "ui/menu_pick_list.h"

#include <algorithm>

#include "ui/colour_table.h"
#include "ui/key_codes.h"
#include "ui/key_input.h"
#include "ui/scroll_bar.h"
#include "ui/text_screen.h"

namespace planix {

namespace {

char UpperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Keeps references and views of the caller's data, so it must not outlive the call that made it.
// count must be at least 1, as SetCurrent clamps to count - 1 and Search divides by count.
class PickListBox {
 public:
  PickListBox(TextScreen& screen, KeyInput& keys, const MenuSettings& settings,
              std::span<const std::string> items, int stride, int count, std::string_view title)
      : screen_(screen),
        keys_(keys),
        settings_(settings),
        items_(items),
        count_(count),
        title_(title) {
    const int screen_cols = std::max(4, std::min(settings.screen_cols, screen.columns()));
    const int screen_rows = std::max(4, std::min(settings.screen_rows, screen.max_row() + 1));
    // Takes off the rows above the box and its two frame rows: 25 screen rows leave 22, so the
    // limit of 19 applies, while 20 rows leave 17. Never more than count, so Draw has an item for
    // each row.
    visible_ = std::min({count, kPickListRows, std::max(1, screen_rows - kTop - 2)});
    size_t longest = 0;
    for (int i = 0; i < count; ++i)
      longest = std::max(longest, items[static_cast<size_t>(i)].size());
    // The footer is counted too, so that it never runs past the frame onto
    // the screen that the box restores.
    width_ = std::max({static_cast<int>(title.size()) + 3, stride, static_cast<int>(longest) + 2,
                       static_cast<int>(PickListFooter(count, count).size()) + 2});
    // Leaves room for both frame columns. This limit wins over the widths above, which is why Draw
    // still cuts the title and footer to width_.
    width_ = std::min(width_, screen_cols - 2);
  }

  int Run() {
    // The rectangle takes in the frame as well as the rows. Loop's returns all come back here, so
    // each save meets its restore.
    screen_.SaveRect(0, kTop, width_ + 2, visible_ + 2);
    int result = Loop();
    screen_.RestoreRect();
    return result;
  }

 private:
  static constexpr int kTop = 1;

  int Right() const { return width_ + 1; }
  int Bottom() const { return kTop + visible_ + 1; }

  // Callers may pass any index, such as a page past the end. The window scrolls only as far as
  // needed: with 5 rows and first_ 0, moving to index 5 makes first_ 1.
  void SetCurrent(int index) {
    current_ = std::clamp(index, 0, count_ - 1);
    if (current_ < first_) first_ = current_;
    if (current_ >= first_ + visible_) first_ = current_ - visible_ + 1;
  }

  void Draw() {
    const ColourTable& colours = screen_.colours();
    const uint8_t bk = colours.Attr(Colour::kMenuBk);
    const int choice = screen_.screen_choice();
    const uint8_t fr = choice == 1 || choice == 2 ? 0x07 : colours.Attr(Colour::kMenuFr);
    // The text attribute is shared screen state, so it is put back once the frame is drawn.
    const uint8_t saved_attr = screen_.text_attr();
    screen_.SetTextAttr(bk);
    screen_.DrawBox(0, kTop, Right(), Bottom());
    screen_.SetTextAttr(saved_attr);
    screen_.WriteAttr(title_.substr(0, static_cast<size_t>(width_)), 1, kTop, bk);
    for (int r = 0; r < visible_; ++r) {
      const int index = first_ + r;
      const std::string& item = items_[static_cast<size_t>(index)];
      screen_.WriteAttr(Pad(" " + item, width_), 1, kTop + 1 + r, index == current_ ? fr : bk);
    }
    // The bar replaces the right frame column, so it follows DrawBox; the thumb overwrites one
    // cell of the bar, so it comes after that. A negative offset means no thumb.
    const uint8_t bar_attr = colours.Attr(Colour::kScroll);
    const std::string bar = ScrollBarText(visible_, settings_.vscroll_char, kArrowUp, kArrowDown);
    for (int r = 0; r < visible_; ++r) {
      screen_.WriteAttr(bar.substr(static_cast<size_t>(r), 1), Right(), kTop + 1 + r, bar_attr);
    }
    const int thumb = ThumbOffset(current_, count_ - 1, visible_);
    if (thumb >= 0) {
      screen_.WriteAttr(std::string(1, static_cast<char>(settings_.point_char)), Right(),
                        kTop + 1 + thumb, bar_attr);
    }
    screen_.WriteAttr(PickListFooter(current_ + 1, count_).substr(0, static_cast<size_t>(width_)),
                      1, Bottom(), bk);
  }

  // The item under a screen position, -1 for none.
  int ItemAt(int col, int row) const {
    // Frame cells count as no item. With first_ 3, screen row 4 is the third item row and gives
    // index 5.
    if (col < 1 || col > width_ || row <= kTop || row >= Bottom()) return -1;
    const int index = first_ + row - kTop - 1;
    return index < count_ ? index : -1;
  }

  bool OnScrollBar(int col, int row) const {
    return col == Right() && row > kTop && row < Bottom();
  }

  // Follows the pointer along the scroll bar while the left button is held.
  void Drag() {
    // Only the row is followed, so the pointer may stray sideways, and rows beyond the bar are
    // clamped to its ends. Releasing the button leaves the item current without choosing it.
    Machine& machine = screen_.machine();
    while (keys_.LeftButton()) {
      const int offset = std::clamp(keys_.MouseRow() - kTop - 1, 0, visible_ - 1);
      SetCurrent(ValueAtBarOffset(offset, count_ - 1, visible_));
      Draw();
      machine.IdleWait();
    }
  }

  // `letter` must already be upper-case. The current item is tried last: from index 3 of 5 the
  // order is 4, 0, 1, 2, 3, so a sole match stays current without a beep.
  void Search(char letter) {
    for (int k = 1; k <= count_; ++k) {
      const int index = (current_ + k) % count_;
      const std::string& item = items_[static_cast<size_t>(index)];
      if (!item.empty() && UpperAscii(item.front()) == letter) {
        SetCurrent(index);
        return;
      }
    }
    keys_.ErrorBeep();
  }

  // While no input waits, the highlight follows the pointer, but only when it has moved; otherwise
  // a resting pointer would undo each arrow key. Without a mouse it goes straight to reading a
  // key.
  KeyCode NextKey() {
    Machine& machine = screen_.machine();
    if (machine.mouse().Present()) {
      int last_col = keys_.MouseCol(), last_row = keys_.MouseRow();
      while (!keys_.InputWaiting()) {
        const int col = keys_.MouseCol(), row = keys_.MouseRow();
        if (col != last_col || row != last_row) {
          last_col = col;
          last_row = row;
          const int hit = ItemAt(col, row);
          if (hit >= 0 && hit != current_) {
            SetCurrent(hit);
            Draw();
          }
        }
        machine.IdleWait();
      }
    }
    return keys_.ReadKeyCode();
  }

  int Loop() {
    SetCurrent(0);
    for (;;) {
      Draw();
      const KeyCode key = NextKey();
      switch (key) {
        case key::kRight:
        case key::kDown:
          SetCurrent(current_ + 1);
          break;
        case key::kLeft:
        case key::kUp:
          SetCurrent(current_ - 1);
          break;
        case key::kHome:
          SetCurrent(0);
          break;
        case key::kEnd:
          SetCurrent(count_ - 1);
          break;
        case key::kPgUp:
          SetCurrent(current_ - visible_);
          break;
        case key::kPgDn:
          SetCurrent(current_ + visible_);
          break;
        case key::kEnter:
        case key::kEdit:
        case key::kMacro:
        case key::kHelp:
          return current_ + 1;
        case key::kEsc:
          // Waits for the release so that the caller does not start with the button still down.
          if (keys_.OtherButton()) keys_.WaitButtonsReleased();
          return -1;
        // F5 and a left click arrive as the same code; the button state tells them apart.
        case key::kGoto:
          if (!keys_.LeftButton()) {
            keys_.ErrorBeep();  // F5
            break;
          }
          {
            const int col = keys_.MouseCol(), row = keys_.MouseRow();
            if (OnScrollBar(col, row)) {
              Drag();
              break;
            }
            // The item is fixed before waiting for the release, so moving the pointer meanwhile
            // does not change the choice. A click elsewhere chooses nothing and the list stays
            // open.
            const int hit = ItemAt(col, row);
            keys_.WaitButtonsReleased();
            if (hit >= 0) return hit + 1;
          }
          break;
        case key::kNone:
          break;
        default:
          if (key > ' ') {
            Search(UpperAscii(static_cast<char>(key)));
          } else {
            keys_.ErrorBeep();
          }
          break;
      }
    }
  }

  TextScreen& screen_;
  KeyInput& keys_;
  const MenuSettings& settings_;
  std::span<const std::string> items_;
  int count_;
  std::string_view title_;
  int visible_ = 1;
  int width_ = 1;
  int current_ = 0;
  int first_ = 0;
};

}  // namespace

// PickListFooter(2, 25) gives " #  2 of 25 ".
std::string PickListFooter(int index, int count) {
  return " #" + Pad(std::to_string(index), -3) + " of " + std::to_string(count) + " ";
}

int PickFromList(TextScreen& screen, KeyInput& keys, const MenuSettings& settings,
                 std::span<const std::string> items, int stride, int count,
                 std::string_view title) {
  // A negative count becomes 0, and one larger than the span is cut, so later indexing stays
  // within items.
  count = std::clamp(count, 0, static_cast<int>(items.size()));
  if (count == 0) {
    keys.ErrorBeep();
    return -1;
  }
  return PickListBox(screen, keys, settings, items, stride, count, title).Run();
}

}  // namespace planix
