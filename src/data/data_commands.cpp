/*
 * Ties the numbers of the data commands to the functions that run them, in one constant table
 * handed out as a span.
 */
#include "data/data_commands.h"

#include <array>

#include "data/data_input.h"
#include "data/fill_command.h"
#include "data/goal_seek_command.h"
#include "data/matrix_commands.h"
#include "data/query_command.h"
#include "data/record_form.h"
#include "data/regression_command.h"
#include "data/sort_command.h"
#include "data/what_if_command.h"

namespace planix {

namespace {

// The rows are not in numeric order (37 stands before 35) and the numbers have gaps (102 is
// followed by 104), so a row's position says nothing about its command number.
constexpr std::array kDataBindings{
    CommandBinding{30, FillCommand},
    CommandBinding{31, ParseCommand},
    CommandBinding{32, QueryCommand},
    CommandBinding{33, SortCommand},
    CommandBinding{34, WhatIfCommand},
    CommandBinding{37, DistributionCommand},
    CommandBinding{35, GoalSeekCommand},
    CommandBinding{36, RegressionCommand},
    CommandBinding{97, MatrixAddCommand},
    CommandBinding{98, MatrixSubtractCommand},
    CommandBinding{99, MatrixMultiplyCommand},
    CommandBinding{100, MatrixInvertCommand},
    CommandBinding{101, MatrixTransposeCommand},
    CommandBinding{102, MatrixEquationCommand},
    CommandBinding{104, FormCommand},
    CommandBinding{105, CriteriaFormCommand},
    CommandBinding{106, DataInputCommand},
};

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const CommandBinding> DataCommandBindings() { return kDataBindings; }

}  // namespace planix
