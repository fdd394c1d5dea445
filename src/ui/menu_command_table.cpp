#include "ui/menu_command_table.h"

namespace planix {

namespace {

bool InRange(int number) {
  return number >= 1 && number <= CommandTable::kCommandCount;
}

}  // namespace

void CommandTable::Bind(int number, MenuCommand routine) {
  if (InRange(number)) routines_[static_cast<size_t>(number)] = std::move(routine);
}

void CommandTable::Unbind(int number) {
  if (InRange(number)) routines_[static_cast<size_t>(number)] = nullptr;
}

bool CommandTable::Bound(int number) const {
  return InRange(number) && static_cast<bool>(routines_[static_cast<size_t>(number)]);
}

bool CommandTable::Run(int number) const {
  if (!Bound(number)) return false;
  // A copy, so that a routine may rebind its own number while it runs.
  MenuCommand routine = routines_[static_cast<size_t>(number)];
  routine();
  return true;
}

}  // namespace planix
