#include "data/data_commands.h"

#include <array>

#include "data/query_command.h"
#include "data/record_form.h"
#include "data/sort_command.h"

namespace planix {

namespace {

constexpr std::array kDataBindings{
    CommandBinding{32, QueryCommand},
    CommandBinding{33, SortCommand},
    CommandBinding{104, FormCommand},
    CommandBinding{105, CriteriaFormCommand},
};

}  // namespace

std::span<const CommandBinding> DataCommandBindings() { return kDataBindings; }

}  // namespace planix
