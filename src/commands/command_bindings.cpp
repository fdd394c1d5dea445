/*
 * Connects menu command numbers to the routines that carry them out. A caller picks a group and
 * gets a view of that group's table; the worksheet table is held here, the other four come from
 * their own command files.
 */
#include "commands/command_bindings.h"

#include <array>

#include "commands/column_width.h"
#include "commands/erase_commands.h"
#include "commands/file_commands.h"
#include "commands/format_commands.h"
#include "commands/label_commands.h"
#include "commands/name_commands.h"
#include "commands/quit_command.h"
#include "commands/settings_commands.h"
#include "commands/structure_commands.h"

namespace planix {

namespace {

// Each number must belong to a kWorksheet row of kMenuCommands, and each such row needs an entry
// here; at present both sides have the same fifteen numbers.
constexpr std::array kWorksheetBindings{
    CommandBinding{11, QuitCommand},
    CommandBinding{14, EraseWorksheetCommand},
    CommandBinding{24, RangeEraseCommand},
    CommandBinding{25, RangeFormatCommand},
    CommandBinding{26, RangeProtectionCommand},
    CommandBinding{28, RangeLabelPrefixCommand},
    CommandBinding{82, GlobalFormatCommand},
    CommandBinding{83, GlobalLabelPrefixCommand},
    CommandBinding{118, SetColumnWidthCommand},
    CommandBinding{119, ResetColumnWidthCommand},
    CommandBinding{120, SetGlobalWidthCommand},
    CommandBinding{121, HideColumnCommand},
    CommandBinding{122, ColumnRangeWidthCommand},
    CommandBinding{141, ProtectionOnCommand},
    CommandBinding{142, ProtectionOffCommand},
};

}  // namespace

// The span points into a constexpr table with static lifetime, so it stays valid after the return.
std::span<const CommandBinding> FormatCommandBindings() {
  return kWorksheetBindings;
}

std::span<const CommandBinding> GroupBindings(CommandGroup group) {
  switch (group) {
    case CommandGroup::kWorksheet:
      return FormatCommandBindings();
    case CommandGroup::kNames:
      return NameAuditCommandBindings();
    case CommandGroup::kStructure:
      return StructureCommandBindings();
    case CommandGroup::kFiles:
      return FileCommandBindings();
    case CommandGroup::kSettings:
      return SettingsCommandBindings();
    // A newly added group also lands here and yields an empty span until it gets its own case.
    default:
      return {};
  }
}

}  // namespace planix
