// The machine's own command-line options (those that begin with "--"), split
// from the program's DOS-style command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/hardware_profile.h"

namespace planix {

struct MachineOptions {
  bool headless = false;
  bool window = false;       // --window: the SDL window front end
  std::string keys;          // --keys or the contents of --keys-file
  std::string screen_file;   // --screen
  std::string attrs_file;    // --attrs
  std::string png_file;      // --png
  std::string events_file;   // --events
  std::optional<DosDateTime> time;  // --time
  VideoKind video = VideoKind::kVga;
  std::vector<std::pair<char, std::string>> drives;  // --drive=L:DIR
  bool trust_macros = false;
  bool quiet = false;        // --quiet: no terminal bell
  int ems_pages = 499;       // --ems-pages=N
  // --heap=BYTES: the conventional-heap budget (16 MiB unless set).
  static constexpr uint32_t kDefaultHeapBytes = 16u << 20;
  static constexpr uint32_t kMinHeapBytes = 64u << 10;
  static constexpr uint32_t kMaxHeapBytes = 1u << 30;
  uint32_t heap_bytes = kDefaultHeapBytes;
  std::string lpt[2];        // --lpt1=, --lpt2=: "file:PATH" or "spool:CMD ARGS"
  std::string com[2];        // --com1=, --com2=: a host device path
  // Everything that does not begin with "--", in order.
  std::vector<std::string> program_args;
};

struct MachineOptionsResult {
  MachineOptions options;
  std::string error;  // empty when all went well
};

MachineOptionsResult ParseMachineOptions(int argc, const char* const* argv);

}  // namespace planix
