// 41 merge (Combine) a worksheet file at the pointer, and 47 fetch the
// values of linked files (also run after every retrieve unless "/NL").
#pragma once

#include <string_view>

#include "commands/command_context.h"

namespace planix {

namespace merge_prompt {
inline constexpr std::string_view kWhat = "All Range ";
inline constexpr std::string_view kHow = "Value Formula ";
inline constexpr std::string_view kCombine = "Replace Sum Diff ";
inline constexpr std::string_view kRangeName = "Enter NAME of Range: ";
inline constexpr std::string_view kTitleAll = "MERGE ALL";
inline constexpr std::string_view kFileSuffix = ":Name of File ? ";
inline constexpr std::string_view kMask = "*.W??";
}  // namespace merge_prompt

MenuAfter MergeCommand(CommandContext& context);
MenuAfter FetchLinksCommand(CommandContext& context);

// The fetch of linked values with every missing file reported in the error
// box ("File Not Found"); nothing when the sheet links no file.
void FetchLinkedValues(CommandContext& context);

}  // namespace planix
