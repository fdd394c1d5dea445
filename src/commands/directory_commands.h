// The file menu's small commands over the current directory: 44 erase a
// file, 45 the directory with its free space, 46 change the directory.
// Names are asked through Dialogue::ChooseFile; the files are reached
// through WorksheetFiles, whose current directory (the machine's) they
// share with every other file command.
#pragma once

#include <cstdint>
#include <string>

#include "commands/command_context.h"

namespace planix {

namespace directory_prompt {
inline constexpr std::string_view kKinds = "W?? P?? Other ";
inline constexpr std::string_view kErase = "ERASE:Name of File ? ";
inline constexpr std::string_view kConfirm = "Confirm ERASE File >> ";
inline constexpr std::string_view kConfirmEnter = "   Press ENTER to Erase ";
inline constexpr std::string_view kConfirmEsc = "         ESC   to Cancel";
inline constexpr std::string_view kUnable = "Unable to Erase ";
inline constexpr std::string_view kSubDirectory = "Enter Sub Directory  ";
inline constexpr std::string_view kNoDirectory = "Directory Not Found";
}  // namespace directory_prompt

MenuAfter EraseFileCommand(CommandContext& context);
MenuAfter DirectoryCommand(CommandContext& context);
MenuAfter ChangeDirectoryCommand(CommandContext& context);

// The free-space line: " Free:" + free (8 wide) + " Bytes (" + percent with
// one decimal (5 wide) + "), Total:" + total (8 wide) + " Bytes". Byte
// counts of more than 8 digits show as 99999999.
std::string FreeSpaceLine(uint64_t total, uint64_t free);

}  // namespace planix
