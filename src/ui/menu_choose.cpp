/*
 * Runs a pop-up menu, from a line of option words to the number of the word picked.
 * ParseOptionText builds the box; ChooseOption then assigns hotkeys, has PlaceBox fit the box to
 * the screen and Open draw it, and loops over NextEvent until a word is chosen or ESC is pressed.
 * Word indexes are 0-based inside, while the choice passed in and returned is 1-based, the word
 * count plus 1 meaning that nothing was chosen. Placement writes the column and width back to the
 * shared settings and state, so one box influences where the next one opens.
 */
#include "ui/menu_choose.h"

#include <algorithm>

#include "ui/colour_table.h"
#include "ui/key_codes.h"
#include "ui/key_input.h"
#include "ui/menu_file_format.h"
#include "ui/text_screen.h"

namespace planix {

namespace {

constexpr std::string_view kExitThisMenu = "Exit this menu";
constexpr uint8_t kTeeLeft = 0xC3, kTeeRight = 0xB4, kLine = 0xC4;
constexpr uint8_t kDoubleTeeLeft = 0xC6, kDoubleTeeRight = 0xB5, kDoubleLine = 0xCD;

char ChooseUpperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string UpperText(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = ChooseUpperAscii(c);
  return out;
}

// Accepts an index outside the list, so WordAt's -1 can be passed in directly.
bool Selectable(const OptionBox& box, int i) {
  return i >= 0 && i < box.Count() && !box.words[static_cast<size_t>(i)].separator;
}

// The next word that can be chosen from i in direction step (+1 or -1),
// wrapping around the list; i itself when it is the only one.
int StepFrom(const OptionBox& box, int i, int step) {
  const int n = box.Count();
  for (int k = 1; k <= n; ++k) {
    // The remainder keeps the sign of a negative number, hence the added n: with 5 words, going up
    // from 0 gives -1, then 4. At k equal to n the search is back at i.
    int j = ((i + step * k) % n + n) % n;
    if (Selectable(box, j)) return j;
  }
  return i;
}

// i when it can be chosen, else the next one that can in direction step.
int SelectableAt(const OptionBox& box, int i, int step) {
  return Selectable(box, i) ? i : StepFrom(box, i, step);
}

}  // namespace

// column_height is also the index of the second column's first word: 7 words broken at 3 need
// max(3, 4) = 4 rows.
int OptionBox::Rows() const {
  const int n = Count();
  return Columns() == 2 ? std::max(column_height, n - column_height) : n;
}

// Splits at blanks, a run of them counting as one. The column mark may lead a word or stand alone,
// in which case it applies to the next word. Only the first break takes effect, and a mark before
// the first word is ignored. Words beyond kMaxWords are dropped.
OptionBox ParseOptionText(std::string_view option_text,
                          std::span<const std::string_view> descriptions) {
  OptionBox box;
  int column_height = -1;
  bool second_pending = false;
  size_t next_description = 0;
  size_t at = 0;
  while (at < option_text.size() && box.Count() < menu_format::kMaxWords) {
    size_t start = option_text.find_first_not_of(' ', at);
    if (start == std::string_view::npos) break;
    size_t end = option_text.find(' ', start);
    if (end == std::string_view::npos) end = option_text.size();
    std::string_view word = option_text.substr(start, end - start);
    at = end;
    if (word.front() == menu_format::kSecondColumn) {
      second_pending = true;
      word.remove_prefix(1);
    }
    if (word.empty()) continue;
    if (second_pending && column_height < 0 && box.Count() > 0) column_height = box.Count();
    second_pending = false;
    OptionWord option;
    if (static_cast<uint8_t>(word.front()) == menu_format::kSeparatorMark) {
      option.separator = true;
    } else {
      option.text = std::string(word.substr(0, menu_format::kWordMax));
      // Zero bytes become blanks only after the splitting, which lets a word contain a blank
      // without being cut there.
      std::replace(option.text.begin(), option.text.end(), '\0', ' ');
      // Separators use up no description, so the list must hold entries for the real words only; a
      // word past its end keeps an empty description.
      if (next_description < descriptions.size()) {
        option.description = std::string(descriptions[next_description]);
      }
      ++next_description;
    }
    box.words.push_back(std::move(option));
  }
  box.column_height = column_height < 0 ? box.Count() : column_height;
  return box;
}

// Words are served in order, each taking its first letter that no earlier word holds, regardless
// of case: Copy, Clear, Col get C, L, O. The search stops at the first blank, and a word that
// finds no free letter keeps -1 and has no hotkey.
void AssignHotkeys(OptionBox& box) {
  std::string taken;
  for (OptionWord& word : box.words) {
    word.hotkey = -1;
    if (word.separator) continue;
    for (size_t i = 0; i < word.text.size(); ++i) {
      char c = ChooseUpperAscii(word.text[i]);
      if (c == ' ' || c == '\0') break;
      if (taken.find(c) == std::string::npos) {
        word.hotkey = static_cast<int>(i);
        taken.push_back(c);
        break;
      }
    }
  }
}

int OptionBoxLayout::WordCol(const OptionBox& box, int i) const {
  return left + 1 + (i < box.column_height ? 0 : column_width);
}

int OptionBoxLayout::WordRow(const OptionBox& box, int i) const {
  return first_word_row + (i < box.column_height ? i : i - box.column_height);
}

// The second column takes whatever the first leaves, so an odd width is fully covered: 21 splits
// into 10 and 11.
int OptionBoxLayout::CellWidth(const OptionBox& box, int i) const {
  if (box.Columns() == 1) return width;
  return i < box.column_height ? column_width : width - column_width;
}

// Uses the same column, row and width as DrawWord, so a hit matches what is on the screen.
// Separators are hits too; callers must test the result with Selectable.
int OptionBoxLayout::WordAt(const OptionBox& box, int col, int row) const {
  for (int i = 0; i < box.Count(); ++i) {
    int c = WordCol(box, i);
    if (row == WordRow(box, i) && col >= c && col < c + CellWidth(box, i)) return i;
  }
  return -1;
}

struct OptionChooser::Event {
  bool hover = false;
  int index = 0;            // hover: the word under the pointer
  KeyCode key = 0;          // otherwise: the key
  bool from_macro = false;  // read while a macro was running
};

OptionChooser::OptionChooser(TextScreen& screen, KeyInput& keys, MenuSettings& settings,
                             MenuState& state, const MenuHooks& hooks)
    : screen_(screen), keys_(keys), settings_(settings), state_(state), hooks_(hooks) {}

// Allows a blank on either side of the longest word and gives both columns that width: a longest
// word of 8 in two columns needs (8 + 2) * 2 = 20.
int OptionChooser::NeededWidth(const OptionBox& box) {
  size_t longest = 0;
  for (const OptionWord& word : box.words) {
    if (!word.separator) longest = std::max(longest, word.text.size() + word.suffix.size());
  }
  return (static_cast<int>(longest) + 2) * box.Columns();
}

OptionBoxLayout OptionChooser::PlaceBox(OptionBox& box) {
  const int screen_cols = std::max(3, std::min(settings_.screen_cols, screen_.columns()));
  const int screen_rows = std::max(1, std::min(settings_.screen_rows, screen_.max_row() + 1));
  const int depth = std::clamp(state_.depth, 1, MenuState::kPathDepths);
  // A single column too tall for the screen becomes two, the first taking the odd word: 25 words
  // split into 13 and 12. The frame takes 2 rows and the depth separator 1; path rows are not
  // counted, as they can be dropped further down.
  if (box.Columns() == 1 && box.Count() > screen_rows - 2 - (depth > 1 ? 1 : 0)) {
    box.column_height = (box.Count() + 1) / 2;
  }
  // A box outside the menu tree (a macro's menu from cells in READY mode)
  // starts from the setting, as the main menu does.
  if (state_.tree_level == 0 && state_.depth <= 1) state_.working_width = settings_.menu_width;
  // The width carried over in working_width is a minimum, so a box gets narrower than that only
  // when the screen forces it. The 2 columns held back are for the frame.
  int width = std::max({state_.working_width, NeededWidth(box), 1});
  width = std::min(width, screen_cols - 2);
  state_.working_width = width;
  // A box that would stick out on the right is moved left, and the new column stays in the
  // settings for later boxes: width 20 at column 70 of 80 moves to 58.
  if (settings_.menu_col + width + 2 > screen_cols) settings_.menu_col = screen_cols - width - 2;
  if (settings_.menu_col < 0) settings_.menu_col = 0;

  OptionBoxLayout layout;
  layout.left = settings_.menu_col;
  layout.width = width;
  layout.depth_separator = depth > 1;
  layout.path_rows = depth - 1;
  layout.first_path_depth = 1;
  const int rows = box.Rows();
  // Captures by reference, so each call counts the path rows still left; the loop that drops them
  // relies on this to end.
  auto height = [&] { return 2 + layout.path_rows + (layout.depth_separator ? 1 : 0) + rows; };
  layout.top = std::max(0, settings_.menu_row);
  if (layout.top + height() > screen_rows) layout.top = std::max(0, screen_rows - height());
  // On a short screen the oldest path rows give way to the words.
  while (layout.top + height() > screen_rows && layout.path_rows > 0) {
    --layout.path_rows;
    ++layout.first_path_depth;
  }
  layout.first_word_row = layout.top + 1 + layout.path_rows + (layout.depth_separator ? 1 : 0);
  // This is the frame's row, one below the last word: with first_word_row 5 and 4 rows, words fill
  // 5 to 8 and the frame is at 9.
  layout.bottom = layout.first_word_row + rows;
  layout.column_width = box.Columns() == 2 ? width / 2 : width;
  return layout;
}

void OptionChooser::Open(const OptionBox& box, const OptionBoxLayout& layout) {
  const int row = settings_.description_row;
  const int screen_cols = std::min(settings_.screen_cols, screen_.columns());
  // The description line is given up when its row is off the screen or would be covered by the
  // box.
  description_shown_ =
      row >= 0 && row <= screen_.max_row() && (row < layout.top || row > layout.bottom);
  if (description_shown_) {
    screen_.SaveRect(0, row, screen_cols, 1);
    ++saved_rects_;
  }
  screen_.SaveRect(layout.left, layout.top, layout.width + 2, layout.Height());
  ++saved_rects_;

  const uint8_t saved_attr = screen_.text_attr();
  const uint8_t bk = screen_.colours().Attr(Colour::kMenuBk);
  screen_.SetTextAttr(bk);
  screen_.DrawBox(layout.left, layout.top, layout.Right(), layout.bottom);
  screen_.SetTextAttr(saved_attr);
  // path[d] is the word ChooseOption stored when a box at depth d was answered, so a box at depth
  // 3 lists path[1] and path[2], if there is room.
  for (int i = 0; i < layout.path_rows; ++i) {
    const int depth = layout.first_path_depth + i;
    screen_.WriteAttr(Pad(" " + state_.path[static_cast<size_t>(depth)], layout.width),
                      layout.left + 1, layout.top + 1 + i, bk);
  }
  if (layout.depth_separator) {
    std::string line(1, static_cast<char>(kDoubleTeeLeft));
    line.append(static_cast<size_t>(layout.width), static_cast<char>(kDoubleLine));
    line.push_back(static_cast<char>(kDoubleTeeRight));
    screen_.WriteAttr(line, layout.left, layout.first_word_row - 1, bk);
  }
  for (int i = 0; i < box.Count(); ++i) DrawWord(box, layout, i, false);
}

void OptionChooser::Close() {
  // Undoes exactly as many saves as Open counted and leaves the count at 0, so a new Open can
  // follow, as it does for the '.' key.
  for (; saved_rects_ > 0; --saved_rects_) screen_.RestoreRect();
  description_shown_ = false;
}

void OptionChooser::DrawWord(const OptionBox& box, const OptionBoxLayout& layout, int i,
                             bool current) {
  const OptionWord& word = box.words[static_cast<size_t>(i)];
  const int col = layout.WordCol(box, i);
  const int row = layout.WordRow(box, i);
  const int cell = layout.CellWidth(box, i);
  const ColourTable& colours = screen_.colours();
  const uint8_t bk = colours.Attr(Colour::kMenuBk);
  if (word.separator) {
    // The tees join the line to the frame, so the left one belongs to the first column only and
    // the right one to the last.
    const bool first_column = i < box.column_height;
    const bool last_column = box.Columns() == 1 || !first_column;
    if (first_column) {
      screen_.WriteAttr(std::string(1, static_cast<char>(kTeeLeft)), col - 1, row, bk);
    }
    screen_.WriteAttr(std::string(static_cast<size_t>(cell), static_cast<char>(kLine)), col, row,
                      bk);
    if (last_column) {
      screen_.WriteAttr(std::string(1, static_cast<char>(kTeeRight)), layout.Right(), row, bk);
    }
    return;
  }
  const int choice = screen_.screen_choice();
  const uint8_t fr = choice == 1 || choice == 2 ? 0x07 : colours.Attr(Colour::kMenuFr);
  const uint8_t attr = current ? fr : bk;
  screen_.WriteAttr(Pad(" " + word.text + word.suffix, cell), col, row, attr);
  // The word is written after one blank, hence the + 1; a hotkey beyond the cell's width was cut
  // off with the text and is not drawn.
  if (word.hotkey >= 0 && word.hotkey + 1 < cell) {
    // The hotkey's own foreground on the word's background, unless the two
    // are the same colour and the letter would vanish.
    const uint8_t fore = colours.Attr(Colour::kHotkey) & 0x0F;
    // With attr 0x70, a hotkey foreground of 0x0E gives 0x7E, while a foreground of 7 equals the
    // background and leaves 0x70.
    const uint8_t hot = fore == (attr >> 4) ? attr : static_cast<uint8_t>((attr & 0xF0) | fore);
    screen_.WriteAttr(std::string(1, word.text[static_cast<size_t>(word.hotkey)]),
                      col + 1 + word.hotkey, row, hot);
  }
}

void OptionChooser::ShowCurrent(const OptionBox& box, const OptionBoxLayout& layout, int i) {
  DrawWord(box, layout, i, true);
  if (description_shown_) {
    const OptionWord& word = box.words[static_cast<size_t>(i)];
    std::string_view text = word.description;
    if (text.size() == 1 && text.front() == menu_format::kExitDescription) text = kExitThisMenu;
    screen_.WriteAttr(Pad(text, std::min(settings_.screen_cols, screen_.columns())), 0,
                      settings_.description_row, screen_.colours().Attr(Colour::kValue));
  }
  Mouse& mouse = screen_.machine().mouse();
  mouse.MoveTo((layout.WordCol(box, i) + 1) * 8, layout.WordRow(box, i) * screen_.char_height());
  // The cell is read back after the move so that NextEvent does not take this jump for a movement
  // by the user.
  last_mouse_col_ = keys_.MouseCol();
  last_mouse_row_ = keys_.MouseRow();
}

OptionChooser::Event OptionChooser::NextEvent(const OptionBox& box, const OptionBoxLayout& layout,
                                              int current, bool drawn) {
  Machine& machine = screen_.machine();
  if (drawn && machine.mouse().Present()) {
    // While no key or button waits, the word under a moving pointer becomes
    // current.
    while (!keys_.InputWaiting()) {
      const int col = keys_.MouseCol(), row = keys_.MouseRow();
      if (col != last_mouse_col_ || row != last_mouse_row_) {
        last_mouse_col_ = col;
        last_mouse_row_ = row;
        const int hit = layout.WordAt(box, col, row);
        // Over a separator, the frame or the screen outside, the current word stays as it is.
        if (hit != current && Selectable(box, hit)) return Event{true, hit, 0, false};
      }
      machine.IdleWait();
    }
  }
  // Asked before the key is read, because reading it can change whether a macro is running, and
  // InvalidKey must know where this key came from.
  const bool from_macro = keys_.hooks().macro_running && keys_.hooks().macro_running();
  return Event{false, 0, keys_.ReadKeyCode(), from_macro};
}

void OptionChooser::InvalidKey(bool from_macro) {
  if (from_macro && hooks_.macro_syntax_error) {
    hooks_.macro_syntax_error();
    return;
  }
  keys_.ErrorBeep();
}

// The box is a copy, since hotkeys and a possible column split are written into it. Separators
// count in the returned number, as they hold a place in the list.
int OptionChooser::ChooseOption(OptionBox box, int choice) {
  const int n = box.Count();
  AssignHotkeys(box);
  bool any = false;
  for (int i = 0; i < n; ++i) any = any || Selectable(box, i);
  if (!any) {
    keys_.ErrorBeep();
    return n + 1;
  }
  // A choice outside the list is clamped, so 0 starts on the first word, and a separator is passed
  // over downwards. The test above ensures n is at least 1, as std::clamp needs a lower bound no
  // greater than the upper.
  int current = SelectableAt(box, std::clamp(choice, 1, n) - 1, +1);
  const bool macro = keys_.hooks().macro_running && keys_.hooks().macro_running();
  const bool panel = !hooks_.panel_updating || hooks_.panel_updating();
  // A running macro's way through the menu tree is not drawn at the top.
  const bool drawn = panel && !(macro && state_.depth <= 1 && state_.tree_level > 0);
  // Needed even when nothing is drawn: it may split the box into columns, which changes what Left
  // and Right do.
  OptionBoxLayout layout = PlaceBox(box);
  if (drawn) Open(box, layout);

  int chosen = -1;
  bool escaped = false;
  while (chosen < 0 && !escaped) {
    if (drawn) ShowCurrent(box, layout, current);
    Event event = NextEvent(box, layout, current, drawn);
    int next = current;
    if (event.hover) {
      next = event.index;
    } else {
      const int h = box.column_height;
      switch (event.key) {
        case key::kDown:
        case ' ':
          next = StepFrom(box, current, +1);
          break;
        case key::kUp:
        case key::kBackspace:
          next = StepFrom(box, current, -1);
          break;
        case key::kRight:
          if (box.Columns() == 1) {
            next = StepFrom(box, current, +1);
          } else {
            // From the first column, the same row of the second lies h words on. Where the second
            // column is shorter, its last word is taken: with 7 words and h 4, Right from 3 goes
            // to min(7, 6) = 6.
            next = current < h ? std::min(current + h, n - 1) : current - h;
            next = SelectableAt(box, next, +1);
          }
          break;
        case key::kLeft:
          if (box.Columns() == 1) {
            next = StepFrom(box, current, -1);
          } else {
            next = current >= h ? current - h : std::min(current + h, n - 1);
            next = SelectableAt(box, next, -1);
          }
          break;
        case key::kHome:
          next = SelectableAt(box, 0, +1);
          break;
        case key::kEnd:
          next = SelectableAt(box, n - 1, -1);
          break;
        case key::kEnter:
          chosen = current;
          break;
        case key::kEsc:
          // ESC may stand for a mouse button; a button still held would be read as another ESC by
          // whatever asks for a key next.
          if (keys_.OtherButton()) keys_.WaitButtonsReleased();
          escaped = true;
          break;
        case key::kGoto:
          // F5 and the left button arrive as the same code, and only the button's state tells them
          // apart.
          if (!keys_.LeftButton()) {
            InvalidKey(event.from_macro);  // F5
            break;
          }
          {
            // The word is looked up before the release is awaited, so the place of the press
            // counts. A click that hits no selectable word changes nothing.
            const int hit = drawn ? layout.WordAt(box, keys_.MouseCol(), keys_.MouseRow()) : -1;
            keys_.WaitButtonsReleased();
            if (Selectable(box, hit)) chosen = hit;
          }
          break;
        case '.': {
          const int screen_cols = std::max(3, std::min(settings_.screen_cols, screen_.columns()));
          // The saved screen must be put back before the layout changes, and the new place saved
          // by Open. With 80 columns and width 20 the box jumps from column 0 to 58; from any
          // other column it goes to 0.
          if (drawn) Close();
          settings_.menu_col = settings_.menu_col > 0 ? 0 : screen_cols - layout.width - 2;
          layout = PlaceBox(box);
          if (drawn) Open(box, layout);
          break;
        }
        // ReadKeyCode has already beeped for a refused Alt key, so a second beep is avoided.
        case key::kNone:
          break;
        default: {
          const char upper = ChooseUpperAscii(static_cast<char>(event.key));
          int hit = -1;
          for (int i = 0; i < n && hit < 0; ++i) {
            const OptionWord& word = box.words[static_cast<size_t>(i)];
            if (word.hotkey >= 0 && word.text[static_cast<size_t>(word.hotkey)] != '\0' &&
                ChooseUpperAscii(word.text[static_cast<size_t>(word.hotkey)]) == upper) {
              hit = i;
            }
          }
          if (hit >= 0) {
            chosen = hit;
          } else {
            InvalidKey(event.from_macro);
          }
          break;
        }
      }
    }
    // Only the old word loses its highlight here; ShowCurrent draws the new one at the top of the
    // loop.
    if (next != current) {
      if (drawn) DrawWord(box, layout, current, false);
      current = next;
    }
  }
  if (drawn) Close();
  if (escaped) return n + 1;
  const int depth = state_.depth;
  // Kept for the path rows of deeper boxes. After ESC this is not reached, so the earlier entry
  // stays.
  if (depth >= 1 && depth <= MenuState::kPathDepths) {
    state_.path[static_cast<size_t>(depth)] =
        UpperText(std::string_view(box.words[static_cast<size_t>(chosen)].text)
                      .substr(0, MenuState::kPathMax));
  }
  return chosen + 1;
}

}  // namespace planix
