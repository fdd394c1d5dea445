/*
 * Carries out DOS file calls on host directories that stand for drive letters. A DOS path first
 * becomes a drive and a list of names without touching the disk, then is walked name by name
 * through the host tree, and the resulting host path goes to the system calls. Open files occupy a
 * fixed table of slots, and each drive keeps its own current directory. A save runs through
 * OpenSave, Write and CommitSave, which renames a temporary file over the target; until that
 * rename the target keeps its old contents.
 */
#include "platform/dos_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "platform/dos_wildcard.h"

namespace planix {

namespace {

// Save data is gathered up to this size before it goes to the temporary file.
constexpr size_t kSaveBufferBytes = 64 * 1024;

// Adds no second slash after the root, so "/" and "a" give "/a". Resolved paths are compared as
// text elsewhere, which depends on this.
std::string Join(const std::string& dir, std::string_view name) {
  std::string out = dir;
  if (out.empty() || out.back() != '/') out += '/';
  out += name;
  return out;
}

// Drops empty pieces: "/a//b/" gives "a" and "b", and "/" gives an empty list.
std::vector<std::string> SplitHost(std::string_view path) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) out.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// Whether `path` is `root` or below it; `rest` gets what follows the root.
bool Within(std::string_view path, std::string_view root, std::string_view& rest) {
  // The root needs its own case because it already ends in the slash that the general test looks
  // for after the root.
  if (root == "/") {
    if (path.empty() || path.front() != '/') return false;
    rest = path.substr(1);
    return true;
  }
  if (path == root) {
    rest = {};
    return true;
  }
  // Requires a slash right after the root, so "/home/ab" does not count as lying below "/home/a".
  if (path.size() > root.size() && path.substr(0, root.size()) == root &&
      path[root.size()] == '/') {
    rest = path.substr(root.size() + 1);
    return true;
  }
  return false;
}

// Resolves links and dots when the path exists; otherwise the text is kept as given, less any
// trailing slashes, so a drive may be mapped to a directory that is not there yet.
std::string Canonical(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr), &std::free);
  std::string out = real ? std::string(real.get()) : path;
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

std::string HostCwd() {
  char buffer[PATH_MAX];
  if (getcwd(buffer, sizeof buffer) == nullptr) return "/";
  return buffer;
}

// A single write may take only part of the data, so it loops until all is out. An interrupted call
// is repeated, and a write that accepts nothing is reported as a full disk, which also keeps the
// loop from running forever.
DosError WriteAll(int fd, const uint8_t* data, size_t count) {
  while (count > 0) {
    ssize_t n = ::write(fd, data, count);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno == EIO ? DosError::kWriteFault : DosErrorFromErrno(errno);
    }
    if (n == 0) return DosError::kDiskFull;
    data += n;
    count -= static_cast<size_t>(n);
  }
  return DosError::kNone;
}

// Opens a host path only when it is a regular file: a FIFO, a device node or
// a directory reached through a drive mapping is refused without blocking.
DosError OpenRegular(const std::string& host, int flags, int& fd) {
  // Looked at before opening, because merely opening some devices has effects of its own.
  struct stat st {};
  if (::stat(host.c_str(), &st) != 0) return DosErrorFromErrno(errno);
  if (!S_ISREG(st.st_mode)) return DosError::kAccessDenied;
  // O_NONBLOCK keeps the open from hanging should the file have turned into a FIFO since the stat,
  // and O_NOCTTY keeps a terminal from becoming the controlling one.
  int opened = ::open(host.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (opened < 0) return errno == ENXIO ? DosError::kAccessDenied : DosErrorFromErrno(errno);
  // Repeats the test on the opened descriptor, which can no longer be exchanged for something
  // else.
  if (::fstat(opened, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(opened);
    return DosError::kAccessDenied;
  }
  // The flag was wanted for the open alone; reads and writes should block as usual.
  int fl = ::fcntl(opened, F_GETFL);
  if (fl >= 0) ::fcntl(opened, F_SETFL, fl & ~O_NONBLOCK);
  fd = opened;
  return DosError::kNone;
}

// `dos_name` is the host name in its DOS form (HostNameToDos).
DosDirEntry MakeEntry(std::string_view dos_name, const struct stat& st, bool writable) {
  // Host properties become DOS attributes: a leading dot means hidden, a node that is neither file
  // nor directory means system, and lack of write permission means read-only.
  DosDirEntry e;
  e.name = DosUpper(dos_name);
  if (S_ISDIR(st.st_mode)) {
    e.attributes |= dos_attr::kDirectory;
  } else if (!S_ISREG(st.st_mode)) {
    e.attributes |= dos_attr::kSystem;
  }
  if (dos_name.size() > 1 && dos_name.front() == '.' && dos_name != "..") {
    e.attributes |= dos_attr::kHidden;
  }
  if (!writable) e.attributes |= dos_attr::kReadOnly;
  if (S_ISREG(st.st_mode)) {
    // DOS sizes have 32 bits, so a 5 GiB file is reported as 0xFFFFFFFF.
    e.size = st.st_size >= 0xFFFFFFFF ? 0xFFFFFFFFu : static_cast<uint32_t>(st.st_size);
  }
  struct tm local {};
  time_t mtime = st.st_mtime;
  if (localtime_r(&mtime, &local) != nullptr) {
    e.date = PackDosDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    e.time = PackDosTime(local.tm_hour, local.tm_min, local.tm_sec);
    // PackDosDate moves earlier years to 1 January 1980; clearing the time makes a file from 1975
    // read as midnight of that day, not as some hour of it.
    if (local.tm_year + 1900 < 1980) e.time = 0;
  }
  return e;
}

int SortRank(std::string_view host_name) {
  if (host_name == ".") return 0;
  if (host_name == "..") return 1;
  return 2;
}

// Outcome of looking one name up in a host directory.
enum class Lookup { kFound, kAbsent, kFailed };

// `name` is a DOS name (code page 437); `found` gets the host's spelling.
Lookup FindName(const std::string& dir, const std::string& name, bool want_dir, std::string& found,
                DosError& error) {
  // Tries the exact spelling first, which saves reading the directory and settles the choice when
  // the host has names differing only in case. `found` is set only on success, `error` only on
  // kFailed.
  struct stat st {};
  const std::string host_name = DosNameToHost(name);
  std::string exact = Join(dir, host_name);
  if (::stat(exact.c_str(), &st) == 0) {
    if (want_dir && !S_ISDIR(st.st_mode)) {
      error = DosError::kPathNotFound;
      return Lookup::kFailed;
    }
    found = host_name;
    return Lookup::kFound;
  }
  // Only a missing name leads on to the search that ignores case; other errors, such as a denied
  // permission, end the lookup.
  if (errno != ENOENT) {
    error = DosErrorFromErrno(errno, true);
    return Lookup::kFailed;
  }
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) {
    error = DosErrorFromErrno(errno, true);
    return Lookup::kFailed;
  }
  int matches = 0;
  std::string match;
  while (const dirent* entry = ::readdir(d)) {
    std::string_view n = entry->d_name;
    if (n == "." || n == "..") continue;
    // Compares in DOS form, so the host name is converted before case is ignored.
    if (DosEqualNoCase(HostNameToDos(n), name)) {
      ++matches;
      match = n;
    }
  }
  ::closedir(d);
  // Two names differing only in case, neither spelled as asked: not found.
  if (matches != 1) return Lookup::kAbsent;
  if (want_dir && (::stat(Join(dir, match).c_str(), &st) != 0 || !S_ISDIR(st.st_mode))) {
    error = DosError::kPathNotFound;
    return Lookup::kFailed;
  }
  found = match;
  return Lookup::kFound;
}

std::vector<std::string> HostNamesToDos(const std::vector<std::string>& host) {
  std::vector<std::string> out;
  out.reserve(host.size());
  for (const std::string& name : host) out.push_back(HostNameToDos(name));
  return out;
}

bool LastIsDevice(const std::vector<std::string>& names) {
  return !names.empty() && IsDosDeviceName(names.back());
}

// Ignores a trailing colon and an extension, so "NUL:" and "nul.txt" both count as NUL.
bool LastIsNul(const std::vector<std::string>& names) {
  if (names.empty()) return false;
  std::string_view last = names.back();
  if (!last.empty() && last.back() == ':') last.remove_suffix(1);
  return DosEqualNoCase(last.substr(0, last.find('.')), "NUL");
}

}  // namespace

uint16_t PackDosTime(int hour, int minute, int second) {
  // Seconds are stored halved, so odd ones are rounded down. 13:45:30 packs as 13, 45 and 15,
  // which is 0x6DAF.
  return static_cast<uint16_t>((hour & 31) << 11 | (minute & 63) << 5 | ((second / 2) & 31));
}

uint16_t PackDosDate(int year, int month, int day) {
  // The year has seven bits counted from 1980, hence the limits 1980 and 2107. 15 March 2000 packs
  // as 20, 3 and 15, which is 0x286F.
  if (year < 1980) return PackDosDate(1980, 1, 1);
  if (year > 2107) return PackDosDate(2107, 12, 31);
  return static_cast<uint16_t>((year - 1980) << 9 | (month & 15) << 5 | (day & 31));
}

DosFiles::DosFiles(const DriveMap& drives) {
  Init(drives, HostCwd());
}

DosFiles::DosFiles(const DriveMap& drives, const std::string& host_cwd) {
  Init(drives, host_cwd);
}

// A save that was not committed is dropped together with its temporary file, so its target stays
// unchanged.
DosFiles::~DosFiles() {
  for (Handle& h : handles_) {
    if (h.kind == HandleKind::kSave) {
      Discard(h);
    } else if (h.fd >= 0) {
      ::close(h.fd);
    }
  }
}

// Builds the drive table, then derives the starting directory of each drive and the current drive
// from the host directory.
void DosFiles::Init(const DriveMap& drives, const std::string& host_cwd) {
  std::string cwd = host_cwd.empty() ? HostCwd() : host_cwd;
  if (cwd.front() != '/') cwd = Join(HostCwd(), cwd);
  cwd = Canonical(cwd);
  // C: stands for the whole host tree unless the mappings below give it another directory.
  drives_['C' - 'A'] = Drive{true, "/", {}};
  for (const auto& [letter, dir] : drives) {
    char upper = DosUpper(std::string(1, letter))[0];
    // Letters outside A..Z and empty directories are skipped without an error. A letter given
    // twice keeps the later mapping.
    if (upper < 'A' || upper > 'Z' || dir.empty()) continue;
    std::string root = dir.front() == '/' ? dir : Join(cwd, dir);
    drives_[upper - 'A'] = Drive{true, Canonical(root), {}};
  }
  size_t best = 0;
  char best_drive = 0;
  for (int i = 0; i < 26; ++i) {
    Drive& d = drives_[i];
    std::string_view rest;
    if (!d.mapped || !Within(cwd, d.root, rest)) continue;
    // Each drive whose root contains the host directory starts there; the others start at their
    // root.
    d.cwd = HostNamesToDos(SplitHost(rest));
    // The deepest root wins: from /home/u/work, with C: on "/" and D: on /home/u, the current
    // drive is D:. Between equal roots the earlier letter stays.
    if (best_drive == 0 || d.root.size() > best) {
      best = d.root.size();
      best_drive = static_cast<char>('A' + i);
    }
  }
  // Reached when C: was mapped elsewhere and the host directory lies below no drive.
  if (best_drive == 0) best_drive = drives_['C' - 'A'].mapped ? 'C' : 0;
  if (best_drive == 0) {
    for (int i = 0; i < 26 && best_drive == 0; ++i) {
      if (drives_[i].mapped) best_drive = static_cast<char>('A' + i);
    }
  }
  current_drive_ = best_drive;
}

bool DosFiles::DriveMapped(char drive) const {
  char upper = DosUpper(std::string(1, drive))[0];
  return upper >= 'A' && upper <= 'Z' && drives_[upper - 'A'].mapped;
}

DosFiles::DriveMap DosFiles::Drives() const {
  DriveMap out;
  for (int i = 0; i < 26; ++i) {
    if (drives_[i].mapped) out.emplace_back(static_cast<char>('A' + i), drives_[i].root);
  }
  return out;
}

DosError DosFiles::SetCurrentDrive(char drive) {
  if (!DriveMapped(drive)) return DosError::kInvalidDrive;
  current_drive_ = DosUpper(std::string(1, drive))[0];
  return DosError::kNone;
}

// Drive 0 means the current one. A letter without a mapping yields its bare root, such as "X:\",
// instead of an error.
std::string DosFiles::CurrentDirectory(char drive) const {
  char d = drive == 0 ? current_drive_ : DosUpper(std::string(1, drive))[0];
  if (!DriveMapped(d)) return std::string(1, d) + ":\\";
  return FormatDosPath(d, drives_[d - 'A'].cwd, true);
}

// Works on the text and the drive table alone, so the path need not exist. A relative path starts
// from the current directory of the drive it names, which need not be the current drive. Success
// guarantees a mapped drive, and Resolve indexes the table on that basis.
DosError DosFiles::ToLexical(std::string_view path, Lexical& out) const {
  std::optional<DosPathText> text = SplitDosPath(path);
  if (!text) return DosError::kPathNotFound;
  char drive = text->drive != 0 ? text->drive : current_drive_;
  if (!DriveMapped(drive)) return DosError::kInvalidDrive;
  const Drive& d = drives_[drive - 'A'];
  out.drive = drive;
  out.names = ApplyDosPieces(text->absolute ? std::vector<std::string>{} : d.cwd, text->pieces);
  return DosError::kNone;
}

// Walks down from the drive's root, replacing each DOS name with the host's spelling. All names
// but the last must be directories; the last may be of any kind, so callers that need a directory
// test for it. `host` and `host_names` are written only on success.
DosError DosFiles::Resolve(const Lexical& path, bool must_exist, std::string& host,
                           std::vector<std::string>* host_names) const {
  const Drive& d = drives_[path.drive - 'A'];
  std::string current = d.root;
  std::vector<std::string> spelled;
  for (size_t i = 0; i < path.names.size(); ++i) {
    bool last = i + 1 == path.names.size();
    std::string found;
    DosError error = DosError::kNone;
    switch (FindName(current, path.names[i], !last, found, error)) {
      case Lookup::kFound:
        break;
      case Lookup::kAbsent:
        // DOS tells the two cases apart: a missing directory on the way is "path not found", a
        // missing last name "file not found".
        if (!last) return DosError::kPathNotFound;
        if (must_exist) return DosError::kFileNotFound;
        // The name is to be created, so the host gets it in the spelling the caller used.
        found = DosNameToHost(path.names[i]);
        break;
      case Lookup::kFailed:
        return error;
    }
    current = Join(current, found);
    spelled.push_back(found);
  }
  host = current;
  if (host_names != nullptr) *host_names = std::move(spelled);
  return DosError::kNone;
}

DosError DosFiles::ResolvePath(std::string_view path, bool must_exist, std::string& host,
                               Lexical* lexical) const {
  Lexical lex;
  if (DosError e = ToLexical(path, lex); e != DosError::kNone) return e;
  // Device names are refused before any disk access, so a host file that happens to bear one
  // cannot be reached by this route.
  if (LastIsDevice(lex.names)) return DosError::kAccessDenied;
  if (DosError e = Resolve(lex, must_exist, host); e != DosError::kNone) return e;
  if (lexical != nullptr) *lexical = std::move(lex);
  return DosError::kNone;
}

// For calls that create, remove or replace a directory entry. Unlike ResolvePath it refuses an
// empty list of names, because a drive's root is not an entry that may be changed.
DosError DosFiles::ResolveEntry(std::string_view path, bool must_exist, std::string& host) const {
  Lexical lex;
  if (DosError e = ToLexical(path, lex); e != DosError::kNone) return e;
  if (lex.names.empty() || LastIsDevice(lex.names)) return DosError::kAccessDenied;
  return Resolve(lex, must_exist, host);
}

// The drive's directory changes only after all checks pass, and the current drive stays the same
// even when the path names another.
DosError DosFiles::ChangeDirectory(std::string_view path) {
  Lexical lex;
  if (DosError e = ToLexical(path, lex); e != DosError::kNone) return e;
  if (LastIsDevice(lex.names)) return DosError::kPathNotFound;
  std::string host;
  std::vector<std::string> spelled;
  DosError e = Resolve(lex, true, host, &spelled);
  // The last name is a directory here too, so its absence counts as a missing path.
  if (e == DosError::kFileNotFound) return DosError::kPathNotFound;
  if (e != DosError::kNone) return e;
  struct stat st {};
  if (::stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return DosError::kPathNotFound;
  // Keeps the names as found on the host, not as typed, so the current directory shows the real
  // spelling.
  drives_[lex.drive - 'A'].cwd = HostNamesToDos(spelled);
  return DosError::kNone;
}

DosError DosFiles::MakeDirectory(std::string_view path) {
  std::string host;
  if (DosError e = ResolveEntry(path, false, host); e != DosError::kNone) return e;
  struct stat st {};
  // lstat also sees a dangling link, which occupies the name although stat would report nothing
  // there.
  if (::lstat(host.c_str(), &st) == 0) return DosError::kAccessDenied;
  if (::mkdir(host.c_str(), 0777) != 0) {
    // EEXIST can still occur when the name appears between the check and the call; it gives the
    // same answer as the check.
    return errno == EEXIST ? DosError::kAccessDenied : DosErrorFromErrno(errno, true);
  }
  return DosError::kNone;
}

DosError DosFiles::RemoveDirectory(std::string_view path) {
  std::string host;
  DosError e = ResolveEntry(path, true, host);
  if (e == DosError::kFileNotFound) return DosError::kPathNotFound;
  if (e != DosError::kNone) return e;
  struct stat st {};
  // lstat does not follow links, so a link to a directory is refused rather than handed to rmdir.
  if (::lstat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return DosError::kPathNotFound;
  // Looks at every drive, since two drives may cover the same host tree and the directory may be
  // current on the other one. The comparison is between resolved host paths.
  for (int i = 0; i < 26; ++i) {
    const Drive& d = drives_[i];
    if (!d.mapped) continue;
    std::string cwd;
    if (Resolve(Lexical{static_cast<char>('A' + i), d.cwd}, true, cwd) == DosError::kNone &&
        cwd == host) {
      return DosError::kCurrentDirectory;
    }
  }
  if (::rmdir(host.c_str()) != 0) {
    // The host may report a directory that is not empty with either of these two codes.
    return (errno == ENOTEMPTY || errno == EEXIST) ? DosError::kAccessDenied
                                                   : DosErrorFromErrno(errno, true);
  }
  return DosError::kNone;
}

// Does not look at the disk, so the file need not exist; only an unmapped drive or a path that
// cannot be split fails.
DosError DosFiles::FullPath(std::string_view path, std::string& dos_path) const {
  Lexical lex;
  if (DosError e = ToLexical(path, lex); e != DosError::kNone) return e;
  dos_path = FormatDosPath(lex.drive, lex.names);
  return DosError::kNone;
}

DosError DosFiles::HostPath(std::string_view path, std::string& host_path, bool must_exist) const {
  return ResolvePath(path, must_exist, host_path);
}

// Turns a host path back into a DOS path by choosing the mapped drive with the longest root around
// it. With C: on "/" and D: on /data, the path /data/x belongs to D:. The result is empty when no
// drive contains the path.
std::optional<std::string> DosFiles::DosPathOfHost(std::string_view host_path,
                                                   bool directory) const {
  std::string path(host_path);
  if (path.empty()) return std::nullopt;
  if (path.front() != '/') path = Join(HostCwd(), path);
  path = Canonical(path);
  size_t best = 0;
  int best_drive = -1;
  // A view into `path`, which therefore must not change until the names are split off below.
  std::string_view best_rest;
  for (int i = 0; i < 26; ++i) {
    std::string_view rest;
    if (!drives_[i].mapped || !Within(path, drives_[i].root, rest)) continue;
    if (best_drive < 0 || drives_[i].root.size() > best) {
      best = drives_[i].root.size();
      best_drive = i;
      best_rest = rest;
    }
  }
  if (best_drive < 0) return std::nullopt;
  return FormatDosPath(static_cast<char>('A' + best_drive), HostNamesToDos(SplitHost(best_rest)),
                       directory);
}

DosError DosFiles::Scan(const std::string& host_dir, bool at_root, std::string_view pattern,
                        uint8_t attributes, std::vector<DosDirEntry>& entries) const {
  DIR* d = ::opendir(host_dir.c_str());
  if (d == nullptr) return DosErrorFromErrno(errno, true);
  constexpr uint8_t kSpecial = dos_attr::kHidden | dos_attr::kSystem | dos_attr::kDirectory;
  std::vector<std::pair<std::string, DosDirEntry>> found;  // host name, entry
  // Files are examined relative to the open directory, so no full path has to be built for each
  // entry.
  int dir_fd = ::dirfd(d);
  while (const dirent* de = ::readdir(d)) {
    std::string_view name = de->d_name;
    bool dots = name == "." || name == "..";
    // DOS shows the dot entries in subdirectories but not in a drive's root, even when that root
    // lies deep in the host tree.
    if (dots && at_root) continue;
    // A name no DOS path can spell would be listed but never reached.
    if (name.find_first_of("\\:") != std::string_view::npos) continue;
    const std::string dos_name = HostNameToDos(name);
    // The pattern is matched against the DOS form of the name, not against the host's bytes.
    if (!DosWildcardMatch(pattern, dos_name)) continue;
    struct stat st {};
    if (::fstatat(dir_fd, de->d_name, &st, 0) != 0) continue;  // dangling links too
    bool writable = ::faccessat(dir_fd, de->d_name, W_OK, AT_EACCESS) == 0;
    DosDirEntry entry = MakeEntry(dos_name, st, writable);
    // Hidden, system and directory entries appear only when the search asks for each such property
    // they have. A search with kDirectory alone still leaves out ".git", whose hidden bit remains
    // set after the mask. Read-only is not among these bits, so it excludes nothing.
    if ((entry.attributes & kSpecial & ~attributes) != 0) continue;
    found.emplace_back(std::string(name), std::move(entry));
  }
  ::closedir(d);
  // readdir promises no order. The dot entries come first, then the DOS names; the host name
  // settles ties between names that differ only in case, so repeated listings agree.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    int ra = SortRank(a.first), rb = SortRank(b.first);
    if (ra != rb) return ra < rb;
    if (a.second.name != b.second.name) return a.second.name < b.second.name;
    return a.first < b.first;
  });
  entries.clear();
  entries.reserve(found.size());
  for (auto& [host_name, entry] : found) entries.push_back(std::move(entry));
  return DosError::kNone;
}

// Splits the pattern into directory and name; wildcards count in the name part alone. The caller's
// list is replaced only on success, and an empty list is a success.
DosError DosFiles::ListDirectory(std::string_view pattern, uint8_t attributes,
                                 std::vector<DosDirEntry>& entries) const {
  DosPathSplit split = SplitDosName(pattern);
  Lexical lex;
  if (DosError e = ToLexical(split.directory, lex); e != DosError::kNone) return e;
  std::string host;
  DosError e = Resolve(lex, true, host);
  if (e == DosError::kFileNotFound) return DosError::kPathNotFound;
  if (e != DosError::kNone) return e;
  struct stat st {};
  if (::stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return DosError::kPathNotFound;
  std::vector<DosDirEntry> out;
  // A search for the volume label alone finds nothing: drives have none.
  if (!split.name.empty() && attributes != dos_attr::kVolumeLabel) {
    if (DosError se = Scan(host, lex.names.empty(), split.name, attributes, out);
        se != DosError::kNone) {
      return se;
    }
  }
  entries = std::move(out);
  return DosError::kNone;
}

// Takes the whole listing at once, so files created or deleted during the search do not disturb
// it. No match is an error here, unlike in ListDirectory, and the state is then left as it was.
DosError DosFiles::FindFirst(std::string_view pattern, uint8_t attributes,
                             DosFindState& state) const {
  std::vector<DosDirEntry> entries;
  if (DosError e = ListDirectory(pattern, attributes, entries); e != DosError::kNone) return e;
  if (entries.empty()) return DosError::kNoMoreFiles;
  state.entries_ = std::move(entries);
  state.next_ = 0;
  return FindNext(state);
}

// Needs a state filled by FindFirst. At the end, the last entry stays in place.
DosError DosFiles::FindNext(DosFindState& state) const {
  if (state.next_ >= state.entries_.size()) return DosError::kNoMoreFiles;
  state.entry_ = state.entries_[state.next_++];
  return DosError::kNone;
}

DosError DosFiles::GetFileInfo(std::string_view path, DosDirEntry& entry) const {
  std::string host;
  if (DosError e = ResolvePath(path, true, host); e != DosError::kNone) return e;
  struct stat st {};
  if (::stat(host.c_str(), &st) != 0) return DosErrorFromErrno(errno);
  std::string_view name = host;
  // Takes the name from the resolved path, so it shows the host's file and not the typed spelling.
  // The host root has no name and gives an empty one.
  name = name == "/" ? std::string_view{} : name.substr(name.rfind('/') + 1);
  entry = MakeEntry(HostNameToDos(name), st, ::access(host.c_str(), W_OK) == 0);
  return DosError::kNone;
}

DosError DosFiles::DiskSpace(char drive, DosDiskSpace& space) const {
  char d = drive == 0 ? current_drive_ : DosUpper(std::string(1, drive))[0];
  if (!DriveMapped(d)) return DosError::kInvalidDrive;
  struct statvfs vfs {};
  if (::statvfs(drives_[d - 'A'].root.c_str(), &vfs) != 0) return DosErrorFromErrno(errno, true);
  // Block counts are in units of f_frsize; f_bsize serves only where the file system leaves that
  // at zero.
  uint64_t unit = vfs.f_frsize != 0 ? vfs.f_frsize : vfs.f_bsize;
  space.total_bytes = static_cast<uint64_t>(vfs.f_blocks) * unit;
  // f_bavail leaves out blocks reserved for the superuser, so it is what an ordinary program can
  // fill.
  space.free_bytes = static_cast<uint64_t>(vfs.f_bavail) * unit;
  return DosError::kNone;
}

// Finds a free slot without claiming it; the slot is taken once the caller sets its kind. A call
// that fails after this point therefore has nothing to give back.
DosError DosFiles::AllocateHandle(int& index) {
  for (int i = 0; i < kMaxOpenFiles; ++i) {
    if (handles_[i].kind == HandleKind::kFree) {
      index = i;
      return DosError::kNone;
    }
  }
  return DosError::kTooManyOpenFiles;
}

// Handle numbers start at kFirstHandle. The pointer leads into the fixed table, so it stays good,
// but closing the handle resets what it points to.
DosFiles::Handle* DosFiles::Find(int handle) {
  int index = handle - kFirstHandle;
  if (index < 0 || index >= kMaxOpenFiles) return nullptr;
  Handle& h = handles_[index];
  return h.kind == HandleKind::kFree ? nullptr : &h;
}

int DosFiles::OpenHandles() const {
  return static_cast<int>(std::count_if(handles_.begin(), handles_.end(), [](const Handle& h) {
    return h.kind != HandleKind::kFree;
  }));
}

// The table is checked first, so with no slot free the answer is "too many open files" whatever
// the path. `handle` is set only on success.
DosError DosFiles::Open(std::string_view path, DosOpenMode mode, int& handle) {
  int index = 0;
  if (DosError e = AllocateHandle(index); e != DosError::kNone) return e;
  Lexical lex;
  if (DosError e = ToLexical(path, lex); e != DosError::kNone) return e;
  Handle& h = handles_[index];
  // NUL opens in any mode and whatever directory stands before it; the directory is not looked up.
  // It takes a slot but no host descriptor.
  if (LastIsNul(lex.names)) {
    h = Handle{};
    h.kind = HandleKind::kNull;
    h.mode = mode;
    handle = index + kFirstHandle;
    return DosError::kNone;
  }
  if (LastIsDevice(lex.names)) return DosError::kAccessDenied;
  std::string host;
  if (DosError e = Resolve(lex, true, host); e != DosError::kNone) return e;
  int flags = mode == DosOpenMode::kRead    ? O_RDONLY
              : mode == DosOpenMode::kWrite ? O_WRONLY
                                            : O_RDWR;
  int fd = -1;
  // The slot is filled only after this succeeds, so a refused file leaves the table unchanged.
  if (DosError e = OpenRegular(host, flags, fd); e != DosError::kNone) return e;
  h = Handle{};
  h.kind = HandleKind::kFile;
  h.fd = fd;
  h.mode = mode;
  handle = index + kFirstHandle;
  return DosError::kNone;
}

// Empties an existing file at once and writes in place, so its old contents are lost even if later
// writes fail. OpenSave is the way to replace a file without that risk.
DosError DosFiles::Create(std::string_view path, int& handle) {
  int index = 0;
  if (DosError e = AllocateHandle(index); e != DosError::kNone) return e;
  Lexical lex;
  if (DosError e = ToLexical(path, lex); e != DosError::kNone) return e;
  Handle& h = handles_[index];
  if (LastIsNul(lex.names)) {
    h = Handle{};
    h.kind = HandleKind::kNull;
    h.mode = DosOpenMode::kReadWrite;
    handle = index + kFirstHandle;
    return DosError::kNone;
  }
  if (lex.names.empty() || LastIsDevice(lex.names)) return DosError::kAccessDenied;
  std::string host;
  if (DosError e = Resolve(lex, false, host); e != DosError::kNone) return e;
  struct stat st {};
  // Must come before the open, which would otherwise act on a device or wait on a FIFO.
  if (::stat(host.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return DosError::kAccessDenied;
  int fd = ::open(host.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) return DosErrorFromErrno(errno);
  h = Handle{};
  h.kind = HandleKind::kFile;
  h.fd = fd;
  h.mode = DosOpenMode::kReadWrite;
  handle = index + kFirstHandle;
  return DosError::kNone;
}

DosError DosFiles::Read(int handle, void* buffer, size_t count, size_t& done) {
  Handle* h = Find(handle);
  if (h == nullptr) return DosError::kInvalidHandle;
  if (h->kind == HandleKind::kNull) {
    done = 0;
    return DosError::kNone;
  }
  // A save handle can only be written, as its descriptor was opened without read access.
  if (h->kind == HandleKind::kSave || h->mode == DosOpenMode::kWrite) {
    return DosError::kAccessDenied;
  }
  auto* out = static_cast<uint8_t*>(buffer);
  size_t total = 0;
  // Repeats short reads, so `done` is less than `count` only at the end of the file. After an
  // error `done` is not set, even if some bytes have arrived.
  while (total < count) {
    ssize_t n = ::read(h->fd, out + total, count - total);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno == EIO ? DosError::kReadFault : DosErrorFromErrno(errno);
    }
    if (n == 0) break;
    total += static_cast<size_t>(n);
  }
  done = total;
  return DosError::kNone;
}

// The first failure sticks: later writes, seeks and the commit all return it, so a save with a gap
// in its data cannot reach the target. The gathered bytes are dropped even when writing them
// failed.
DosError DosFiles::FlushPending(Handle& h) {
  if (h.failure != DosError::kNone) return h.failure;
  DosError e = WriteAll(h.fd, h.pending.data(), h.pending.size());
  h.pending.clear();
  if (e != DosError::kNone) h.failure = e;
  return e;
}

DosError DosFiles::Write(int handle, const void* buffer, size_t count, size_t& done) {
  Handle* h = Find(handle);
  if (h == nullptr) return DosError::kInvalidHandle;
  const auto* data = static_cast<const uint8_t*>(buffer);
  switch (h->kind) {
    case HandleKind::kNull:
      done = count;
      return DosError::kNone;
    case HandleKind::kSave:
      if (h->failure != DosError::kNone) return h->failure;
      // Bytes are gathered and count as done at once, so a full disk may show up only in a later
      // write, a seek or the commit. A single write of 100,000 bytes passes the 65,536 limit and
      // goes out immediately.
      h->pending.insert(h->pending.end(), data, data + count);
      if (h->pending.size() >= kSaveBufferBytes) {
        if (DosError e = FlushPending(*h); e != DosError::kNone) return e;
      }
      done = count;
      return DosError::kNone;
    case HandleKind::kFile:
      if (h->mode == DosOpenMode::kRead) return DosError::kAccessDenied;
      if (DosError e = WriteAll(h->fd, data, count); e != DosError::kNone) return e;
      done = count;
      return DosError::kNone;
    // Find already filters out free slots; the case is here so that the switch names every kind.
    case HandleKind::kFree:
      break;
  }
  return DosError::kInvalidHandle;
}

DosError DosFiles::Write(int handle, std::string_view bytes) {
  size_t done = 0;
  return Write(handle, bytes.data(), bytes.size(), done);
}

DosError DosFiles::Seek(int handle, int64_t offset, DosSeekOrigin origin, int64_t& position) {
  Handle* h = Find(handle);
  if (h == nullptr) return DosError::kInvalidHandle;
  if (h->kind == HandleKind::kNull) {
    position = 0;
    return DosError::kNone;
  }
  if (h->kind == HandleKind::kSave) {
    // The gathered bytes belong at the old position and must go out before it moves. This also
    // makes an offset from the current position or the end count them.
    if (DosError e = FlushPending(*h); e != DosError::kNone) return e;
  }
  int whence = origin == DosSeekOrigin::kStart     ? SEEK_SET
               : origin == DosSeekOrigin::kCurrent ? SEEK_CUR
                                                   : SEEK_END;
  off_t result = ::lseek(h->fd, static_cast<off_t>(offset), whence);
  if (result < 0) return DosErrorFromErrno(errno);
  position = result;
  return DosError::kNone;
}

// Closes before unlinking and resets the slot last, because the reset clears the path that unlink
// needs.
void DosFiles::Discard(Handle& h) {
  if (h.fd >= 0) ::close(h.fd);
  if (!h.temp_path.empty()) ::unlink(h.temp_path.c_str());
  h = Handle{};
}

DosError DosFiles::Close(int handle) {
  Handle* h = Find(handle);
  if (h == nullptr) return DosError::kInvalidHandle;
  // Closing a save means giving it up: the temporary file goes and the target stays. Keeping the
  // data takes CommitSave, which frees the handle itself.
  if (h->kind == HandleKind::kSave) {
    Discard(*h);
    return DosError::kNone;
  }
  DosError result = DosError::kNone;
  // EINTR is not counted as a failure, since Linux has released the descriptor by then. The slot
  // is freed whatever close reports.
  if (h->fd >= 0 && ::close(h->fd) != 0 && errno != EINTR) result = DosError::kWriteFault;
  *h = Handle{};
  return result;
}

// Prepares a replacement beside the target and leaves the target itself alone. The handle must end
// in CommitSave to keep the data or in Close to drop it.
DosError DosFiles::OpenSave(std::string_view path, int& handle) {
  int index = 0;
  if (DosError e = AllocateHandle(index); e != DosError::kNone) return e;
  std::string target;
  if (DosError e = ResolveEntry(path, false, target); e != DosError::kNone) return e;
  struct stat st {};
  // A link is followed, so the file it names is replaced, not the link.
  if (::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) target = Canonical(target);
  bool exists = ::stat(target.c_str(), &st) == 0;
  if (exists) {
    if (!S_ISREG(st.st_mode)) return DosError::kAccessDenied;
    // Replacing by rename needs write permission on the directory, not on the file, so a read-only
    // file has to be refused here.
    if (::access(target.c_str(), W_OK) != 0) return DosError::kAccessDenied;
  }
  // The temporary file goes into the target's own directory because a rename cannot cross file
  // systems.
  std::string dir = target.substr(0, target.rfind('/'));
  if (dir.empty()) dir = "/";
  int fd = -1;
  std::string temp;
  // O_EXCL refuses a name that is already there, such as a leftover from an earlier run, and the
  // serial number moves on with each try. Errors other than a taken name end the loop at once.
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = Join(dir, ".planix-save-" + std::to_string(::getpid()) + "-" +
                         std::to_string(save_serial_++) + ".tmp");
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0 && errno != EEXIST) return DosErrorFromErrno(errno, true);
  }
  if (fd < 0) return DosError::kAccessDenied;
  Handle& h = handles_[index];
  h = Handle{};
  h.kind = HandleKind::kSave;
  h.fd = fd;
  h.mode = DosOpenMode::kWrite;
  h.temp_path = temp;
  h.target_path = target;
  // Only a file that existed has permissions to carry over; a new one gets those the process's
  // umask allows.
  h.keep_mode = exists;
  h.target_mode = static_cast<uint32_t>(st.st_mode & 07777);
  handle = index + kFirstHandle;
  return DosError::kNone;
}

// The order matters: flush, sync, set the mode, close, rename. A failure before or at the rename
// removes the temporary file and leaves the old target. The handle is free afterwards in either
// case, so it must not be closed again.
DosError DosFiles::CommitSave(int handle) {
  Handle* h = Find(handle);
  if (h == nullptr || h->kind != HandleKind::kSave) return DosError::kInvalidHandle;
  DosError e = FlushPending(*h);
  // Data must be on disk before the name points to it, or a crash could leave the target empty or
  // cut short.
  if (e == DosError::kNone && ::fsync(h->fd) != 0) {
    e = errno == EIO ? DosError::kWriteFault : DosErrorFromErrno(errno);
  }
  if (e == DosError::kNone && h->keep_mode) ::fchmod(h->fd, static_cast<mode_t>(h->target_mode));
  if (e == DosError::kNone) {
    int fd = h->fd;
    // Cleared before closing, so that Discard does not close the same number a second time if
    // close fails.
    h->fd = -1;
    if (::close(fd) != 0 && errno != EINTR) e = DosError::kWriteFault;
  }
  // rename swaps the file in one step; others see the old contents or the new, but not a mixture.
  if (e == DosError::kNone && ::rename(h->temp_path.c_str(), h->target_path.c_str()) != 0) {
    e = DosErrorFromErrno(errno);
  }
  if (e != DosError::kNone) {
    Discard(*h);
    return e;
  }
  // The rename is made durable too; a directory that cannot be synced (some
  // file systems refuse) does not undo a save that has already happened.
  std::string dir = h->target_path.substr(0, h->target_path.rfind('/'));
  // For a target directly below the root, such as "/A", the text before the last slash is empty
  // and stands for "/".
  int dir_fd = ::open(dir.empty() ? "/" : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd >= 0) {
    ::fsync(dir_fd);
    ::close(dir_fd);
  }
  *h = Handle{};
  return DosError::kNone;
}

DosError DosFiles::SaveFile(std::string_view path, std::span<const uint8_t> bytes) {
  int handle = 0;
  if (DosError e = OpenSave(path, handle); e != DosError::kNone) return e;
  size_t done = 0;
  Write(handle, bytes.data(), bytes.size(), done);  // a failure is kept and reported below
  return CommitSave(handle);
}

DosError DosFiles::SaveFile(std::string_view path, std::string_view bytes) {
  return SaveFile(
      path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

// Reads straight into a container of the size fstat gives, then goes on until the real end of the
// file. `bytes` is replaced only on success. A file larger than max_bytes is refused whole, not
// cut off.
template <typename Bytes>
DosError DosFiles::ReadWholeFile(std::string_view path, Bytes& bytes, size_t max_bytes) const {
  std::string host;
  if (DosError e = ResolvePath(path, true, host); e != DosError::kNone) return e;
  int fd = -1;
  if (DosError e = OpenRegular(host, O_RDONLY, fd); e != DosError::kNone) return e;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || static_cast<uint64_t>(st.st_size) > max_bytes) {
    ::close(fd);
    return DosError::kNotEnoughMemory;
  }
  Bytes out(static_cast<size_t>(st.st_size));
  size_t total = 0;
  auto read_failed = [fd] {
    // errno is read before the close, which could overwrite it.
    const DosError e = errno == EIO ? DosError::kReadFault : DosErrorFromErrno(errno);
    ::close(fd);
    return e;
  };
  for (;;) {
    if (total == out.size()) {
      // The file may have grown since fstat. A probe byte tells, so that
      // the usual case (it has not) never doubles and copies the buffer.
      uint8_t probe = 0;
      ssize_t n = ::read(fd, &probe, 1);
      if (n < 0) {
        if (errno == EINTR) continue;
        return read_failed();
      }
      if (n == 0) break;
      // The probe found a byte beyond the limit, so the file is too large even though fstat had
      // accepted it.
      if (out.size() >= max_bytes) {
        ::close(fd);
        return DosError::kNotEnoughMemory;
      }
      // Doubles up to the limit: a full buffer of 10,000 bytes becomes 20,000. The minimum of 4096
      // gets an empty buffer going, since doubling zero stays zero.
      out.resize(std::min(max_bytes, std::max<size_t>(out.size() * 2, 4096)));
      out[total++] = probe;
      continue;
    }
    ssize_t n = ::read(fd, out.data() + total, out.size() - total);
    if (n < 0) {
      if (errno == EINTR) continue;
      return read_failed();
    }
    if (n == 0) break;
    total += static_cast<size_t>(n);
  }
  ::close(fd);
  // Cuts off the unused room, which is there when the file shrank after fstat or the buffer was
  // doubled.
  out.resize(total);
  bytes = std::move(out);
  return DosError::kNone;
}

DosError DosFiles::ReadFile(std::string_view path, std::vector<uint8_t>& bytes,
                            size_t max_bytes) const {
  return ReadWholeFile(path, bytes, max_bytes);
}

DosError DosFiles::ReadFile(std::string_view path, LargeVector<uint8_t>& bytes,
                            size_t max_bytes) const {
  return ReadWholeFile(path, bytes, max_bytes);
}

DosError DosFiles::ReadFile(std::string_view path, std::string& bytes, size_t max_bytes) const {
  std::vector<uint8_t> raw;
  if (DosError e = ReadFile(path, raw, max_bytes); e != DosError::kNone) return e;
  bytes.assign(raw.begin(), raw.end());
  return DosError::kNone;
}

DosError DosFiles::Delete(std::string_view path) {
  std::string host;
  if (DosError e = ResolveEntry(path, true, host); e != DosError::kNone) return e;
  struct stat st {};
  // Judges the entry itself: a link to a directory is not a directory here, and unlink removes the
  // link, not what it names.
  if (::lstat(host.c_str(), &st) != 0) return DosErrorFromErrno(errno);
  if (S_ISDIR(st.st_mode)) return DosError::kAccessDenied;
  if (::unlink(host.c_str()) != 0) return DosErrorFromErrno(errno);
  return DosError::kNone;
}

// Moves a file or directory within one drive and does not replace an existing name.
DosError DosFiles::Rename(std::string_view from, std::string_view to) {
  Lexical a, b;
  if (DosError e = ToLexical(from, a); e != DosError::kNone) return e;
  if (DosError e = ToLexical(to, b); e != DosError::kNone) return e;
  if (a.names.empty() || b.names.empty() || LastIsDevice(a.names) || LastIsDevice(b.names)) {
    return DosError::kAccessDenied;
  }
  // Compares drive letters, so two letters over the same host directory still count as different
  // drives.
  if (a.drive != b.drive) return DosError::kNotSameDevice;
  std::string source, target;
  if (DosError e = Resolve(a, true, source); e != DosError::kNone) return e;
  if (DosError e = Resolve(b, false, target); e != DosError::kNone) return e;
  // The target names the source itself (possibly in another case): DOS sees
  // one name, so nothing changes.
  if (source == target) return DosError::kNone;
  struct stat st {};
  if (::lstat(target.c_str(), &st) == 0) return DosError::kAccessDenied;
  // RENAME_NOREPLACE makes the kernel refuse a target that appeared after the lstat, which a plain
  // rename would overwrite.
  if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
    return DosError::kNone;
  }
  // These two codes mean that the flag or the call is not supported; other errors are real
  // failures and must not lead to the plain rename.
  if (errno != EINVAL && errno != ENOSYS) {
    return errno == EEXIST ? DosError::kAccessDenied : DosErrorFromErrno(errno);
  }
  // A file system without no-replace renames: the check above has to do.
  if (::rename(source.c_str(), target.c_str()) != 0) return DosErrorFromErrno(errno);
  return DosError::kNone;
}

}  // namespace planix
