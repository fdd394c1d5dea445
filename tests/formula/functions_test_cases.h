// Table cases for the function tests: a formula text and the value it must
// give, both evaluated standalone and stored in a cell.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "formula_fixture.h"

namespace planix {

inline std::string ShownValue(const EvalValue& v) {
  if (v.error) return "ERR";
  if (v.is_string()) return "\"" + v.text + "\"";
  return GeneralText(v.number);
}

struct FunctionCase {
  const char* text;
  const char* value;  // "ERR", the number in General form, or a string in quotes
};

// Each case on a fresh sheet prepared by `setup`: the standalone value, then
// the value the formula stores in Z100.
template <size_t N>
void CheckCases(const FunctionCase (&cases)[N], const std::function<void(Sheet&)>& setup) {
  for (const FunctionCase& c : cases) {
    SCOPED_TRACE(c.text);
    Sheet s;
    setup(s);
    EXPECT_EQ(ShownValue(s.engine.EvaluateText(c.text)), c.value);
    s.Formula("Z100", c.text);
    EXPECT_EQ(s.Value("Z100"), c.value);
  }
}

}  // namespace planix
