#include "data/data_commands.h"

#include <array>

#include "data/sort_command.h"

namespace planix {

namespace {

constexpr std::array kDataBindings{
    CommandBinding{33, SortCommand},
};

}  // namespace

std::span<const CommandBinding> DataCommandBindings() { return kDataBindings; }

}  // namespace planix
