// The swap file "p.tmp": fixed-size page records at page number x page size.
//
// It is created exclusively (an existing file or a symbolic link of that name
// makes creation fail rather than being truncated or followed), readable and
// writable by the owner only, and closed on exec so child programs never
// inherit it. The destructor closes and deletes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace planix {

class SwapFile {
 public:
  SwapFile() = default;
  ~SwapFile() { Remove(); }
  SwapFile(const SwapFile&) = delete;
  SwapFile& operator=(const SwapFile&) = delete;

  // Creates `dir`/p.tmp (dir empty: the current directory). On failure
  // returns false and fills *error with the reason.
  bool Create(const std::string& dir, std::string* error);
  bool is_open() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }

  // Whole-record transfers; false on any short or failed transfer.
  bool WriteRecord(uint32_t record, const uint8_t* bytes, size_t size);
  bool ReadRecord(uint32_t record, uint8_t* bytes, size_t size);

  // Closes and unlinks the file; a no-op when none is open.
  void Remove();

 private:
  int fd_ = -1;
  std::string path_;
};

}  // namespace planix
