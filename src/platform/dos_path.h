// DOS-form paths ("C:\DATA\BUDGET.WKS", "..\X", "D:NOTES") taken apart and
// put together lexically, the DOS error numbers every file and process
// service reports, and the device names that never reach the host.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace planix {

// The numbers DOS returns in AX with the carry flag set. They reach the user
// ("Can't Execute[2]", the macro file status), so the values are fixed.
enum class DosError : uint16_t {
  kNone = 0,
  kInvalidFunction = 1,
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kInvalidHandle = 6,
  kNotEnoughMemory = 8,
  kBadEnvironment = 10,
  kBadFormat = 11,
  kInvalidAccess = 12,
  kInvalidDrive = 15,
  kCurrentDirectory = 16,  // removing a drive's current directory
  kNotSameDevice = 17,
  kNoMoreFiles = 18,
  kWriteFault = 29,
  kReadFault = 30,
  kGeneralFailure = 31,
  kDiskFull = 39,
  kFileExists = 80,
};

constexpr int DosErrorNumber(DosError error) {
  return static_cast<int>(error);
}

// Maps a host errno. `in_directory_part` tells whether the failing name was
// a directory on the way (ENOENT then means "path not found", 3) or the last
// name itself ("file not found", 2).
DosError DosErrorFromErrno(int host_errno, bool in_directory_part = false);

// Upper-casing of names as DOS does it in code page 437: ASCII letters, and
// the accented letters that have an upper-case form in the code page
// (ç ü é ä å æ ö ñ become Ç Ü É Ä Å Æ Ö Ñ). Every other byte stays.
char DosUpperChar(char c);
std::string DosUpper(std::string_view text);
bool DosEqualNoCase(std::string_view a, std::string_view b);

// Names cross between the program (code page 437 bytes) and the host (UTF-8)
// here, one name at a time. A host name that is not valid UTF-8, or holds a
// character the code page lacks, keeps its bytes as they are: it shows as
// the code page draws those bytes, and a look-up still finds it by them
// (the UTF-8 form of such a name is never the host's own spelling).
std::string DosNameToHost(std::string_view cp437);
std::string HostNameToDos(std::string_view host);

// NUL, PRN, CON, AUX, COM1..COM4, LPT1..LPT3, in any case, with or without an
// extension ("NUL.WKS" is the NUL device too) or a trailing colon.
bool IsDosDeviceName(std::string_view name);

// A path as typed, taken apart but not yet resolved against a current
// directory. Backslash and slash both separate.
struct DosPathText {
  char drive = 0;                   // 'A'..'Z', 0 when none was given
  bool absolute = false;            // began with a separator after the drive
  std::vector<std::string> pieces;  // empty pieces and "." dropped; ".." kept
  bool trailing_separator = false;
};

// nullopt when the text cannot be a DOS path: a ':' anywhere but after a
// leading drive letter (other than a device's trailing colon), or a NUL byte.
std::optional<DosPathText> SplitDosPath(std::string_view text);

// Applies pieces to a directory (a list of names below a drive's root),
// lexically: ".." drops the last name and never climbs above the root.
// Trailing dots are dropped from each name, as DOS does ("README." is
// "README").
std::vector<std::string> ApplyDosPieces(std::vector<std::string> directory,
                                        const std::vector<std::string>& pieces);

// "C:\DATA\SUB" (no trailing backslash) or "C:\" for the root; with
// `trailing_backslash` a directory form "C:\DATA\SUB\".
std::string FormatDosPath(char drive, const std::vector<std::string>& names,
                          bool trailing_backslash = false);

// The last name of a path and what comes before it, at the last "\", "/" or
// drive colon: "C:\DATA\X.WKS" gives "C:\DATA\" and "X.WKS"; "B:X" gives "B:"
// and "X".
struct DosPathSplit {
  std::string directory;
  std::string name;
};
DosPathSplit SplitDosName(std::string_view path);

}  // namespace planix
