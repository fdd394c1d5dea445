#include "platform/machine_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace planix {
namespace {

MachineOptionsResult Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "planix");
  return ParseMachineOptions(static_cast<int>(args.size()), args.data());
}

TEST(MachineOptions, KeyScriptsMayBeEmptyOtherValuesMayNot) {
  struct Case {
    const char* arg;
    bool ok;
  };
  const Case cases[] = {
      {"--keys=", true},     {"--keys=/QY", true}, {"--keys", false},
      {"--screen=", false},  {"--video=", false},  {"--keysx=1", false},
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
