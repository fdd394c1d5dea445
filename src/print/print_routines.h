// The routines of the print commands, by file: destinations
// (print_destination_commands.cpp), page settings
// (print_settings_commands.cpp), actions (print_action_commands.cpp).
#pragma once

#include <string_view>

#include "commands/command_context.h"

namespace planix {

namespace print_prompt {
inline constexpr std::string_view kFileName = "PRINT: Filename is ? ";
inline constexpr std::string_view kFileMask = "*.P??";
inline constexpr std::string_view kRange = "Range to Print [Wide ";
inline constexpr std::string_view kBorderRows = "Indicate Border Rows ";
inline constexpr std::string_view kBorderColumns = "Indicate Border Columns ";
inline constexpr std::string_view kSetup = "Enter Setup String ? ";
inline constexpr std::string_view kHeader = "Enter Header ? ";
inline constexpr std::string_view kFooter = "Enter Footer ? ";
inline constexpr std::string_view kMarginHelp = "Modify margin settings";
inline constexpr std::string_view kPitchHelp = "Select pitch 10,12,17 cpi or N";
inline constexpr std::string_view kOn = "< ON >";
}  // namespace print_prompt

// Destinations: 64 Printer, 65 File, 66 File-append, 140 Printer with graphs.
MenuAfter PrintToPrinterCommand(CommandContext& context);
MenuAfter PrintToFileCommand(CommandContext& context);
MenuAfter PrintAppendFileCommand(CommandContext& context);
MenuAfter PrintWithGraphsCommand(CommandContext& context);

// Settings: 67 Range, 68 Borders, 75 Margins, 76 Setup, 77 Pitch, 78 Header,
// 79 Footer, 80 the mode marker, 113..115 the modes.
MenuAfter PrintRangeCommand(CommandContext& context);
MenuAfter PrintBordersCommand(CommandContext& context);
MenuAfter PrintMarginsCommand(CommandContext& context);
MenuAfter PrintSetupCommand(CommandContext& context);
MenuAfter PrintPitchCommand(CommandContext& context);
MenuAfter PrintHeaderCommand(CommandContext& context);
MenuAfter PrintFooterCommand(CommandContext& context);
MenuAfter PrintModeMarkerCommand(CommandContext& context);
MenuAfter PrintFormattedCommand(CommandContext& context);
MenuAfter PrintListingCommand(CommandContext& context);
MenuAfter PrintUnformattedCommand(CommandContext& context);

// Actions: 69 Line, 70 Page, 72 Align, 73 Go, 74 Close file.
MenuAfter PrintLineCommand(CommandContext& context);
MenuAfter PrintPageCommand(CommandContext& context);
MenuAfter PrintAlignCommand(CommandContext& context);
MenuAfter PrintGoCommand(CommandContext& context);
MenuAfter PrintCloseFileCommand(CommandContext& context);
// 117 Preview (print_preview.cpp).
MenuAfter PrintPreviewCommand(CommandContext& context);

}  // namespace planix
