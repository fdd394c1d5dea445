// The keystroke recorder (command 18): "Compose Execute Step Quit ".
//
// Compose switches recording on ("COMPOSE?" in the mode indicator); the next
// Compose switches it off, asks for one output cell and writes the recorded
// keys there as macro text, one label per line down the column. The last 4
// recorded keys are the ones that stopped the recorder and are dropped.
// Execute is the run-macro prompt; Step switches step mode and asks for the
// step delay while it is on.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_context.h"

namespace planix {

inline constexpr std::string_view kRecorderMenuText = "Compose Execute Step Quit ";
inline constexpr std::string_view kComposeIndicator = "COMPOSE?";
inline constexpr std::string_view kComposeReady = " Ready !";
inline constexpr std::string_view kComposeOutputPrompt = "COMPOSE:Indicate Output Range: ";
inline constexpr std::string_view kMacroDelayPrompt = "Macro Delay (millisecs,0 = WAIT):";
inline constexpr int kRecorderStopKeys = 4;
inline constexpr int kMacroDelayMax = 5000;
// A line goes into its cell once it is longer than this, and before every
// "/", so each menu command starts a cell of its own.
inline constexpr size_t kRecorderLineBreak = 40;
inline constexpr size_t kRecorderCellMax = 240;

// The recorded keys as macro text lines: Enter as "~", "{...}" copied as
// typed, a key with a braced name as {NAME} or {NAME n} for a run of n, any
// other key as itself. `name_of` gives a key's braced name (empty: none).
// No line passes kRecorderCellMax and no "{" is parted from its "}".
std::vector<std::string> RecordedMacroLines(std::span<const uint8_t> keys,
                                            const std::function<std::string_view(uint8_t)>& name_of);

MenuAfter RecorderCommand(CommandContext& context);  // 18

}  // namespace planix
