/*
 * Binds the structural commands' menu numbers to their functions in one constant table and hands
 * it out as a span.
 */
#include "commands/structure_commands.h"

#include <array>

#include "commands/copy_command.h"
#include "commands/insert_delete.h"
#include "commands/move_command.h"
#include "commands/value_copies.h"

namespace planix {

namespace {

constexpr std::array kStructureBindings{
    CommandBinding{3, MoveCommand},          CommandBinding{4, CopyCommand},
    CommandBinding{13, InsertCommand},       CommandBinding{16, DeleteCommand},
    CommandBinding{108, ValueCopyCommand},   CommandBinding{109, TransposeCopyCommand},
    CommandBinding{110, ScaleCopyCommand},   CommandBinding{111, InvertCopyCommand},
    CommandBinding{159, FormulaCopyCommand},
};

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const CommandBinding> StructureCommandBindings() {
  return kStructureBindings;
}

}  // namespace planix
