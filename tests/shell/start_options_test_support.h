// A scratch host directory mapped as drive D:, the current drive, for the
// start-up readers' tests.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dos_files.h"

namespace planix::testing_support {

// Owns its directory: made on construction, removed with its contents on destruction. With two
// owners, the first destructor to run would delete the other's files, so copying is off.
class ScratchDrive {
 public:
  ScratchDrive() {
    std::string pattern = (std::filesystem::temp_directory_path() / "planix-shell-XXXXXX").string();
    // mkdtemp rewrites the six X's in place, so it needs the writable buffer of pattern; root_
    // keeps its own copy of the resulting path.
    root_ = mkdtemp(pattern.data());
    files_ = std::make_unique<DosFiles>(DosFiles::DriveMap{{'D', root_}}, root_);
  }
  ~ScratchDrive() {
    // The error_code overload reports a failed removal without throwing, which a destructor must
    // not do.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  ScratchDrive(const ScratchDrive&) = delete;
  ScratchDrive& operator=(const ScratchDrive&) = delete;

  DosFiles& files() { return *files_; }
  const std::string& root() const { return root_; }
  std::string Host(std::string_view name) const { return root_ + "/" + std::string(name); }

  void Write(std::string_view name, std::string_view bytes) const {
    std::ofstream out(Host(name), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  // A file that can't be opened reads as an empty string; call Exists first to tell it from an
  // empty file.
  std::string Read(std::string_view name) const {
    std::ifstream in(Host(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Exists(std::string_view name) const { return std::filesystem::exists(Host(name)); }

 private:
  std::string root_;
  std::unique_ptr<DosFiles> files_;
};

inline std::string ReadHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace planix::testing_support
