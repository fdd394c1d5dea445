// The current directory and the small file-menu services of WorksheetFiles:
// all of them through the machine's DOS layer, which owns the current drive
// and directory.
#include <string>

#include "files/worksheet_files.h"
#include "platform/dos_files.h"
#include "platform/dos_path.h"
#include "platform/dos_wildcard.h"

namespace planix {

namespace {

constexpr size_t kMaxDirectoryText = 90;

std::string TrimmedUpper(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  // Text of nothing but spaces gives an empty string, which ChangeDirectory() refuses.
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(' ');
  return DosUpper(text.substr(first, last - first + 1));
}

}  // namespace

std::string WorksheetFiles::current_directory() const {
  std::string dir = DosUpper(files_.CurrentDirectory());
  if (dir.empty() || dir.back() != '\\') dir += '\\';
  return dir;
}

bool WorksheetFiles::ChangeDirectory(std::string_view dir) {
  const std::string typed = TrimmedUpper(dir);
  if (typed.empty() || typed.size() > kMaxDirectoryText || HasDosWildcard(typed)) return false;
  std::string full;
  // The drive switch below takes its letter from full[0], so a path that does not resolve to the
  // form X:... is refused before anything has changed.
  if (files_.FullPath(typed, full) != DosError::kNone || full.size() < 2 || full[1] != ':') {
    return false;
  }
  // DosFiles checks that it is an existing directory (a root included).
  if (files_.ChangeDirectory(full) != DosError::kNone) return false;
  return files_.SetCurrentDrive(full[0]) == DosError::kNone;
}

bool WorksheetFiles::CanOpen(std::string_view path) const {
  // DOS device names such as CON or NUL would open a device in place of a file, so they are turned
  // away before the file layer is asked.
  if (IsDosDeviceName(SplitDosName(path).name)) return false;
  DosDirEntry entry;
  if (files_.GetFileInfo(path, entry) != DosError::kNone) return false;
  if ((entry.attributes & (dos_attr::kDirectory | dos_attr::kSystem)) != 0) return false;
  int handle = -1;
  DosFiles& files = files_;
  // Only a real open shows that the file can be read. The handle is closed at once, so that the
  // check holds nothing open when EraseFile() goes on to delete the same file.
  if (files.Open(path, DosOpenMode::kRead, handle) != DosError::kNone) return false;
  files.Close(handle);
  return true;
}

bool WorksheetFiles::EraseFile(std::string_view path) {
  // Going through CanOpen() keeps directories, system files and device names away from the delete.
  if (path.empty() || HasDosWildcard(path) || !CanOpen(path)) return false;
  return files_.Delete(path) == DosError::kNone;
}

bool WorksheetFiles::DiskSpace(uint64_t& total, uint64_t& free) const {
  const std::string dir = current_directory();
  DosDiskSpace space;
  if (files_.DiskSpace(dir.empty() ? 0 : dir[0], space) != DosError::kNone) return false;
  total = space.total_bytes;
  free = space.free_bytes;
  return true;
}

}  // namespace planix
