// A fuzz target's check: a broken invariant prints what broke (and the
// details, where there are any) and aborts, so libFuzzer keeps the input.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

inline void Require(bool ok, const char* what, const std::string& detail = "") {
  if (ok) return;
  if (detail.empty()) {
    std::fprintf(stderr, "%s\n", what);
  } else {
    std::fprintf(stderr, "%s %s\n", what, detail.c_str());
  }
  std::abort();
}
