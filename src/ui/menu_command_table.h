// The fixed table of 160 commands: item n of the menu file runs routine n.
// The routines are parameterless; the application binds them (its commands
// live in layers above this one), and a routine keeps its menu open or
// returns to the parent through the menu runner's MenuResult.
#pragma once

#include <array>
#include <functional>

#include "ui/menu_file_format.h"

namespace planix {

using MenuCommand = std::function<void()>;

class CommandTable {
 public:
  static constexpr int kCommandCount = menu_format::kMaxItems;

  // Numbers outside 1..160 are ignored.
  void Bind(int number, MenuCommand routine);
  void Unbind(int number);
  bool Bound(int number) const;
  // Runs routine `number`; false when none is bound (the caller reports it).
  bool Run(int number) const;

 private:
  std::array<MenuCommand, kCommandCount + 1> routines_;  // [0] unused
};

}  // namespace planix
