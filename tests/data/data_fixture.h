// The data commands' tests: the structural commands' fixture (cells by
// address, values as the user sees them, the store's own checks) with the
// data commands' ranges registered in its store.
#pragma once

#include "../commands/structure_fixture.h"
#include "data/data_settings.h"

namespace planix {

// A dialogue whose field boxes are scripted: each box records its title and
// fields, applies the next edits (field index -> new value) and answers the
// next choice (0 = ESC; none left: ESC).
struct FormDialogue : ScriptedDialogue {
  struct Answer {
    int choice = 0;
    std::vector<std::pair<size_t, std::string>> edits;
  };
  std::deque<Answer> boxes;
  std::vector<std::string> titles;
  std::vector<std::vector<BoxField>> shown;

  int EditFieldsBox(std::string_view title, std::span<BoxField> fields, int, int) override {
    titles.emplace_back(title);
    shown.emplace_back(fields.begin(), fields.end());
    if (boxes.empty()) return 0;
    Answer answer = boxes.front();
    boxes.pop_front();
    for (auto& [index, value] : answer.edits) fields[index].value = value;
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
