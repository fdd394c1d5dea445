// The text files of the macro file commands: handles 1..15 chosen by the
// macro, each a file of the machine's DOS file layer (regular files only,
// never a device but NUL). Lines are written with CR LF; a line read ends at
// LF, CR is dropped, and at most 240 characters are kept (the rest of a
// longer line is skipped). A file grows to at most kMaxBytes.
//
// The status value is the result of the last command: 0 for success, the
// DOS error number of a failure, 6 (invalid handle) for a handle outside
// 1..15 or not open, 4 (too many open files) for a handle already open, and
// 38 (end of file) for a read past the last line.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace planix {

class DosFiles;

class MacroTextFiles {
 public:
  static constexpr int kHandles = 15;
  static constexpr size_t kLineMax = 240;
  static constexpr int64_t kMaxBytes = int64_t{16} << 20;
  static constexpr int kBadHandle = 6;
  static constexpr int kHandleInUse = 4;
  static constexpr int kEndOfFile = 38;
  static constexpr int kTooBig = 8;

  enum Mode : int { kRead = 1, kWrite = 2, kAppend = 3 };

  explicit MacroTextFiles(DosFiles& files) : files_(files) {}
  ~MacroTextFiles() { CloseAll(); }
  MacroTextFiles(const MacroTextFiles&) = delete;
  MacroTextFiles& operator=(const MacroTextFiles&) = delete;

  int status() const { return status_; }

  void Open(int handle, int mode, std::string_view dos_path);
  void Close(int handle);
  // One line; false (status 38 or an error) when there is none.
  bool ReadLine(int handle, std::string& line);
  void Write(int handle, std::string_view text, bool line_end);
  void CloseAll();

 private:
  struct File {
    int dos = -1;
    bool reading = false;
    int64_t size = 0;
    std::vector<uint8_t> buffer;
    size_t next = 0;
    bool eof = false;
  };
  File* Find(int handle);
  bool Fill(File& f);

  DosFiles& files_;
  std::array<File, kHandles> open_{};
  int status_ = 0;
};

}  // namespace planix
