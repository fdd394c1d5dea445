// The DOS file services (INT 21h) over host directories. Paths are DOS-form
// ("C:\DATA\BUDGET.WKS", "\" and "/" both separate); drive letters map to
// host directories (C: is the host root unless mapped elsewhere); each drive
// keeps its own current directory. ".." is resolved lexically and never
// climbs above a drive's root.
//
// Look-up: the program upper-cases names, so every name on a path is found
// without regard to case: an exact match first, then a unique match that
// differs only in case. Two host names that differ only in case and neither
// matching exactly are not found. A new file gets the name as given.
//
// Names are code page 437 bytes on this side and UTF-8 on the host: every
// name is converted on its way in and out (look-ups, new names, listings,
// current directories); see DosNameToHost and HostNameToDos for host names
// that have no code page 437 form.
//
// Device names (NUL, PRN, CON, AUX, COMn, LPTn, with any extension) never
// reach the host: NUL opens as the null device, the others are refused.
//
// Every failure returns a DOS error number; output parameters are left
// unchanged then.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dos_path.h"
#include "platform/large_buffer.h"

namespace planix {

namespace dos_attr {
inline constexpr uint8_t kReadOnly = 0x01;
inline constexpr uint8_t kHidden = 0x02;  // host names beginning with "."
inline constexpr uint8_t kSystem = 0x04;  // host entries that are neither files nor directories
inline constexpr uint8_t kVolumeLabel = 0x08;
inline constexpr uint8_t kDirectory = 0x10;
inline constexpr uint8_t kArchive = 0x20;
}  // namespace dos_attr

// One entry of a directory search, as DOS puts it into the DTA, except that
// the name may be longer than 8.3.
struct DosDirEntry {
  std::string name;  // the host name in code page 437, upper-cased
  uint8_t attributes = 0;
  uint16_t time = 0;  // hours << 11 | minutes << 5 | seconds / 2, local time
  uint16_t date = 0;  // (year - 1980) << 9 | month << 5 | day
  uint32_t size = 0;  // bytes; 0xFFFFFFFF for host files of 4 GiB and more
};

// Packs a local time the way DOS does; years outside 1980..2107 are clamped.
uint16_t PackDosTime(int hour, int minute, int second);
uint16_t PackDosDate(int year, int month, int day);

// The matches of one find first, handed out in order by find next.
class DosFindState {
 public:
  const DosDirEntry& entry() const { return entry_; }

 private:
  friend class DosFiles;
  std::vector<DosDirEntry> entries_;
  size_t next_ = 0;
  DosDirEntry entry_;
};

struct DosDiskSpace {
  uint64_t total_bytes = 0;
  uint64_t free_bytes = 0;  // available to this user
};

enum class DosOpenMode : uint8_t { kRead = 0, kWrite = 1, kReadWrite = 2 };
enum class DosSeekOrigin : uint8_t { kStart = 0, kCurrent = 1, kEnd = 2 };

class DosFiles {
 public:
  using DriveMap = std::vector<std::pair<char, std::string>>;

  static constexpr int kFirstHandle = 5;  // 0..4 are DOS's standard handles
  static constexpr int kMaxOpenFiles = 15;
  static constexpr size_t kDefaultReadLimit = size_t{64} << 20;

  // `drives` maps letters to host directories on top of C: = "/". The
  // current drive is the one whose root holds the host's current directory
  // most closely; every drive that holds it starts there, the others at
  // their root.
  explicit DosFiles(const DriveMap& drives = {});
  // As above with the host's current directory given (tests).
  DosFiles(const DriveMap& drives, const std::string& host_cwd);
  ~DosFiles();
  DosFiles(const DosFiles&) = delete;
  DosFiles& operator=(const DosFiles&) = delete;

  // --- Drives and directories (INT 21h 0Eh, 19h, 47h, 39h, 3Ah, 3Bh) ---
  bool DriveMapped(char drive) const;
  // The mapped drives and their host directories, A first.
  DriveMap Drives() const;
  char CurrentDrive() const { return current_drive_; }
  DosError SetCurrentDrive(char drive);
  // "C:\DATA\" (always ending in a backslash); drive 0 is the current drive.
  // Names are spelled as the host spells them.
  std::string CurrentDirectory(char drive = 0) const;
  // Sets the current directory of the path's drive (not the current drive).
  DosError ChangeDirectory(std::string_view path);
  DosError MakeDirectory(std::string_view path);
  DosError RemoveDirectory(std::string_view path);

  // --- Paths ---
  // The path completed lexically with drive and current directory:
  // "..\X.WKS" in C:\DATA gives "C:\X.WKS". No host access.
  DosError FullPath(std::string_view path, std::string& dos_path) const;
  // The host path the DOS path names. With `must_exist` false the last name
  // may be missing (it is then taken as given); the directories must exist.
  DosError HostPath(std::string_view path, std::string& host_path, bool must_exist = true) const;
  // The DOS path of an absolute host path, through the drive whose root holds
  // it most closely; nullopt when no drive does. `directory` adds the
  // trailing backslash.
  std::optional<std::string> DosPathOfHost(std::string_view host_path,
                                           bool directory = false) const;

  // --- Directory search (4Eh, 4Fh), file information (43h), free space (36h) ---
  // DOS attribute rule: normal files always match; hidden, system and
  // directory entries only when their bits are in `attributes`. No match at
  // all gives kNoMoreFiles. Results are sorted: ".", "..", then by name;
  // "." and ".." are listed below a drive's root only.
  DosError FindFirst(std::string_view pattern, uint8_t attributes, DosFindState& state) const;
  DosError FindNext(DosFindState& state) const;
  // Every match at once (empty and kNone when nothing matches).
  DosError ListDirectory(std::string_view pattern, uint8_t attributes,
                         std::vector<DosDirEntry>& entries) const;
  DosError GetFileInfo(std::string_view path, DosDirEntry& entry) const;
  // Drive 0 is the current drive.
  DosError DiskSpace(char drive, DosDiskSpace& space) const;

  // --- Handles (3Ch, 3Dh, 3Eh, 3Fh, 40h, 42h) ---
  // Opens an existing regular file.
  DosError Open(std::string_view path, DosOpenMode mode, int& handle);
  // Creates a file or truncates an existing one; read and write. Not for
  // saves: use OpenSave, which leaves the old file whole until it commits.
  DosError Create(std::string_view path, int& handle);
  // `done` < `count` only at the end of the file.
  DosError Read(int handle, void* buffer, size_t count, size_t& done);
  DosError Write(int handle, const void* buffer, size_t count, size_t& done);
  DosError Write(int handle, std::string_view bytes);
  DosError Seek(int handle, int64_t offset, DosSeekOrigin origin, int64_t& position);
  // Closing an uncommitted save handle abandons the save.
  DosError Close(int handle);
  int OpenHandles() const;

  // --- Saves ---
  // A save handle writes a temporary file beside the target. CommitSave
  // flushes it to the disk, closes it and renames it over the target, checking
  // every step; the handle is closed whatever the outcome. On any failure, or
  // when an earlier write on the handle failed, the temporary file is removed,
  // the old target is untouched and the error is returned. An existing
  // target's permission bits carry over.
  DosError OpenSave(std::string_view path, int& handle);
  DosError CommitSave(int handle);
  DosError SaveFile(std::string_view path, std::span<const uint8_t> bytes);
  DosError SaveFile(std::string_view path, std::string_view bytes);

  // Reads a whole regular file; kNotEnoughMemory when it exceeds `max_bytes`.
  DosError ReadFile(std::string_view path, std::vector<uint8_t>& bytes,
                    size_t max_bytes = kDefaultReadLimit) const;
  DosError ReadFile(std::string_view path, std::string& bytes,
                    size_t max_bytes = kDefaultReadLimit) const;
  // For big files (a worksheet): the buffer in huge pages.
  DosError ReadFile(std::string_view path, LargeVector<uint8_t>& bytes,
                    size_t max_bytes = kDefaultReadLimit) const;

  // --- Names (41h, 56h) ---
  DosError Delete(std::string_view path);
  // Both names on one drive (kNotSameDevice otherwise); an existing target
  // is never replaced (kAccessDenied). A target that names the source itself
  // in another case changes nothing.
  DosError Rename(std::string_view from, std::string_view to);

 private:
  template <typename Bytes>
  DosError ReadWholeFile(std::string_view path, Bytes& bytes, size_t max_bytes) const;
  struct Drive {
    bool mapped = false;
    std::string root;  // host directory, no trailing "/" unless it is "/"
    // Names below the root in their DOS form, as the host spells them (case).
    std::vector<std::string> cwd;
  };
  enum class HandleKind : uint8_t { kFree, kFile, kNull, kSave };
  struct Handle {
    HandleKind kind = HandleKind::kFree;
    int fd = -1;
    DosOpenMode mode = DosOpenMode::kRead;
    // Save handles: the temporary file, the target, what the target had.
    std::string temp_path;
    std::string target_path;
    bool keep_mode = false;
    uint32_t target_mode = 0;
    DosError failure = DosError::kNone;  // first failed write of a save
    std::vector<uint8_t> pending;        // save data not yet written
  };
  // A path resolved lexically: the drive and the names below its root.
  struct Lexical {
    char drive = 0;
    std::vector<std::string> names;
  };

  void Init(const DriveMap& drives, const std::string& host_cwd);
  DosError ToLexical(std::string_view path, Lexical& out) const;
  // Resolves names against the host, case-insensitively; `host_names` gets
  // the host spelling of each name.
  DosError Resolve(const Lexical& path, bool must_exist, std::string& host,
                   std::vector<std::string>* host_names = nullptr) const;
  // A named entry of a directory (not a drive's root, not a device) to the
  // host path; kAccessDenied for a root or a device name.
  DosError ResolveEntry(std::string_view path, bool must_exist, std::string& host) const;
  DosError ResolvePath(std::string_view path, bool must_exist, std::string& host,
                       Lexical* lexical = nullptr) const;
  DosError Scan(const std::string& host_dir, bool at_root, std::string_view pattern,
                uint8_t attributes, std::vector<DosDirEntry>& entries) const;
  DosError AllocateHandle(int& index);
  Handle* Find(int handle);
  DosError FlushPending(Handle& h);
  void Discard(Handle& h);

  std::array<Drive, 26> drives_;
  char current_drive_ = 'C';
  std::array<Handle, kMaxOpenFiles> handles_;
  unsigned save_serial_ = 0;  // tells this object's temporary files apart
};

}  // namespace planix
