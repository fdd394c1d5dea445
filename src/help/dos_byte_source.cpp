/*
 * Serves reads at arbitrary offsets from a file opened through the DOS file services.
 * OpenDosByteSource finds the size once by seeking to the end; ReadAt checks against that size and
 * seeks before reading, so reads may come in any order.
 */
#include "help/dos_byte_source.h"

#include "platform/dos_files.h"

namespace planix {

DosByteSource::~DosByteSource() {
  files_.Close(handle_);
}

bool DosByteSource::ReadAt(uint64_t offset, size_t length, std::string& out) {
  out.clear();
  // The offset is tested first so that size_ - offset cannot wrap below zero.
  if (offset > size_ || length > size_ - offset) return false;
  int64_t position = 0;
  if (files_.Seek(handle_, static_cast<int64_t>(offset), DosSeekOrigin::kStart, position) !=
          DosError::kNone ||
      static_cast<uint64_t>(position) != offset) {
    return false;
  }
  out.resize(length);
  size_t done = 0;
  if (files_.Read(handle_, out.data(), length, done) != DosError::kNone || done != length) {
    out.clear();
    return false;
  }
  return true;
}

std::unique_ptr<ByteSource> OpenDosByteSource(DosFiles& files, std::string_view dos_path) {
  int handle = -1;
  if (files.Open(dos_path, DosOpenMode::kRead, handle) != DosError::kNone) return nullptr;
  int64_t size = 0;
  if (files.Seek(handle, 0, DosSeekOrigin::kEnd, size) != DosError::kNone || size < 0) {
    files.Close(handle);
    return nullptr;
  }
  return std::make_unique<DosByteSource>(files, handle, static_cast<uint64_t>(size));
}

}  // namespace planix
