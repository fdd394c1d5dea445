// helpcode OUTPUT SOURCE...: codes the help source files, in the order given,
// into the help file OUTPUT. On any error nothing is written, every error is
// reported, and the status is 1.
#include <cstdio>
#include <string>
#include <vector>

#include "help/help_source.h"

namespace {

bool ReadAll(const char* path, std::string& out) {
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
bool WriteAll(const std::string& path, const std::string& bytes) {
  std::string temp = path + ".tmp";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (f == nullptr) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fclose(f) == 0 && ok;
  if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(temp.c_str());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: helpcode OUTPUT SOURCE...\n");
    return 2;
  }
  std::vector<planix::HelpSourceFile> sources;
  for (int i = 2; i < argc; ++i) {
    planix::HelpSourceFile file{argv[i], {}};
    if (!ReadAll(argv[i], file.text)) {
      std::fprintf(stderr, "helpcode: cannot read %s\n", argv[i]);
      return 1;
    }
    sources.push_back(std::move(file));
  }
  planix::HelpBuild build = planix::BuildHelpFile(sources);
  for (const std::string& error : build.errors) std::fprintf(stderr, "%s\n", error.c_str());
  if (!build.errors.empty()) return 1;
  if (!WriteAll(argv[1], build.coded)) {
    std::fprintf(stderr, "helpcode: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
