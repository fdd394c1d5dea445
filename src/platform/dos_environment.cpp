/*
 * Finds the program's own directory through /proc and expresses it as a DOS path, and packs the
 * host environment into one NUL-separated string.
 */
#include "platform/dos_environment.h"

#include <unistd.h>

#include <string_view>
#include <vector>

#include "platform/cp437.h"

extern char** environ;

namespace planix {

std::string ProgramDirectory(const DosFiles& files) {
  std::vector<char> buffer(4096);
  for (;;) {
    ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return {};
    // readlink cuts a long path without an error, so a completely filled buffer may be incomplete
    // and is retried at twice the size.
    if (static_cast<size_t>(n) < buffer.size()) {
      std::string_view exe(buffer.data(), static_cast<size_t>(n));
      size_t slash = exe.rfind('/');
      if (slash == std::string_view::npos) return {};
      std::string_view dir = slash == 0 ? std::string_view("/") : exe.substr(0, slash);
      return files.DosPathOfHost(dir, true).value_or(std::string());
    }
    buffer.resize(buffer.size() * 2);
  }
}

std::string HostEnvironmentBlock() {
  std::string block;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    block += Utf8ToCp437(*entry);
    block += '\0';
  }
  return block;
}

}  // namespace planix
