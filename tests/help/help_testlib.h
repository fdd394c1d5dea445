// Shared by the help tests: a scratch directory, and vorda's viewer run on a
// headless machine with the screen as it stood before shutdown.
#pragma once

#include <string>
#include <vector>

#include "help/help_source.h"
#include "platform/hardware_profile.h"

namespace planix::testing {

// A fresh directory below the build directory, removed with its files.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }
  std::string Write(const std::string& name, const std::string& bytes) const;

 private:
  std::string path_;
};

std::string ReadFileBytes(const std::string& path);

struct ViewerRun {
  int status = -1;
  std::vector<std::string> screen;  // UTF-8 rows as the --screen dump has them
  std::vector<std::string> attrs;   // two hex digits per cell
  bool cleared_after = false;       // every cell blank in attribute 7 at the end
  bool cursor_visible_after = false;
};

// Runs the viewer with the DOS-style `args` and the key script `keys`.
ViewerRun RunViewer(const std::vector<std::string>& args, const std::string& keys,
                    VideoKind video = VideoKind::kVga);

// The cell at 1-based column and row of a dump row set (one UTF-8 character).
std::string CellAt(const std::vector<std::string>& screen, int col, int row);
std::string AttrAt(const ViewerRun& run, int col, int row);
// `length` UTF-8 characters from 1-based column `col` of row `row`.
std::string TextAt(const std::vector<std::string>& screen, int col, int row, int length);

}  // namespace planix::testing
