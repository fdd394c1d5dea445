// The stored form of PLANIX.msg, shared by the program's reader and the
// build-time coder (tools/msgcode), so both count the byte sum alike.
//
// The file is lines of code page 437 text, each character stored with 128
// added (mod 256), each line ended by CR LF (LF alone, or CR alone, also ends
// a line; a byte 1Ah, the DOS end-of-file mark, ends the file). No character
// may code to CR, LF or 1Ah. Reading decodes every line, keeps its first 90
// characters, and adds each kept character into a 16-bit sum that starts from
// a value the program holds; the first 189 lines become the message table
// entries (each cut to 78 characters), any further lines count only in the
// sum. Header-only and free of other planix code, so the build tool can use
// it without the libraries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace planix::message_code {

inline constexpr size_t kLineReadLimit = 90;
inline constexpr size_t kLineStoreLimit = 78;
inline constexpr uint8_t kEndOfFile = 0x1A;

inline constexpr uint8_t Code(uint8_t ch) {
  return static_cast<uint8_t>(ch + 128);
}
inline constexpr uint8_t Decode(uint8_t byte) {
  return static_cast<uint8_t>(byte - 128);
}

// Whether a character can be stored: its coded byte is no line end and no
// end-of-file mark.
inline constexpr bool Codable(uint8_t ch) {
  uint8_t coded = Code(ch);
  return coded != '\r' && coded != '\n' && coded != kEndOfFile;
}

// Reads a coded file in pieces of any size.
class Decoder {
 public:
  Decoder(uint16_t sum_start, size_t kept_lines) : sum_(sum_start), kept_lines_(kept_lines) {}

  void Feed(std::string_view bytes) {
    for (char c : bytes) {
      if (ended_) return;
      const auto byte = static_cast<uint8_t>(c);
      if (byte == kEndOfFile) {
        Finish();
        ended_ = true;
        return;
      }
      if (byte == '\n') {
        // LF ends a line, unless it completes the CR LF pair a CR began.
        if (!after_cr_) EndLine();
        after_cr_ = false;
        continue;
      }
      after_cr_ = false;
      if (byte == '\r') {
        EndLine();
        after_cr_ = true;
        continue;
      }
      in_line_ = true;
      if (line_length_ < kLineReadLimit) {
        const uint8_t ch = Decode(byte);
        sum_ = static_cast<uint16_t>(sum_ + ch);
        if (lines_.size() < kept_lines_ && line_length_ < kLineStoreLimit) {
          current_ += static_cast<char>(ch);
        }
        ++line_length_;
      }
    }
  }

  // Ends a last line that had no line end.
  void Finish() {
    if (in_line_) EndLine();
  }

  uint16_t sum() const { return sum_; }
  // The first `kept_lines` lines, decoded and cut to kLineStoreLimit.
  const std::vector<std::string>& lines() const { return lines_; }
  size_t line_count() const { return line_count_; }

 private:
  void EndLine() {
    if (lines_.size() < kept_lines_) lines_.push_back(std::move(current_));
    current_.clear();
    line_length_ = 0;
    in_line_ = false;
    ++line_count_;
  }

  uint16_t sum_;
  size_t kept_lines_;
  std::vector<std::string> lines_;
  std::string current_;
  size_t line_length_ = 0;
  size_t line_count_ = 0;
  bool in_line_ = false;
  bool after_cr_ = false;
  bool ended_ = false;
};

// The stored form of decoded lines: each line coded, then CR LF. Returns
// false (and leaves `out` partly written) when a character is not Codable.
inline bool CodeLines(const std::vector<std::string>& lines, std::string& out) {
  for (const std::string& line : lines) {
    for (char c : line) {
      const auto ch = static_cast<uint8_t>(c);
      if (!Codable(ch)) return false;
      out += static_cast<char>(Code(ch));
    }
    out += "\r\n";
  }
  return true;
}

}  // namespace planix::message_code
