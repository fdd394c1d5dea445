// The data commands' tests: the structural commands' fixture (cells by
// address, values as the user sees them, the store's own checks) with the
// data commands' ranges registered in its store.
#pragma once

#include "../commands/structure_fixture.h"
#include "data/data_settings.h"

namespace planix {

// A dialogue whose field boxes are scripted: each box records its title,
// fields, starting field and form, applies the next edits (field index ->
// new value) and ends on the answer's field with its key (choice 0: ESC;
// none left: ESC).
struct FormDialogue : ScriptedDialogue {
  struct Answer {
    int choice = 0;
    std::vector<std::pair<size_t, std::string>> edits;
    uint8_t key = dialogue_key::kDown;  // a form's ending key
  };
  std::deque<Answer> boxes;
  std::vector<std::string> titles;
  std::vector<std::vector<BoxField>> shown;
  std::vector<int> starts;  // the field each box started on
  std::vector<FieldBoxForm> layouts;

  int EditFieldsBox(std::string_view title, std::span<BoxField> fields, int, int choice,
                    FieldBoxForm* form) override {
    titles.emplace_back(title);
    shown.emplace_back(fields.begin(), fields.end());
    starts.push_back(choice);
    if (form != nullptr) layouts.push_back(*form);
    Answer answer;
    if (!boxes.empty()) {
      answer = boxes.front();
      boxes.pop_front();
    }
    for (auto& [index, value] : answer.edits) fields[index].value = value;
    if (form != nullptr) form->end_key = answer.choice == 0 ? dialogue_key::kEsc : answer.key;
    return answer.choice;
  }
};

struct DataFixture : StructureFixture {
  DataFixture() {
    context.data = &data;
    form_context.data = &data;
  }

  DataSettings data{store.range_registry()};
  FormDialogue forms;
  // The same sheet, asked through the scripted field boxes.
  CommandContext form_context{store, engine, forms, window, state, entry_store, jobs, {}};

  // The values of one column over rows first..last, joined by " ".
  std::string Column(std::string_view column, int first, int last) {
    std::string out;
    for (int r = first; r <= last; ++r) {
      if (!out.empty()) out += ' ';
      out += Value(std::string(column) + std::to_string(r));
    }
    return out;
  }
};

}  // namespace planix
