/*
 * Carries data to and from an add-in through a temporary file of fixed size, and checks what comes
 * back. A run starts with a fresh buffer, which Create writes to the file together with the slot's
 * block. Once the add-in has ended, ReadBack returns both parts and ReadAddInAnswer turns the
 * buffer into cell entries. The file object must live until then, because its destructor deletes
 * the file.
 */
#include "shell/addin_exchange.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace planix {

AddInAnswer ReadAddInAnswer(std::span<const uint8_t> buffer, int page_length) {
  AddInAnswer answer;
  // Drops the entries gathered so far, so an error late in the buffer rejects the whole answer.
  auto fail = [&answer] {
    answer.entries.clear();
    answer.malformed = true;
    return answer;
  };
  if (buffer.size() < 2) return fail();
  // Low byte first: 64 and 31 give 64 + 31 * 256 = 8000.
  size_t used = static_cast<size_t>(buffer[0]) | static_cast<size_t>(buffer[1]) << 8;
  if (used == kAddInBufferSize) return answer;  // the add-in left nothing
  // Bounding the used length by the real buffer size keeps the loop inside the buffer. A length of
  // exactly 2 is valid and holds no entries.
  if (used < 2 || used > kAddInBufferSize || used > buffer.size()) return fail();
  size_t at = 2;
  while (at < used) {
    size_t length = buffer[at];
    // Checked before the entry is looked at: with 10 bytes used, an entry at 2 may have length 7
    // but not 8.
    if (at + 1 + length > used) return fail();
    std::string_view entry(reinterpret_cast<const char*>(buffer.data() + at + 1), length);
    at += 1 + length;
    // Only the first bar separates; later ones belong to the text.
    size_t bar = entry.find('|');
    if (bar == std::string_view::npos) return fail();
    std::string_view text = entry.substr(bar + 1);
    if (text.size() > kAddInEntryTextMax) return fail();
    ParsedAddress address = ParseCellAddress(entry.substr(0, bar), page_length);
    if (address.status != AddressStatus::kOk) return fail();
    answer.entries.push_back({address.cell, std::string(text)});
  }
  return answer;
}

std::vector<uint8_t> FreshAddInBuffer() {
  std::vector<uint8_t> buffer(kAddInBufferSize, 0);
  buffer[0] = static_cast<uint8_t>(kAddInBufferSize & 0xFF);
  buffer[1] = static_cast<uint8_t>(kAddInBufferSize >> 8);
  return buffer;
}

AddInExchangeFile::~AddInExchangeFile() {
  if (!path_.empty()) ::unlink(path_.c_str());
}

bool AddInExchangeFile::Create(const std::string& directory, std::span<const uint8_t> buffer,
                               std::span<const uint8_t> block) {
  std::string name = directory + "/planix-addin-XXXXXX";
  // mkstemp opens with O_CREAT | O_EXCL and mode 0600.
  int fd = ::mkstemp(name.data());
  if (fd < 0) return false;
  // Recorded before writing, so the destructor removes the file even when a write fails. Call
  // Create once per object, as a second path would replace the first and leave that file behind.
  path_ = name;
  // Short input is padded with zeros and long input cut, so the file has the exact size ReadBack
  // demands.
  std::vector<uint8_t> bytes(kAddInExchangeSize, 0);
  for (size_t i = 0; i < buffer.size() && i < kAddInBufferSize; ++i) bytes[i] = buffer[i];
  for (size_t i = 0; i < block.size() && i < kAddInBlockSize; ++i) {
    bytes[kAddInBufferSize + i] = block[i];
  }
  size_t done = 0;
  // A write may take only part of the bytes, so the loop goes on from where it stopped.
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) {
      ::close(fd);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return ::close(fd) == 0;
}

bool AddInExchangeFile::ReadBack(std::vector<uint8_t>& buffer, std::vector<uint8_t>& block) const {
  if (path_.empty()) return false;
  // A link in the file's place is refused, and opening a pipe there does not block.
  int fd = ::open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  // The check is made on the open descriptor, so it concerns the very file that is read.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<size_t>(info.st_size) != kAddInExchangeSize) {
    ::close(fd);
    return false;
  }
  // The one extra byte shows up a file that grew after the size check.
  std::vector<uint8_t> bytes(kAddInExchangeSize + 1, 0);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  if (done != kAddInExchangeSize) return false;
  // The caller's vectors change only once every check has passed.
  buffer.assign(bytes.begin(), bytes.begin() + kAddInBufferSize);
  block.assign(bytes.begin() + kAddInBufferSize, bytes.begin() + kAddInExchangeSize);
  return true;
}

std::string AddInExchangeDirectory() {
  const char* tmp = std::getenv("TMPDIR");
  // Trailing slashes go because Create adds its own, but the root directory keeps its single one.
  if (tmp != nullptr && tmp[0] == '/') {
    std::string dir(tmp);
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    if (dir.find_first_of(" \t") == std::string::npos) return dir;
  }
  return "/tmp";
}

}  // namespace planix
