/*
 * Turns recorded keystrokes into macro text and writes it down a column of labels. RecorderCommand
 * routes the menu choice; Compose is a toggle whose state is held by SettingsServices, so one call
 * starts recording and the next one stops it and produces the output. RecordedMacroLines builds
 * the text from the keys alone, without touching the sheet, and RecorderCompose then stores its
 * lines through StoreEntry.
 */
#include "commands/macro_recorder.h"

#include <algorithm>

#include "commands/dialogue.h"
#include "commands/questions.h"
#include "commands/settings_services.h"
#include "commands/sheet_window.h"
#include "commands/store_entry.h"
#include "store/cell_store.h"

namespace planix {

namespace {

constexpr uint8_t kRecorderEnter = 13;

}  // namespace

std::vector<std::string> RecordedMacroLines(std::span<const uint8_t> keys,
                                            const std::function<std::string_view(uint8_t)>& name_of) {
  std::vector<std::string> lines;
  std::string line;
  // The clear after the move matters: a moved-from string has no guaranteed content, and the next
  // token is appended to it.
  auto flush = [&] {
    if (!line.empty()) lines.push_back(std::move(line));
    line.clear();
  };
  auto append = [&](std::string token) {
    // A token stays whole in one cell.
    if (token.size() > kRecorderCellMax) {
      // Cutting to 239 characters and adding the brace gives exactly 240, so a shortened token
      // still ends in "}".
      token.resize(kRecorderCellMax - 1);
      token += '}';
    }
    if (line.size() + token.size() > kRecorderCellMax) flush();
    line += token;
    // A 38-character line that takes an 8-character token reaches 46 and is written out; at
    // exactly 40 it stays open.
    if (line.size() > kRecorderLineBreak) flush();
  };
  for (size_t i = 0; i < keys.size();) {
    const uint8_t key = keys[i];
    if (key == kRecorderEnter) {
      append("~");
      ++i;
      continue;
    }
    if (key == '{') {
      std::string literal;
      // Copies through the first "}", or to the last key if none follows. Keys inside the braces
      // skip the Enter, "/" and name handling.
      while (i < keys.size()) {
        literal += static_cast<char>(keys[i]);
        if (keys[i++] == '}') break;
      }
      append(std::move(literal));
      continue;
    }
    if (key == '/') flush();
    // An empty name_of is accepted and simply means that no key has a name.
    const std::string_view name = name_of ? name_of(key) : std::string_view();
    if (name.empty()) {
      append(std::string(1, static_cast<char>(key)));
      ++i;
      continue;
    }
    // Three equal keys named X become "{X 3}", a single one "{X}". Keys without a name are not
    // counted but written one by one.
    size_t run = 1;
    while (i + run < keys.size() && keys[i + run] == key) ++run;
    std::string token = "{" + std::string(name);
    if (run > 1) token += " " + std::to_string(run);
    token += "}";
    append(std::move(token));
    i += run;
  }
  flush();
  return lines;
}

namespace {

void RecorderCompose(CommandContext& context, SettingsServices& services) {
  if (!services.recording()) {
    services.ClearRecorded();
    services.SetRecording(true);
    services.ShowIndicator(kComposeIndicator);
    return;
  }
  services.SetRecording(false);
  // The keys are copied before the recorder is cleared, so the clear cannot take them away.
  std::vector<uint8_t> keys = services.RecordedKeys();
  services.ClearRecorded();
  // The keys that stopped the recorder; fewer may have been recorded.
  keys.resize(keys.size() > static_cast<size_t>(kRecorderStopKeys) ? keys.size() - kRecorderStopKeys
                                                                    : 0);
  RangeRef output = RangeRef::None();
  if (!context.dialogue.PointRange(kComposeOutputPrompt, false, output)) return;
  const CellRef first = output.Normalized().First();
  const std::vector<std::string> lines = RecordedMacroLines(
      keys, [&services](uint8_t key) { return services.MacroKeyName(key); });
  const char prefix = static_cast<char>(context.store.default_label_prefix());
  for (size_t i = 0; i < lines.size(); ++i) {
    const int row = first.row + static_cast<int>(i);
    // Lines that would fall below the last row are dropped.
    if (row >= kRowCount) break;
    const CellRef cell{first.column, static_cast<int16_t>(row)};
    if (context.entry.StoreEntry(std::string(1, prefix) + lines[i], cell) != EntryOutcome::kStored) break;
  }
  services.ShowIndicator(kComposeReady);
  context.window.RedrawScreen();
}

void RecorderStep(CommandContext& context, SettingsServices& services) {
  const int choice = AskQuestion(context.dialogue, OptionQuestion::kRecorderStep, kNoYesText,
                                 services.step_mode() ? 2 : 1);
  if (choice != 1 && choice != 2) return;
  services.SetStepMode(choice == 2);
  if (!services.step_mode()) return;
  int delay = services.step_delay();
  if (context.dialogue.AskInteger(0, kMacroDelayMax, kMacroDelayPrompt, delay)) {
    // The clamp holds the stored delay to 0..5000 whatever the dialogue hands back.
    services.SetStepDelay(std::clamp(delay, 0, kMacroDelayMax));
  }
}

}  // namespace

MenuAfter RecorderCommand(CommandContext& context) {
  SettingsServices* services = context.hooks.settings;
  if (services == nullptr) return MenuAfter::kClose;
  const int choice = AskQuestion(context.dialogue, OptionQuestion::kRecorder, kRecorderMenuText,
                                 context.state.recorder_choice);
  // An answer outside 1..4 leaves the remembered default as it was.
  if (choice >= 1 && choice <= 4) context.state.recorder_choice = choice;
  switch (choice) {
    case 1:
      RecorderCompose(context, *services);
      break;
    case 2:
      services->RunMacroPrompt();
      break;
    case 3:
      RecorderStep(context, *services);
      break;
    default:
      break;
  }
  return MenuAfter::kClose;
}

}  // namespace planix
