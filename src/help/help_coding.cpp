#include "help/help_coding.h"

#include <algorithm>
#include <cstdint>

namespace planix {

namespace {

constexpr uint8_t kRunStart = 255;
constexpr uint8_t kTopicEnd = '!';

// Bytes the coded file must never hold inside a line.
constexpr bool IsForbiddenByte(uint8_t b) {
  return b == '\r' || b == '\n' || b == 26;
}

// The shortest codes for k blanks. 10 and 13 blanks use their second forms
// (14 and 17); 22 blanks would be byte 26, so that run is split 21 + 1.
void AppendBlanks(std::string& out, size_t k) {
  while (k > 0) {
    size_t m = std::min<size_t>(k, 27);
    if (m == 22) m = 21;
    size_t byte = (m <= 13 && m != 10 && m != 13) ? m : m + 4;
    out.push_back(static_cast<char>(byte));
    k -= m;
  }
}

}  // namespace

std::string DecodeHelpLine(std::string_view coded) {
  std::string out;
  bool in_run = false;
  auto room = [&] { return kMaxHelpLineChars - out.size(); };
  for (char c : coded) {
    if (room() == 0) break;
    const auto b = static_cast<uint8_t>(c);
    if (b == 0) continue;
    if (b <= 13) {
      out.append(std::min<size_t>(b, room()), ' ');
    } else if (b <= 31) {
      out.append(std::min<size_t>(b - 4, room()), ' ');
    } else if (b <= 128) {
      out.push_back(static_cast<char>(b));
      in_run = false;
    } else if (b == kRunStart) {
      in_run = true;
    } else if (in_run) {
      out.push_back(static_cast<char>(b));
    } else {
      out.push_back(' ');
      if (room() > 0) out.push_back(static_cast<char>(b - 128));
    }
  }
  return out;
}

HelpLineCode EncodeHelpLine(std::string_view text) {
  HelpLineCode result;
  if (text.size() > kMaxHelpLineChars) {
    result.error = "line holds " + std::to_string(text.size()) + " characters, at most " +
                   std::to_string(kMaxHelpLineChars) + " fit";
    return result;
  }
  std::string& out = result.bytes;
  bool in_run = false;
  size_t i = 0;
  while (i < text.size()) {
    const auto ch = static_cast<uint8_t>(text[i]);
    if (ch == ' ') {
      size_t k = 0;
      while (i + k < text.size() && text[i + k] == ' ') ++k;
      i += k;
      const auto next = i < text.size() ? static_cast<uint8_t>(text[i]) : 0;
      // Outside a run, the last blank and a following 33..126 share one byte.
      if (!in_run && next >= 33 && next <= 126) {
        AppendBlanks(out, k - 1);
        out.push_back(static_cast<char>(next + 128));
        ++i;
      } else {
        AppendBlanks(out, k);
      }
      continue;
    }
    if (ch < 32 || ch == kRunStart) {
      const char* why = IsForbiddenByte(ch) ? " (its byte is a line end or the end-of-file mark)"
                        : ch == kRunStart   ? " (its byte starts a run)"
                                            : " (bytes 1 to 31 stand for blanks)";
      result.error = "character " + std::to_string(ch) + " has no coded form" + why;
      result.bytes.clear();
      return result;
    }
    if (ch <= 128) {
      // A leading "!" would end the topic: an empty run in front hides it.
      if (out.empty() && ch == kTopicEnd) out.push_back(static_cast<char>(kRunStart));
      out.push_back(static_cast<char>(ch));
      in_run = false;
    } else {
      if (!in_run) out.push_back(static_cast<char>(kRunStart));
      in_run = true;
      out.push_back(static_cast<char>(ch));
    }
    ++i;
  }
  return result;
}

}  // namespace planix
