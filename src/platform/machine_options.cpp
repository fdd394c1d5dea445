/*
 * Reads the command line from left to right into MachineOptions. Arguments that do not begin with
 * "--" are kept in order for the program, and the others must match a known option. A repeated
 * option replaces the earlier value, except that drives and the text of key files add up. The
 * first error ends the parse, leaving the options only partly filled.
 */
#include "platform/machine_options.h"

#include <cctype>
#include <cstdio>
#include <string_view>

namespace planix {

namespace {

// Appends to `out` without clearing it. False means that the file did not open; a read error just
// ends the text early.
bool ReadTextFile(const std::string& path, std::string& out) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
  std::fclose(f);
  return true;
}

// "--name=value" → value when the argument has that name. An empty value
// counts only where `empty_ok` (an empty key script is a valid script).
bool Value(std::string_view arg, std::string_view name, std::string& out, bool empty_ok = false) {
  // The length test has to come first, as it keeps the index of "=" inside the argument. That "="
  // also tells names with a common start apart: "--keys-file=x" is not "--keys", because "-"
  // follows the name. Without `empty_ok`, "--screen=" does not match and ends as an unknown
  // option.
  if (arg.size() < name.size() + (empty_ok ? 1 : 2) || arg.substr(0, name.size()) != name ||
      arg[name.size()] != '=') {
    return false;
  }
  out = std::string(arg.substr(name.size() + 1));
  return true;
}

}  // namespace

MachineOptionsResult ParseMachineOptions(int argc, const char* const* argv) {
  MachineOptionsResult result;
  MachineOptions& o = result.options;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // A single dash is not an option here: "-x" goes to the program, while a bare "--" is reported
    // as unknown.
    if (arg.size() < 2 || arg.substr(0, 2) != "--") {
      o.program_args.emplace_back(arg);
      continue;
    }
    std::string v;
    if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--window") {
      o.window = true;
    } else if (arg == "--trust-macros") {
      o.trust_macros = true;
    } else if (arg == "--quiet") {
      o.quiet = true;
    } else if (Value(arg, "--keys", v, true)) {
      // Replaces whatever keys were gathered so far, while a keys file appends. "--keys=a
      // --keys-file=f" plays a and then the file; in the opposite order only a is left.
      o.keys = v;
    } else if (Value(arg, "--keys-file", v)) {
      std::string text;
      if (!ReadTextFile(v, text)) {
        result.error = "cannot read keys file " + v;
        return result;
      }
      // Line ends are not keys: long scripts may be split over lines.
      for (char c : text) {
        if (c != '\n' && c != '\r') o.keys.push_back(c);
      }
    } else if (Value(arg, "--screen", v)) {
      o.screen_file = v;
    } else if (Value(arg, "--attrs", v)) {
      o.attrs_file = v;
    } else if (Value(arg, "--png", v)) {
      o.png_file = v;
    } else if (Value(arg, "--events", v)) {
      o.events_file = v;
    } else if (Value(arg, "--time", v)) {
      o.time = ParseIsoDateTime(v);
      if (!o.time) {
        result.error = "bad --time (want YYYY-MM-DDTHH:MM:SS): " + v;
        return result;
      }
    } else if (Value(arg, "--video", v)) {
      auto kind = ParseVideoKind(v);
      if (!kind) {
        result.error = "unknown --video kind: " + v;
        return result;
      }
      o.video = *kind;
    } else if (Value(arg, "--drive", v)) {
      // Needs a letter, a colon and at least one character of directory. "c:/tmp" is stored as
      // drive C with "/tmp".
      if (v.size() < 3 || v[1] != ':' || !std::isalpha(static_cast<unsigned char>(v[0]))) {
        result.error = "bad --drive (want L:DIR): " + v;
        return result;
      }
      o.drives.emplace_back(static_cast<char>(std::toupper(static_cast<unsigned char>(v[0]))),
                            v.substr(2));
    } else if (Value(arg, "--ems-pages", v)) {
      int pages = 0;
      // 0 is accepted, as are values up to and including 2048.
      if (std::sscanf(v.c_str(), "%d", &pages) != 1 || pages < 0 || pages > 2048) {
        result.error = "bad --ems-pages: " + v;
        return result;
      }
      o.ems_pages = pages;
    } else if (Value(arg, "--heap", v)) {
      unsigned long long bytes = 0;
      char extra = 0;
      // The extra %c catches trailing text: "65536k" converts two items and is refused. The sign
      // is tested separately because %llu accepts "-1" and wraps it to a huge value.
      if (std::sscanf(v.c_str(), "%llu%c", &bytes, &extra) != 1 || v[0] == '-' ||
          bytes < MachineOptions::kMinHeapBytes || bytes > MachineOptions::kMaxHeapBytes) {
        result.error = "bad --heap (want BYTES from 65536 to 1073741824): " + v;
        return result;
      }
      o.heap_bytes = static_cast<uint32_t>(bytes);
    } else if (Value(arg, "--lpt1", v)) {
      o.lpt[0] = v;
    } else if (Value(arg, "--lpt2", v)) {
      o.lpt[1] = v;
    } else if (Value(arg, "--com1", v)) {
      o.com[0] = v;
    } else if (Value(arg, "--com2", v)) {
      o.com[1] = v;
    } else {
      result.error = "unknown option " + std::string(arg);
      return result;
    }
  }
  // Gives a headless run a fixed default time instead of none. Done after the loop so that the
  // order of --headless and --time does not matter.
  if (o.headless && !o.time) o.time = DosDateTime{};
  return result;
}

}  // namespace planix
