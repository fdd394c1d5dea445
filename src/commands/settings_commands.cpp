/*
 * Ties menu command numbers to the functions that run them, in one constant table handed out as a
 * span.
 */
#include "commands/settings_commands.h"

#include <array>

#include "commands/global_settings.h"
#include "commands/macro_recorder.h"
#include "commands/search_commands.h"
#include "commands/status_screen.h"

namespace planix {

namespace {

// The array's size is written out, so adding a row means raising 13 as well; otherwise it does not
// compile.
constexpr std::array<CommandBinding, 13> kSettingsBindings{{
    {18, RecorderCommand},
    {19, StatusScreenCommand},
    {21, SearchMenuCommand},
    {85, RecalcModeCommand},
    {86, ProtectionMenuCommand},
    {87, ZeroDisplayCommand},
    {88, NegativeColourCommand},
    {143, TitlesRowsCommand},
    {144, TitlesColumnsCommand},
    {145, TitlesBothCommand},
    {146, BorderCommand},
    {147, ClearTitlesCommand},
    {153, CharactersCommand},
}};

}  // namespace

std::span<const CommandBinding> SettingsCommandBindings() {
  return kSettingsBindings;
}

}  // namespace planix
