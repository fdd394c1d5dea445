/*
 * Gives macros numbered text files on top of the DOS file layer, with line reading through a
 * buffer and unbuffered writing. Each handle is a slot that Open fills and Close or CloseAll
 * resets; a slot whose `dos` is negative is free. Open, Close, ReadLine and Write leave their
 * outcome in one shared status value, so it must be read before the next command.
 */
#include "macro/macro_text_files.h"

#include "platform/dos_files.h"

namespace planix {

namespace {

constexpr size_t kChunk = 4096;

}  // namespace

// Turns handles 1..15 into slots 0..14, and gives nullptr for a free slot as well as for a number
// out of range.
MacroTextFiles::File* MacroTextFiles::Find(int handle) {
  if (handle < 1 || handle > kHandles) return nullptr;
  File& f = open_[static_cast<size_t>(handle - 1)];
  return f.dos < 0 ? nullptr : &f;
}

void MacroTextFiles::Open(int handle, int mode, std::string_view dos_path) {
  if (handle < 1 || handle > kHandles || mode < kRead || mode > kAppend) {
    status_ = kBadHandle;
    return;
  }
  File& f = open_[static_cast<size_t>(handle - 1)];
  if (f.dos >= 0) {
    status_ = kHandleInUse;
    return;
  }
  int dos = -1;
  DosError error = DosError::kNone;
  int64_t size = 0;
  if (mode == kRead) {
    error = files_.Open(dos_path, DosOpenMode::kRead, dos);
  } else if (mode == kWrite) {
    error = files_.Create(dos_path, dos);
  } else {
    error = files_.Open(dos_path, DosOpenMode::kReadWrite, dos);
    // Append creates a missing file; the seek then yields the current length, from which Write
    // counts towards kMaxBytes.
    if (error == DosError::kFileNotFound) error = files_.Create(dos_path, dos);
    if (error == DosError::kNone) error = files_.Seek(dos, 0, DosSeekOrigin::kEnd, size);
    if (error != DosError::kNone && dos >= 0) {
      (void)files_.Close(dos);
      dos = -1;
    }
  }
  status_ = static_cast<int>(error);
  if (error != DosError::kNone) return;
  f = File{};
  f.dos = dos;
  f.reading = mode == kRead;
  f.size = size;
}

void MacroTextFiles::Close(int handle) {
  File* f = Find(handle);
  if (f == nullptr) {
    status_ = kBadHandle;
    return;
  }
  status_ = static_cast<int>(files_.Close(f->dos));
  *f = File{};
}

void MacroTextFiles::CloseAll() {
  for (File& f : open_) {
    if (f.dos >= 0) (void)files_.Close(f.dos);
    f = File{};
  }
}

// Replaces the used-up buffer with the next chunk. An error also sets `eof`, so later reads do not
// try the file again.
bool MacroTextFiles::Fill(File& f) {
  if (f.eof) return false;
  f.buffer.resize(kChunk);
  size_t done = 0;
  const DosError error = files_.Read(f.dos, f.buffer.data(), kChunk, done);
  f.buffer.resize(done);
  f.next = 0;
  if (error != DosError::kNone) {
    status_ = static_cast<int>(error);
    f.eof = true;
    return false;
  }
  if (done == 0) f.eof = true;
  return done > 0;
}

bool MacroTextFiles::ReadLine(int handle, std::string& line) {
  File* f = Find(handle);
  if (f == nullptr || !f->reading) {
    status_ = kBadHandle;
    return false;
  }
  line.clear();
  status_ = 0;
  bool any = false;
  while (true) {
    if (f->next >= f->buffer.size() && !Fill(*f)) {
      if (!any && status_ == 0) status_ = kEndOfFile;
      // A last line without LF still counts as a line, but not when a read error cut it short.
      return any && status_ == 0;
    }
    any = true;
    const uint8_t c = f->buffer[f->next++];
    if (c == '\n') return true;
    if (c == '\r') continue;
    if (line.size() < kLineMax) line.push_back(static_cast<char>(c));
  }
}

void MacroTextFiles::Write(int handle, std::string_view text, bool line_end) {
  File* f = Find(handle);
  if (f == nullptr || f->reading) {
    status_ = kBadHandle;
    return;
  }
  std::string bytes(text);
  if (line_end) bytes += "\r\n";
  // Checked before writing, so a line that would pass the limit is refused whole.
  if (f->size + static_cast<int64_t>(bytes.size()) > kMaxBytes) {
    status_ = kTooBig;
    return;
  }
  size_t done = 0;
  const DosError error = files_.Write(f->dos, bytes.data(), bytes.size(), done);
  f->size += static_cast<int64_t>(done);
  status_ = static_cast<int>(error);
}

}  // namespace planix
