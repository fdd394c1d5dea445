// File helpers shared by the build-time tools: whole-file reads, writes that
// leave no half file behind, and error reports by source line.
#pragma once

#include <cstdio>
#include <string>

namespace planix::tools {

inline bool ReadAll(const char* path, std::string& out) {
  std::FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return false;
  char buffer[8192];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
  bool ok = std::ferror(f) == 0;
  std::fclose(f);
  return ok;
}

// Writes beside the target and renames, so a failed run leaves no half file.
inline bool WriteAll(const std::string& path, const std::string& bytes) {
  std::string temp = path + ".tmp";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (f == nullptr) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fclose(f) == 0 && ok;
  if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(temp.c_str());
  return ok;
}

// Errors of one source file, reported as "file:line: message".
class Errors {
 public:
  explicit Errors(const char* file) : file_(file) {}
  void At(int line, const std::string& message) {
    std::fprintf(stderr, "%s:%d: %s\n", file_, line, message.c_str());
    ++count_;
  }
  int count() const { return count_; }

 private:
  const char* file_;
  int count_ = 0;
};

}  // namespace planix::tools
