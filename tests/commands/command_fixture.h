// Commands run against a real cell store and formula engine, with scripted
// answers in place of the screen: each question takes the next answer of its
// kind, and a question with no answer left is answered with ESC.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "commands/command_context.h"
#include "commands/dialogue.h"
#include "commands/job_services.h"
#include "commands/store_entry.h"
#include "commands/sheet_window.h"
#include "formula/formula_engine.h"
#include "store/cell_store.h"
#include "store/error_state.h"
#include "store/memory_manager.h"

namespace planix {

// The column comes first and both numbers count from 0, so At(2, 1) is C2.
inline CellRef At(int column, int row) {
  return CellRef{static_cast<int16_t>(column), static_cast<int16_t>(row)};
}
inline RangeRef Span(int c1, int r1, int c2, int r2) {
  return RangeRef::Of(At(c1, r1), At(c2, r2));
}

// Answers a command's questions from queues and logs what was asked. A question takes the front
// entry of the queue for its kind. The text, number, range and option questions also note in done
// whether they were answered, and CommandDone reports that for the latest of them. Running out
// acts as ESC, so a command never waits for input.
class ScriptedDialogue : public Dialogue {
 public:
  std::deque<int> choices;                     // ChooseOption answers
  std::deque<std::optional<int>> integers;     // AskInteger; nullopt = ESC
  std::deque<std::optional<RangeRef>> ranges;  // every range question
  std::deque<std::optional<std::string>> texts;
  std::deque<int> picks;
  // AdjustColumnWidth: the widths applied in turn, then the ending (true:
  // Enter, false: ESC).
  std::vector<int> width_steps;
  bool width_accepted = true;

  std::vector<std::string> asked;  // every prompt, option text and title
  std::vector<int> preselected;    // ChooseOption's `choice`
  std::vector<std::string> errors;
  std::vector<std::string> offered_texts;
  std::vector<int> offered_integers;
  bool done = true;

  // The offered text is logged before the scripted one replaces it, and on ESC the caller's text
  // stays as it was. The length limit is logged but not applied.
  uint8_t AskText(std::string_view prompt, std::string& answer,
                  const TextPromptOptions& options) override {
    asked.emplace_back(prompt);
    offered_texts.push_back(answer);
    max_lengths.push_back(options.max_length);
    std::optional<std::string> next = Next(texts);
    done = next.has_value();
    if (!next) return dialogue_key::kEsc;
    answer = *next;
    return dialogue_key::kEnter;
  }
  uint8_t AskTextInBox(std::string_view prompt, std::string& answer,
                       const TextPromptOptions& options) override {
    return AskText(prompt, answer, options);
  }
  uint8_t ChooseFile(std::string_view prompt, std::string& answer, std::string_view mask) override {
    masks.emplace_back(mask);
    return AskText(prompt, answer, {});
  }
  std::vector<std::string> masks;  // ChooseFile's masks, in order
  // Answers come from the integers queue, so a script can give whole numbers only. The offered
  // value is cut to an integer for the log, 2.5 becoming 2, but ESC leaves the caller's 2.5
  // untouched.
  bool AskNumber(std::string_view prompt, double& value) override {
    int v = static_cast<int>(value);
    const bool ok = AskInteger(-32767, 32767, prompt, v);
    if (ok) value = v;
    return ok;
  }
  // The limits are logged, not enforced: a scripted 500 is returned even when high is 72, so
  // scripts have to keep to the range themselves.
  bool AskInteger(int low, int high, std::string_view prompt, int& value) override {
    asked.emplace_back(prompt);
    offered_integers.push_back(value);
    bounds.emplace_back(low, high);
    std::optional<int> next = Next(integers);
    done = next.has_value();
    if (next) value = *next;
    return done;
  }
  bool AskRange(std::string_view title, RangeRef& range) override {
    asked.emplace_back(title);
    return TakeRange(range);
  }
  bool AskRangeWithDefault(std::string_view prompt, RangeRef& range, int) override {
    asked.emplace_back(prompt);
    return TakeRange(range);
  }
  bool PointRange(std::string_view prompt, bool, RangeRef& range) override {
    asked.emplace_back(prompt);
    return TakeRange(range);
  }
  const std::string& RangeText() const override { return range_text_; }
  int ChooseOption(std::string_view option_text, std::span<const std::string> descriptions,
                   int choice) override {
    asked.emplace_back(option_text);
    preselected.push_back(choice);
    description_counts.push_back(static_cast<int>(descriptions.size()));
    int words = 0;
    bool in_word = false;
    // Options are counted as runs of non-blanks, so extra or trailing blanks add nothing: "Trace
    // CrossRef OverView Quit " has 4.
    for (char c : option_text) {
      if (c == ' ') {
        in_word = false;
      } else if (!in_word) {
        in_word = true;
        ++words;
      }
    }
    // With no choice left the result is one past the last option, 5 for a menu of 4, and done
    // turns false. A scripted number outside 1 to words is returned as it is, also with done
    // false.
    if (choices.empty()) {
      done = false;
      return words + 1;
    }
    const int next = choices.front();
    choices.pop_front();
    done = next >= 1 && next <= words;
    return next;
  }
  std::string MessageEntry(int index) override { return "entry " + std::to_string(index); }
  // Returns -1 when nothing is scripted. Unlike ChooseOption it leaves done as the question before
  // set it.
  int PickFromList(std::span<const std::string> items, int, std::string_view title) override {
    asked.emplace_back(title);
    pick_items.assign(items.begin(), items.end());
    if (picks.empty()) return -1;
    const int next = picks.front();
    picks.pop_front();
    return next;
  }
  void ShowError(std::string_view message) override { errors.emplace_back(message); }
  void ShowMessageBox(int, std::string_view) override {}
  int EditFieldsBox(std::string_view, std::span<BoxField>, int, int, FieldBoxForm*) override {
    return 0;
  }
  // The steps are applied whatever the ending, so after false it is up to the command to undo
  // them. They are not used up: a second call applies the same steps unless the test replaces
  // them.
  bool AdjustColumnWidth(int column, int start_width, int max_width,
                         const std::function<void(int)>& apply) override {
    width_column = column;
    width_start = start_width;
    width_max = max_width;
    for (int w : width_steps) apply(w);
    done = width_accepted;
    return width_accepted;
  }
  bool CommandDone() const override { return done; }

  std::vector<int> max_lengths;
  std::vector<std::pair<int, int>> bounds;
  std::vector<int> description_counts;
  std::vector<std::string> pick_items;
  int width_column = -1, width_start = -1, width_max = -1;

 private:
  // An empty queue and a scripted nullopt look the same to the caller, but the nullopt is taken
  // off, so the next question gets the entry after it.
  template <class T>
  static std::optional<T> Next(std::deque<std::optional<T>>& queue) {
    if (queue.empty()) return std::nullopt;
    std::optional<T> next = queue.front();
    queue.pop_front();
    return next;
  }
  // The three range questions share this queue, so their answers must stand in the order the
  // command asks. The range is normalized before it is handed over; on ESC the caller's range
  // stays as it was.
  bool TakeRange(RangeRef& range) {
    std::optional<RangeRef> next = Next(ranges);
    done = next.has_value();
    if (next) range = next->Normalized();
    return done;
  }
  std::string range_text_;
};

// Plays the sheet window from plain fields: tests set the pointer, format and widths directly and
// read back counters and lists of calls, as nothing is drawn.
class FakeWindow : public SheetWindow {
 public:
  CellRef cursor{};
  uint8_t global_format = 0x71;
  int global_width = 9;
  int window_width = 72;
  int page_length = kDefaultPageLength;
  std::vector<CellRef> gone_to;
  std::vector<CellRef> progress;
  int redraws = 0;
  int width_changes = 0;
  int picture_changes = 0;
  int resets = 0;
  int beeps = 0;

  CellRef CurrentCell() const override { return cursor; }
  void GoTo(CellRef cell) override {
    gone_to.push_back(cell);
    cursor = cell;
  }
  uint8_t GlobalFormat() const override { return global_format; }
  void SetGlobalFormat(uint8_t format) override { global_format = format; }
  int GlobalWidth() const override { return global_width; }
  void SetGlobalWidth(int width) override { global_width = width; }
  int WindowWidth() const override { return window_width; }
  int PageLength() const override { return page_length; }
  void ColumnWidthsChanged() override { ++width_changes; }
  void RedrawWindow() override { ++redraws; }
  void RedrawScreen() override { ++redraws; }
  void ShowProgress(CellRef cell) override { progress.push_back(cell); }
  void EndProgress() override {}
  void PicturesChanged() override { ++picture_changes; }
  // Puts back the starting width, format and pointer. Window width, page length and the logs stay,
  // so a test can still read them.
  void ResetWindows() override {
    ++resets;
    global_width = 9;
    global_format = 0x71;
    cursor = CellRef{};
  }
  void WindowsReloaded() override { ++reloads; }
  void ClearControlPanel() override {}
  // Every SetPointerBounds, in order (an unset range: the whole sheet).
  std::vector<RangeRef> bounds_set;
  void SetPointerBounds(RangeRef bounds) override { bounds_set.push_back(bounds); }
  int reloads = 0;
  void TakeScreen() override { ++views; }
  void GiveBackScreen() override { --views; }
  int views = 0;
};

// Job services that count beeps and answer the break poll with ESC after a
// chosen number of polls (never by default).
class FakeJobs : public JobServices {
 public:
  int beeps = 0;
  int polls = 0;
  int break_after = -1;
  std::vector<std::string> busy_texts;
  bool busy = false;

  void Beep() override { ++beeps; }
  void StartBusy(std::string_view text) override {
    busy_texts.emplace_back(text);
    busy = true;
  }
  void PollBusy() override {}
  void EndBusy() override { busy = false; }
  // Polls count even while breaks are disabled. With break_after 2 the first two polls answer
  // false and later ones true; 0 breaks at the first poll and a negative number never does.
  bool BreakRequested() override {
    ++polls;
    return enabled_ && break_after >= 0 && polls > break_after;
  }
  void SetBreakEnabled(bool enabled) override { enabled_ = enabled; }
  bool break_enabled() const override { return enabled_; }

 private:
  bool enabled_ = true;
};

// Joins a real store and engine to the fakes, built afresh for each test. The order of the members
// matters: store, engine, entry_store and context take references to members above them, and
// members are built in the order they are declared.
struct CommandFixture : ::testing::Test {
  explicit CommandFixture(PoolOptions pool = {}) : memory(errors, pool) {}

  ErrorState errors;
  MemoryManager memory;
  CellStore store{memory, errors};
  FormulaEngine engine{store, errors};
  ScriptedDialogue dialogue;
  FakeWindow window;
  CommandState state;
  EntryStore entry_store{store, engine, errors};
  FakeJobs jobs;
  CommandContext context{store, engine, dialogue, window, state, entry_store, jobs, {}};

  void Number(CellRef cell, double value, int format = CellStore::kKeepFormat) {
    ASSERT_TRUE(store.StoreNumber(cell, value, format).ok());
  }
  void Label(CellRef cell, std::string_view text, int format = CellStore::kKeepFormat) {
    ASSERT_TRUE(store.StoreLabel(cell, text, format).ok());
  }
  void Formula(CellRef cell, std::string_view text) {
    ASSERT_TRUE(engine.EnterFormula(cell, text).ok()) << text;
  }
  // The format byte of a cell, or -1 when it has no record.
  int FormatOf(CellRef cell) {
    // The result is an int so that -1 stays apart from every format byte, 0 to 255.
    const BlockHandle record = store.FindCell(cell);
    return record ? store.FormatOf(record) : -1;
  }
  CellKind KindAt(CellRef cell) { return store.KindOfRecord(store.FindCell(cell)); }
};

}  // namespace planix
