/*
 * Takes DOS path text apart, resolves it against a list of directory names and builds text again,
 * all without asking the host's file system. SplitDosPath yields the pieces, ApplyDosPieces works
 * out ".." and trailing dots, and FormatDosPath joins the resulting names. Case folding for
 * drives, device names and comparisons goes through DosUpperChar, one byte for one byte, so
 * lengths never change. The rest carries names to and from the host's encoding and turns errno
 * values into DOS errors.
 */
#include "platform/dos_path.h"

#include <cerrno>
#include <cstdint>

#include "platform/cp437.h"

namespace planix {

namespace {

char UpperByte(char c) {
  return DosUpperChar(c);
}

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

bool IsDriveLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

// Only ENOENT looks at in_directory_part; the other cases give the same error for either value,
// and an errno not listed ends as kGeneralFailure.
DosError DosErrorFromErrno(int host_errno, bool in_directory_part) {
  switch (host_errno) {
    case 0:
      return DosError::kNone;
    case ENOENT:
      return in_directory_part ? DosError::kPathNotFound : DosError::kFileNotFound;
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG:
      return DosError::kPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY:
    case EBUSY:
    case ENOTEMPTY:
      return DosError::kAccessDenied;
    case EMFILE:
    case ENFILE:
      return DosError::kTooManyOpenFiles;
    case EBADF:
      return DosError::kInvalidHandle;
    case ENOMEM:
      return DosError::kNotEnoughMemory;
    case E2BIG:
      return DosError::kBadEnvironment;
    case ENOEXEC:
      return DosError::kBadFormat;
    case EXDEV:
      return DosError::kNotSameDevice;
    case EEXIST:
      return DosError::kFileExists;
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
      return DosError::kDiskFull;
    case EINVAL:
      return DosError::kInvalidFunction;
    default:
      return DosError::kGeneralFailure;
  }
}

char DosUpperChar(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  // Code page 437's lower-case letters that have a capital in it.
  static constexpr uint8_t kPairs[][2] = {{0x87, 0x80}, {0x81, 0x9A}, {0x82, 0x90}, {0x84, 0x8E},
                                          {0x86, 0x8F}, {0x91, 0x92}, {0x94, 0x99}, {0xA4, 0xA5}};
  for (const auto& pair : kPairs) {
    // The cast matters where char is signed: byte 0x87 would then read as -121 and match no pair.
    if (static_cast<uint8_t>(c) == pair[0]) return static_cast<char>(pair[1]);
  }
  return c;
}

std::string DosNameToHost(std::string_view cp437) {
  return Cp437ToUtf8(cp437);
}

std::string HostNameToDos(std::string_view host) {
  std::string out;
  out.reserve(host.size());
  size_t pos = 0;
  while (pos < host.size()) {
    // The loop has no step of its own and relies on this call to move pos past the character.
    std::optional<char32_t> cp = NextUtf8CodePoint(host, pos);
    std::optional<uint8_t> byte = cp ? UnicodeToCp437(*cp) : std::nullopt;
    // One failure gives back the whole host name and drops what was converted so far, so a result
    // never mixes the two encodings.
    if (!byte) return std::string(host);
    out.push_back(static_cast<char>(*byte));
  }
  return out;
}

std::string DosUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperByte(c);
  return out;
}

bool DosEqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (UpperByte(a[i]) != UpperByte(b[i])) return false;
  }
  return true;
}

bool IsDosDeviceName(std::string_view name) {
  // The colon goes first, then everything from the first dot: "con.a.b" leaves "con".
  if (!name.empty() && name.back() == ':') name.remove_suffix(1);
  std::string_view base = name.substr(0, name.find('.'));
  static constexpr std::string_view kDevices[] = {"NUL",  "PRN",  "CON",  "AUX",  "COM1", "COM2",
                                                  "COM3", "COM4", "LPT1", "LPT2", "LPT3"};
  for (std::string_view device : kDevices) {
    if (DosEqualNoCase(base, device)) return true;
  }
  return false;
}

std::optional<DosPathText> SplitDosPath(std::string_view text) {
  DosPathText out;
  if (text.find('\0') != std::string_view::npos) return std::nullopt;
  if (text.size() >= 2 && text[1] == ':' && IsDriveLetter(text[0])) {
    out.drive = UpperByte(text[0]);
    text.remove_prefix(2);
  }
  out.absolute = !text.empty() && IsSeparator(text.front());
  out.trailing_separator = !text.empty() && IsSeparator(text.back());
  size_t start = 0;
  // The "<=" allows a last round at the very end of the text, which yields an empty piece after a
  // trailing separator. "\DATA\X" gives "", "DATA" and "X", and the empty one is dropped below.
  while (start <= text.size()) {
    size_t end = start;
    while (end < text.size() && !IsSeparator(text[end])) ++end;
    std::string_view piece = text.substr(start, end - start);
    // The drive's colon is already gone here, so "C:NUL:" passes with the piece "NUL:", while
    // "C:A:B" is refused.
    if (piece.find(':') != std::string_view::npos) {
      // Only a device may carry a colon, and only as its last character.
      bool device =
          end == text.size() && piece.find(':') == piece.size() - 1 && IsDosDeviceName(piece);
      if (!device) return std::nullopt;
    }
    if (!piece.empty() && piece != ".") out.pieces.emplace_back(piece);
    start = end + 1;
  }
  return out;
}

std::vector<std::string> ApplyDosPieces(std::vector<std::string> directory,
                                        const std::vector<std::string>& pieces) {
  for (const std::string& piece : pieces) {
    // This test must come before the dots are trimmed, or ".." would shrink to nothing and be
    // pushed as a name.
    if (piece == "..") {
      if (!directory.empty()) directory.pop_back();
      continue;
    }
    if (piece == ".") continue;
    std::string name = piece;
    while (!name.empty() && name.back() == '.') name.pop_back();
    // A name made only of dots ("...") is kept as the host may hold it.
    directory.push_back(name.empty() ? piece : name);
  }
  return directory;
}

std::string FormatDosPath(char drive, const std::vector<std::string>& names,
                          bool trailing_backslash) {
  std::string out;
  out += drive;
  out += ":\\";
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += '\\';
    out += names[i];
  }
  // The root already ends in its backslash, so with no names none is added.
  if (trailing_backslash && !names.empty()) out += '\\';
  return out;
}

DosPathSplit SplitDosName(std::string_view path) {
  size_t cut = path.find_last_of("\\/");
  if (cut == std::string_view::npos && path.size() >= 2 && path[1] == ':' &&
      IsDriveLetter(path[0])) {
    // Index 1 is the colon itself; the split falls just after it, so directory plus name always
    // gives back the path.
    cut = 1;
  }
  if (cut == std::string_view::npos) return {"", std::string(path)};
  return {std::string(path.substr(0, cut + 1)), std::string(path.substr(cut + 1))};
}

}  // namespace planix
