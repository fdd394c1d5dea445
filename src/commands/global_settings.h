// The worksheet-wide settings: recalculation mode (85), the protection
// submenu's preparation (86), zero display (87), negative colour (88), the
// characters menu (153), frozen titles (143-145, 147) and the border
// switch (146).
//
// Zero display and negative colour are worksheet-file flags
// (WorksheetFiles::flags); the characters live in the settings block. Each
// change is applied to every subsystem through CommandHooks::layout_changed.
#pragma once

#include <string>
#include <string_view>

#include "commands/command_context.h"

namespace planix {

inline constexpr std::string_view kRecalcMenuText = "Manual Auto ";
inline constexpr std::string_view kOnMarker = " < ON >";
inline constexpr std::string_view kRecalcFixed = " Manual Calc Fixed by /NR ";
inline constexpr std::string_view kCharactersMenuText =
    "Currency Decimal Argument Thousand MenuKey Separator /DotLine BackGnd HScroll VScroll Point "
    "Quit ";
inline constexpr int kCurrencyMaxLength = 4;

// A word of an option line with a status after it: the blanks inside become
// NULs, which the menus show as blanks, so the whole stays one word.
std::string MarkedOptionWord(std::string_view word, std::string_view marker);

MenuAfter RecalcModeCommand(CommandContext& context);       // 85
MenuAfter ProtectionMenuCommand(CommandContext& context);   // 86
MenuAfter ZeroDisplayCommand(CommandContext& context);      // 87
MenuAfter NegativeColourCommand(CommandContext& context);   // 88
MenuAfter CharactersCommand(CommandContext& context);       // 153
MenuAfter TitlesRowsCommand(CommandContext& context);       // 143
MenuAfter TitlesColumnsCommand(CommandContext& context);    // 144
MenuAfter TitlesBothCommand(CommandContext& context);       // 145
MenuAfter BorderCommand(CommandContext& context);           // 146
MenuAfter ClearTitlesCommand(CommandContext& context);      // 147

}  // namespace planix
