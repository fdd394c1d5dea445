// Expectations the screen tests share: golden screens, and dialogues that
// must end within the keys queued for them.
//
// Golden screens live in tests/ui/golden/<name>.txt; PLANIX_UPDATE_GOLDEN=1
// rewrites them on purpose.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/front_end.h"

namespace planix {

inline void ExpectGolden(const std::string& name, const std::string& actual) {
  const std::string path = std::string(PLANIX_SOURCE_DIR) + "/tests/ui/golden/" + name + ".txt";
  if (const char* update = std::getenv("PLANIX_UPDATE_GOLDEN"); update && *update == '1') {
    std::ofstream(path, std::ios::binary) << actual;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in.good()) << "missing golden screen " << path;
  std::stringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(expected.str(), actual) << "golden screen " << name << " differs; actual:\n" << actual;
}

// Runs a dialogue that must end before the queued keys run out.
template <class F>
void Finish(F&& question) {
  try {
    question();
  } catch (const SessionEnd&) {
    ADD_FAILURE() << "the dialogue read more keys than were queued";
  }
}

}  // namespace planix
