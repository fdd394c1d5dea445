// The field box of Prompts: labelled fields edited in place (graph titles
// and legends, and the record form of the data commands).
#include <algorithm>
#include <vector>

#include "ui/colour_table.h"
#include "ui/edit_line.h"
#include "ui/key_input.h"
#include "ui/prompt.h"
#include "ui/text_screen.h"
#include "ui/worksheet_display.h"

namespace planix {

namespace {

constexpr size_t kNameSlot = 13;  // characters per name in the names table
constexpr int kBoxTop = 3;
constexpr int kCentreFlag = 256;

// Only a to z change; digits, signs and codes above 127 come back as they are.
char FieldBoxUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string NameOf(const BoxField& field) {
  return field.name.substr(0, kNameSlot);
}

// Codes from 32 up count as typed characters. In a form the movement keys are tried first, so a
// key reaches this test when form_move has refused it.
bool EditKey(KeyCode key) {
  return key >= 32 || key == key::kEdit || key == key::kBackspace || key == key::kDel;
}

}  // namespace

// Returns the 1-based number of the field the box ended on, or 0 after Esc or when there are no
// fields. A null form means the plain box. Values are written into fields as each edit ends, so
// Esc at the box itself does not undo earlier edits.
int Prompts::EditFieldsBox(std::string_view title, std::span<BoxField> fields, int width,
                           int choice, FieldBoxForm* form) {
  const int count = static_cast<int>(fields.size());
  // Set first so that the early return and Esc both report Esc; form_move overwrites it when a
  // movement key ends the box.
  if (form != nullptr) form->end_key = key::kEsc;
  if (count == 0) {
    keys_.ErrorBeep();
    return 0;
  }
  const DisplaySettings& settings = display_.settings();
  const int cols = settings.screen_cols;
  width = std::clamp(width, 1, std::max(cols - 8, 1));
  // A form's field edits with its own width; the plain box's fields share one.
  std::vector<int> widths(static_cast<size_t>(count), width);
  int widest = width;
  if (form != nullptr) {
    // form->widths may be shorter than the field list; the fields past its end keep the common
    // width.
    for (size_t i = 0; i < widths.size() && i < form->widths.size(); ++i) {
      widths[i] = std::clamp(form->widths[i], 1, std::max(cols - 8, 1));
    }
    widest = *std::max_element(widths.begin(), widths.end());
  }
  const int top = form != nullptr ? form->top_row : kBoxTop;
  const int step = form != nullptr ? std::max(form->row_step, 1) : 1;
  int longest = 0;
  std::vector<int> rows(static_cast<size_t>(count));
  // The first field lies one step under the top frame, and next_row ends up as the bottom frame's
  // row. With top 3, step 2 and two fields, the rows are 5 and 7 and the frame is at 9.
  int next_row = top + step;
  for (int i = 0; i < count; ++i) {
    const std::string name = form != nullptr ? fields[static_cast<size_t>(i)].name
                                             : NameOf(fields[static_cast<size_t>(i)]);
    longest = std::max(longest, static_cast<int>(name.size()));
    rows[static_cast<size_t>(i)] = next_row;
    // In the graph boxes a name holding "." takes two rows.
    next_row += form == nullptr && name.find('.') != std::string::npos ? 2 : step;
  }
  if (form == nullptr) next_row -= step - 1;
  // " name: value " inside the frame.
  int inner = std::min(longest + widest + 4, cols - 2);
  if (form != nullptr && form->box_width > 0) inner = std::min(form->box_width, cols - 2);
  // Plain box on 80 columns, longest name 8, width 30: inner is 42, left is 40 - 20 - 2 = 18 and
  // right is 61. value_col is then 30, just behind the blank, the name and ": ". The upper clamp
  // keeps the right frame on the screen.
  const int left =
      form != nullptr
          ? std::clamp(cols / 2 - (inner + 2) / 2, 0, std::max(cols - inner - 2, 0))
          : std::clamp(cols / 2 - (longest + width + 2) / 2 - 2, 0,
                       std::max(cols - inner - 2, 0));
  const int right = left + inner + 1;
  const int bottom = std::min(next_row, settings.screen_rows - 1);
  const ColourTable& colours = screen_.colours();
  const int value_col = left + 2 + longest + 2;

  // Undoes the saved rectangles on every way out, so rects must go up right after each SaveRect
  // that is to last as long as the box.
  struct Restore {
    TextScreen& screen;
    int rects = 0;
    ~Restore() {
      for (; rects > 0; --rects) screen.RestoreRect();
    }
  } restore{screen_};
  // Declared before the guard below because the guard holds a reference to it. Destructors run in
  // reverse, so the indicator is put back before the rectangles are.
  const std::string before_indicator = display_.mode_indicator();
  struct RestoreIndicator {
    WorksheetDisplay& display;
    const std::string& text;
    bool changed = false;
    ~RestoreIndicator() {
      if (changed) display.ShowModeIndicator(text);
    }
  } restore_indicator{display_, before_indicator};
  if (form != nullptr) {
    screen_.SaveRect(0, settings.panel_row, cols, 1);
    ++restore.rects;
    screen_.WriteAttr(Pad(form->top_line, cols), 0, settings.panel_row,
                      colours.Attr(Colour::kMenuBk));
    if (!form->indicator.empty()) {
      display_.ShowModeIndicator(form->indicator);
      restore_indicator.changed = true;
    }
  }
  screen_.SaveRect(left, top, inner + 2, bottom - top + 1);
  ++restore.rects;

  auto draw_field = [&](int i, bool current) {
    const BoxField& field = fields[static_cast<size_t>(i)];
    const int row = rows[static_cast<size_t>(i)];
    // On a short screen bottom is cut to the last row; a field that would land on or under the
    // frame is not drawn.
    if (row >= bottom) return;
    std::string text = Pad(form != nullptr ? field.name : NameOf(field), longest);
    // A field without a value gets two blanks in place of ": ", so the columns still line up.
    text += field.has_value ? ": " : "  ";
    text += Pad(field.has_value ? field.value : std::string(), widths[static_cast<size_t>(i)]);
    screen_.WriteAttr(Pad(" " + text, inner), left + 1, row,
                      colours.Attr(current ? Colour::kMenuFr : Colour::kMenuBk));
  };
  auto draw_all = [&](int current) {
    // DrawBox takes the current text attribute, so the caller's is kept and put back. The title
    // goes over the top frame and must follow DrawBox.
    const uint8_t saved = screen_.text_attr();
    screen_.SetColour(Colour::kMenuBk);
    screen_.DrawBox(left, top, right, bottom);
    screen_.SetTextAttr(saved);
    screen_.WriteAttr(Pad(title, kCentreFlag + inner), left + 1, top,
                      colours.Attr(Colour::kMenuBk));
    for (int i = 0; i < count; ++i) draw_field(i, i == current);
  };

  int current = std::clamp(choice - 1, 0, count - 1);
  // The old field is drawn plain while current still names it; only then does current change.
  auto move_to = [&](int field) {
    draw_field(current, false);
    current = field;
    draw_field(current, true);
  };
  // A form's movement keys; false for any other key. A move past the last
  // field or before the first ends the box, as do the paging keys.
  auto form_move = [&](KeyCode key, bool& ended) {
    ended = false;
    switch (key) {
      case key::kEnter:
      case key::kDown:
        // Enter on the last field is reported as kDown, so the caller sees one and the same move
        // past the end.
        if (current == count - 1) {
          form->end_key = key::kDown;
          ended = true;
        } else {
          move_to(current + 1);
        }
        return true;
      case key::kUp:
        if (current == 0) {
          form->end_key = key::kUp;
          ended = true;
        } else {
          move_to(current - 1);
        }
        return true;
      case key::kHome:
        move_to(0);
        return true;
      case key::kEnd:
        move_to(count - 1);
        return true;
      case key::kPgUp:
      case key::kPgDn:
      case key::kCtrlPgUp:
      case key::kCtrlPgDn:
        form->end_key = key;
        ended = true;
        return true;
      default:
        return false;
    }
  };
  draw_all(current);
  while (true) {
    KeyCode key = keys_.ReadKeyCode();
    if (key == key::kEsc) {
      command_done_ = false;
      return 0;
    }
    if (form != nullptr) {
      bool ended = false;
      if (form_move(key, ended)) {
        if (!ended) continue;
        command_done_ = true;
        return current + 1;
      }
    } else {
      if (key == key::kEnter) {
        command_done_ = true;
        return current + 1;
      }
      if (key == key::kDown || key == key::kUp) {
        // Adding count - 1 steps back without a negative remainder: with 4 fields, Up from index 0
        // gives (0 + 3) % 4 = 3.
        move_to((current + (key == key::kDown ? 1 : count - 1)) % count);
        continue;
      }
      int hotkey = -1;
      // In the plain box a first letter wins over typing: it moves to the first field whose name
      // starts with it, and a later field with the same letter is not reached this way. Characters
      // that match no name go on to start an edit.
      for (int i = 0; i < count && key >= 32; ++i) {
        const std::string name = NameOf(fields[static_cast<size_t>(i)]);
        if (!name.empty() &&
            FieldBoxUpper(name.front()) == FieldBoxUpper(static_cast<char>(key))) {
          hotkey = i;
          break;
        }
      }
      if (hotkey >= 0) {
        move_to(hotkey);
        // A field without a value has nothing to edit, so its letter chooses it at once.
        if (!fields[static_cast<size_t>(current)].has_value) {
          command_done_ = true;
          return current + 1;
        }
        continue;
      }
    }
    BoxField& field = fields[static_cast<size_t>(current)];
    if (!EditKey(key) || !field.has_value) continue;
    const int field_width = widths[static_cast<size_t>(current)];
    // Typing replaces the value; F2, Backspace and Del work on it.
    std::string value = key >= 32 ? std::string() : field.value;
    // New text stops at the field's width; a stored value that is already
    // longer (a label wider than its column) is edited whole, never cut.
    const int limit = std::max(field_width, static_cast<int>(value.size()));
    ScopedMaxEntryLength length(edit_line_, limit);
    edit_line_.set_edit_mode(key == key::kEdit);
    edit_line_.set_cursor(static_cast<int>(value.size()));
    const std::string indicator = display_.mode_indicator();
    const int row = rows[static_cast<size_t>(current)];
    // The edit line runs to the screen's edge: what lies right of the value,
    // the frame included, is put back afterwards.
    screen_.SaveRect(right, row, cols - right, 1);
    // F2 has done its work by switching edit mode on, so Run gets kNone for it; other keys are
    // passed on as the first key of the edit.
    const KeyCode end = edit_line_.Run(value, value_col, row, key == key::kEdit ? key::kNone : key);
    screen_.RestoreRect();
    edit_line_.set_edit_mode(false);
    if (display_.mode_indicator() != indicator) display_.ShowModeIndicator(indicator);
    // Esc here drops this edit alone and the box stays open.
    if (end != key::kEsc) {
      if (static_cast<int>(value.size()) > limit) value.resize(static_cast<size_t>(limit));
      field.value = std::move(value);
    }
    draw_field(current, true);
    if (form != nullptr) {
      bool ended = false;
      // The key that ended the edit also moves: Down stores the value and goes on, and Enter on
      // the last field ends the form.
      if (end != key::kEsc && form_move(end, ended) && ended) {
        command_done_ = true;
        return current + 1;
      }
      continue;
    }
    // In the plain box Enter just stores the value; a second Enter, read by the main loop, closes
    // the box.
    if (end == key::kDown || end == key::kUp) {
      move_to((current + (end == key::kDown ? 1 : count - 1)) % count);
    }
  }
}

}  // namespace planix
