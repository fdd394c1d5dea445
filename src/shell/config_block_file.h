// Reading and writing PLANIX.cfg, the byte image of ConfigBlock.
#pragma once

#include <string_view>

#include "platform/dos_files.h"
#include "commands/config_block.h"
#include "store/error_state.h"

namespace planix {

// Reads `path` over `block` when the file is exactly ConfigBlock::kSize bytes
// long; a missing file or one of any other length is ignored without a
// message and leaves the block as it was. A loaded block is clamped
// (ConfigBlock::Clamp). When the file's DataDir is empty, the DataDir the
// block held before the read is kept. Returns whether the file was loaded.
//
// The caller then does what the block's readers need: the formula engine
// re-derives its character tables from the separators, the three user-video
// words move into the video layer, and the colour words (ConfigBlock::Colours)
// become the live ColourTable and its RESET defaults.
bool ReadConfiguration(const DosFiles& files, std::string_view path, ConfigBlock& block);

// Writes the block's 1172 bytes to `path` through a temporary file and a
// rename, so a failed write leaves the old file whole. Before calling, the
// caller copies the live values into the block: colour words, user-video
// words, the graph defaults and the print page defaults. On failure the error
// flag is raised (with a message naming the file) and false is returned.
bool WriteConfiguration(DosFiles& files, std::string_view path, const ConfigBlock& block,
                        ErrorState& errors);

}  // namespace planix
