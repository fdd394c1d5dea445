// A file opened through the machine's DOS file services, read by offset.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "help/help_file.h"

namespace planix {

class DosFiles;

class DosByteSource : public ByteSource {
 public:
  DosByteSource(DosFiles& files, int handle, uint64_t size)
      : files_(files), handle_(handle), size_(size) {}
  ~DosByteSource() override;
  DosByteSource(const DosByteSource&) = delete;
  DosByteSource& operator=(const DosByteSource&) = delete;

  uint64_t Size() const override { return size_; }
  bool ReadAt(uint64_t offset, size_t length, std::string& out) override;

 private:
  DosFiles& files_;
  int handle_;
  uint64_t size_;
};

// Opens an existing file for reading; nullptr when it cannot be opened or
// its size cannot be found.
std::unique_ptr<ByteSource> OpenDosByteSource(DosFiles& files, std::string_view dos_path);

}  // namespace planix
