// The field box of Prompts: labelled fields edited in place (graph titles
// and legends).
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

char FieldBoxUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string NameOf(const BoxField& field) {
  return field.name.substr(0, kNameSlot);
}

bool EditKey(KeyCode key) {
  return key >= 32 || key == key::kEdit || key == key::kBackspace || key == key::kDel;
}

}  // namespace

int Prompts::EditFieldsBox(std::string_view title, std::span<BoxField> fields, int width,
                           int choice) {
  const int count = static_cast<int>(fields.size());
  if (count == 0) {
    keys_.ErrorBeep();
    return 0;
  }
  const DisplaySettings& settings = display_.settings();
  const int cols = settings.screen_cols;
  width = std::clamp(width, 1, std::max(cols - 8, 1));
  int longest = 0;
  std::vector<int> rows(static_cast<size_t>(count));
  int next_row = kBoxTop + 1;
  for (int i = 0; i < count; ++i) {
    const std::string name = NameOf(fields[static_cast<size_t>(i)]);
    longest = std::max(longest, static_cast<int>(name.size()));
    rows[static_cast<size_t>(i)] = next_row;
    next_row += name.find('.') != std::string::npos ? 2 : 1;
  }
  // " name: value " inside the frame.
  const int inner = std::min(longest + width + 4, cols - 2);
  const int left =
      std::clamp(cols / 2 - (longest + width + 2) / 2 - 2, 0, std::max(cols - inner - 2, 0));
  const int right = left + inner + 1;
  const int bottom = std::min(next_row, settings.screen_rows - 1);
  const ColourTable& colours = screen_.colours();
  const int value_col = left + 2 + longest + 2;

  screen_.SaveRect(left, kBoxTop, inner + 2, bottom - kBoxTop + 1);
  struct Restore {
    TextScreen& screen;
    ~Restore() { screen.RestoreRect(); }
  } restore{screen_};

  auto draw_field = [&](int i, bool current) {
    const BoxField& field = fields[static_cast<size_t>(i)];
    const int row = rows[static_cast<size_t>(i)];
    if (row >= bottom) return;
    std::string text = Pad(NameOf(field), longest);
    text += field.has_value ? ": " : "  ";
    text += Pad(field.has_value ? field.value : std::string(), width);
    screen_.WriteAttr(Pad(" " + text, inner), left + 1, row,
                      colours.Attr(current ? Colour::kMenuFr : Colour::kMenuBk));
  };
  auto draw_all = [&](int current) {
    const uint8_t saved = screen_.text_attr();
    screen_.SetColour(Colour::kMenuBk);
    screen_.DrawBox(left, kBoxTop, right, bottom);
    screen_.SetTextAttr(saved);
    screen_.WriteAttr(Pad(title, kCentreFlag + inner), left + 1, kBoxTop,
                      colours.Attr(Colour::kMenuBk));
    for (int i = 0; i < count; ++i) draw_field(i, i == current);
  };

  int current = std::clamp(choice - 1, 0, count - 1);
  draw_all(current);
  while (true) {
    KeyCode key = keys_.ReadKeyCode();
    if (key == key::kEsc) {
      command_done_ = false;
      return 0;
    }
    if (key == key::kEnter) {
      command_done_ = true;
      return current + 1;
    }
    if (key == key::kDown || key == key::kUp) {
      draw_field(current, false);
      current = (current + (key == key::kDown ? 1 : count - 1)) % count;
      draw_field(current, true);
      continue;
    }
    int hotkey = -1;
    for (int i = 0; i < count && key >= 32; ++i) {
      const std::string name = NameOf(fields[static_cast<size_t>(i)]);
      if (!name.empty() && FieldBoxUpper(name.front()) == FieldBoxUpper(static_cast<char>(key))) {
        hotkey = i;
        break;
      }
    }
    if (hotkey >= 0) {
      draw_field(current, false);
      current = hotkey;
      draw_field(current, true);
      if (!fields[static_cast<size_t>(current)].has_value) {
        command_done_ = true;
        return current + 1;
      }
      continue;
    }
    BoxField& field = fields[static_cast<size_t>(current)];
    if (!EditKey(key) || !field.has_value) continue;
    // Typing replaces the value; F2, Backspace and Del work on it.
    std::string value = key >= 32 ? std::string() : field.value;
    ScopedMaxEntryLength length(edit_line_, width);
    edit_line_.set_edit_mode(key == key::kEdit);
    edit_line_.set_cursor(static_cast<int>(value.size()));
    const std::string indicator = display_.mode_indicator();
    const int row = rows[static_cast<size_t>(current)];
    // The edit line runs to the screen's edge: what lies right of the value,
    // the frame included, is put back afterwards.
    screen_.SaveRect(right, row, cols - right, 1);
    const KeyCode end = edit_line_.Run(value, value_col, row, key == key::kEdit ? key::kNone : key);
    screen_.RestoreRect();
    edit_line_.set_edit_mode(false);
    if (display_.mode_indicator() != indicator) display_.ShowModeIndicator(indicator);
    if (end != key::kEsc) {
      if (static_cast<int>(value.size()) > width) value.resize(static_cast<size_t>(width));
      field.value = std::move(value);
    }
    draw_field(current, true);
    if (end == key::kDown || end == key::kUp) {
      draw_field(current, false);
      current = (current + (end == key::kDown ? 1 : count - 1)) % count;
      draw_field(current, true);
    }
  }
}

}  // namespace planix
