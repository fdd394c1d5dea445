/*
 * Runs three file-menu dialogues: erasing a file, viewing a directory and changing the current
 * one. Erasing and viewing first turn the kind menu into a file mask; an empty mask is the sign of
 * ESC and keeps the menu open. Past that question the menu closes, whether the work succeeded,
 * failed or was cancelled. Without files in the context each command returns at once and asks
 * nothing.
 */
#include "commands/directory_commands.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "commands/dialogue.h"
#include "commands/message_questions.h"
#include "commands/questions.h"
#include "commands/sheet_window.h"
#include "files/worksheet_files.h"

namespace planix {

namespace {

// The kind menu's masks: "*." and the kind's extension; 0 after ESC.
std::string AskKindMask(Dialogue& dialogue) {
  const int word = AskQuestion(dialogue, OptionQuestion::kFileKind, directory_prompt::kKinds, 1);
  switch (word) {
    case 1:
      return "*.W??";
    case 2:
      return "*.P??";
    case 3:
      return "*.*";
    default:
      return {};
  }
}

// The cap comes before the padding because DirectoryPad only lengthens a text; a longer number
// would push the rest of the line to the right.
std::string DirectoryWidth8(uint64_t n) {
  return std::to_string(std::min<uint64_t>(n, 99999999));
}

std::string DirectoryPad(std::string text, size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

}  // namespace

std::string FreeSpaceLine(uint64_t total, uint64_t free) {
  // Free space above the total is cut to the total, so the percentage never passes 100.0, which
  // just fills its five columns.
  free = std::min(free, total);
  char percent[16];
  // The total is tested first, so a disk reporting zero bytes shows 0.0 instead of dividing by
  // zero; 250 free of 1000 shows 25.0.
  std::snprintf(percent, sizeof percent, "%5.1f",
                total == 0 ? 0.0 : 100.0 * static_cast<double>(free) / static_cast<double>(total));
  return " Free:" + DirectoryPad(DirectoryWidth8(free), 8) + " Bytes (" + percent +
         "), Total:" + DirectoryPad(DirectoryWidth8(total), 8) + " Bytes";
}

MenuAfter EraseFileCommand(CommandContext& context) {
  if (context.files == nullptr) return MenuAfter::kClose;
  WorksheetFiles& files = *context.files;
  Dialogue& dialogue = context.dialogue;
  const std::string mask = AskKindMask(dialogue);
  if (mask.empty()) return MenuAfter::kStay;
  // The browser may not touch it, but the name is the sheet's: keep it.
  const std::string kept_name = files.current_name();
  std::string name;
  if (dialogue.ChooseFile(directory_prompt::kErase, name, mask) == dialogue_key::kEsc ||
      name.empty()) {
    return MenuAfter::kClose;
  }
  std::string path = name;
  // A bare name gets the current directory put directly in front, with no separator added here. A
  // name holding a backslash or colon already says where it is and stays as typed.
  if (path.find_first_of("\\:") == std::string::npos) path = files.current_directory() + path;
  // Only one literal file: never a mask, a directory or a device.
  if (path.find("*.*") != std::string::npos || !files.CanOpen(path)) {
    dialogue.ShowError(std::string(directory_prompt::kUnable) + path);
    files.set_current_name(kept_name);
    return MenuAfter::kClose;
  }
  const std::array<std::string, 3> lines{std::string(directory_prompt::kConfirm) + path,
                                         std::string(directory_prompt::kConfirmEnter),
                                         std::string(directory_prompt::kConfirmEsc)};
  const uint8_t key = dialogue.ShowLinesReadKey(lines);
  context.window.ClearControlPanel();
  // Only Enter reaches EraseFile, because the key is tested first; after any other key the file
  // stays and no error is shown.
  if (key == dialogue_key::kEnter && !files.EraseFile(path)) {
    dialogue.ShowError(std::string(directory_prompt::kUnable) + path);
  }
  files.set_current_name(kept_name);
  return MenuAfter::kClose;
}

MenuAfter DirectoryCommand(CommandContext& context) {
  if (context.files == nullptr) return MenuAfter::kClose;
  WorksheetFiles& files = *context.files;
  Dialogue& dialogue = context.dialogue;
  const std::string mask = AskKindMask(dialogue);
  if (mask.empty()) return MenuAfter::kStay;
  uint64_t total = 0;
  uint64_t free = 0;
  std::string prompt(14, ' ');
  // If the disk cannot be queried, the prompt stays fourteen blanks and the browser opens all the
  // same.
  if (files.DiskSpace(total, free)) prompt += FreeSpaceLine(total, free);
  // Viewing only: whatever is chosen is let go.
  std::string name;
  dialogue.ChooseFile(prompt, name, mask);
  context.window.ClearControlPanel();
  return MenuAfter::kClose;
}

MenuAfter ChangeDirectoryCommand(CommandContext& context) {
  if (context.files == nullptr) return MenuAfter::kClose;
  WorksheetFiles& files = *context.files;
  std::string dir = files.current_directory();
  TextPromptOptions options;
  options.max_length = 90;
  if (context.dialogue.AskText(directory_prompt::kSubDirectory, dir, options) ==
      dialogue_key::kEsc) {
    return MenuAfter::kClose;
  }
  // The edit started from the current directory, so plain Enter hands the same text back to
  // ChangeDirectory.
  if (!files.ChangeDirectory(dir)) context.dialogue.ShowError(directory_prompt::kNoDirectory);
  return MenuAfter::kClose;
}

}  // namespace planix
