/*
 * Keeps pages on disk as records addressed by number. Create opens the file and notes descriptor
 * and path together, the transfers work on that descriptor, and Remove gives both up.
 */
#include "store/swap_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace planix {

bool SwapFile::Create(const std::string& dir, std::string* error) {
  Remove();
  std::string path = dir.empty() ? std::string("p.tmp") : dir;
  if (!dir.empty()) {
    if (path.back() != '/') path += '/';
    path += "p.tmp";
  }
  // Exclusive creation: never truncate someone's file or follow a link
  // planted under our name.
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (error) *error = path + ": " + std::strerror(errno);
    return false;
  }
  // Set only once the open has succeeded, so after a refused creation Remove leaves the file
  // already there alone.
  fd_ = fd;
  path_ = path;
  return true;
}

bool SwapFile::WriteRecord(uint32_t record, const uint8_t* bytes, size_t size) {
  if (fd_ < 0) return false;
  // Calls must agree on the size, or records overlap: record 3 of 4096 bytes starts at 12288.
  off_t offset = static_cast<off_t>(record) * static_cast<off_t>(size);
  size_t done = 0;
  while (done < size) {
    ssize_t n = pwrite(fd_, bytes + done, size - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool SwapFile::ReadRecord(uint32_t record, uint8_t* bytes, size_t size) {
  if (fd_ < 0) return false;
  off_t offset = static_cast<off_t>(record) * static_cast<off_t>(size);
  size_t done = 0;
  while (done < size) {
    ssize_t n = pread(fd_, bytes + done, size - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    // Zero is the end of the file, so a record reaching past it fails, and bytes may then hold
    // part of it.
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

void SwapFile::Remove() {
  if (fd_ < 0) return;
  close(fd_);
  unlink(path_.c_str());
  fd_ = -1;
  path_.clear();
}

}  // namespace planix
