// The worksheet-file commands of the menus: 39 retrieve, 40 save, 42 the
// XPORT menu "Wks DbIII " (its DbIII and the import menu 43 are in
// import_commands.h), 48 the blank-cells switch; and the automatic
// worksheet loaded before the ready loop starts. Every question goes through
// the context's Dialogue (file names through ChooseFile), the files through
// the context's WorksheetFiles; a context without files ends them at once.
#pragma once

#include <span>
#include <string_view>

#include "commands/command_context.h"

namespace planix {

std::span<const CommandBinding> FileCommandBindings();

MenuAfter RetrieveCommand(CommandContext& context);
MenuAfter SaveCommand(CommandContext& context);
MenuAfter ExportMenuCommand(CommandContext& context);
MenuAfter BlankCellsCommand(CommandContext& context);

// The worksheet named at start-up (the auto-load file): loaded when it
// exists, then its auto-start macro offered; a failure shows its message.
void AutoLoadWorksheet(CommandContext& context, std::string_view file_name);

}  // namespace planix
