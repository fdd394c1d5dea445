/*
 * Runs the option parser on made-up command lines and checks the error text and the parsed values.
 * Success is an empty error, so the tables pair an argument with whether it should be accepted.
 */
#include "platform/machine_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace planix {
namespace {

// The pointers lead into the strings of args, which live until this returns. The first entry
// stands for the program name, so the arguments under test start at index 1.
MachineOptionsResult Parse(std::vector<std::string> args) {
  std::vector<const char*> argv{"planix"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  return ParseMachineOptions(static_cast<int>(argv.size()), argv.data());
}

TEST(MachineOptionsTest, HeapBudgetDefaultsTo16MiB) {
  MachineOptionsResult r = Parse({});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.heap_bytes, 16u << 20);
}

TEST(MachineOptionsTest, HeapOption) {
  struct Case {
    const char* arg;
    bool ok;
    uint32_t bytes;
  };
  // Both limits are inclusive: 65536 and 1 << 30 pass, one less and one more fail. The last number
  // does not fit in 64 bits, so it must be refused and not wrap round.
  const Case cases[] = {
      {"--heap=65536", true, 65536},   {"--heap=400000", true, 400000},
      {"--heap=65535", false, 0},      {"--heap=0", false, 0},
      {"--heap=-1", false, 0},         {"--heap=64k", false, 0},
      {"--heap=", false, 0},           {"--heap=1073741824", true, 1u << 30},
      {"--heap=1073741825", false, 0}, {"--heap=99999999999999999999", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arg);
    MachineOptionsResult r = Parse({c.arg});
    if (c.ok) {
      EXPECT_EQ(r.error, "");
      EXPECT_EQ(r.options.heap_bytes, c.bytes);
    } else {
      EXPECT_NE(r.error, "");
    }
  }
}

TEST(MachineOptionsTest, KeyScriptsMayBeEmptyOtherValuesMayNot) {
  struct Case {
    const char* arg;
    bool ok;
  };
  const Case cases[] = {
      {"--keys=", true},    {"--keys=/QY", true}, {"--keys", false},
      {"--screen=", false}, {"--video=", false},  {"--keysx=1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arg);
    const MachineOptionsResult r = Parse({"--headless", c.arg});
    EXPECT_EQ(r.error.empty(), c.ok) << r.error;
  }
  EXPECT_EQ(Parse({"--headless", "--keys="}).options.keys, "");
  EXPECT_EQ(Parse({"--headless", "--keys=/QY"}).options.keys, "/QY");
}

}  // namespace
}  // namespace planix
