// The help file PLANIX.hlp: a text index followed by coded topic texts.
//
//   line 1            n, the number of index entries, in decimal
//   lines 2..n+1      a topic name in the first 12 characters (blanks are
//                     removed from it), then blanks and a decimal byte offset
//   rest              the topic texts; entry i's text runs from its offset up
//                     to entry i+1's, so the last entry only marks the end
//
// Lines end in CR LF. The index is read as DOS text (it ends at the first
// byte 26). A topic is coded lines (help_coding.h); a line that begins with
// "!" ends it, and at most kMaxTopicLines lines are kept.
//
// The file comes from outside: every count and offset is checked. A topic
// whose offsets go backwards, lie past the end of the file or span more than
// kMaxTopicBytes is shown empty; an index shorter than n keeps the entries
// that are there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace planix {

inline constexpr size_t kMaxTopicLines = 173;
inline constexpr size_t kMaxTopicNameChars = 12;
// The largest block one DOS heap allocation could give the topic buffer.
inline constexpr uint64_t kMaxTopicBytes = 65520;
// The title box shows at most four digits.
inline constexpr size_t kMaxIndexEntries = 9999;

// Random access to the bytes of an opened file.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual uint64_t Size() const = 0;
  // Reads `length` bytes at `offset` into `out` (replacing its contents).
  // False when the bytes cannot all be read.
  virtual bool ReadAt(uint64_t offset, size_t length, std::string& out) = 0;
};

class MemoryByteSource : public ByteSource {
 public:
  explicit MemoryByteSource(std::string bytes) : bytes_(std::move(bytes)) {}
  uint64_t Size() const override { return bytes_.size(); }
  bool ReadAt(uint64_t offset, size_t length, std::string& out) override;

 private:
  std::string bytes_;
};

struct HelpIndexEntry {
  std::string name;                // CP437, at most kMaxTopicNameChars, no blanks
  std::optional<uint64_t> offset;  // nullopt when the line held no number
};

std::vector<HelpIndexEntry> ReadHelpIndex(ByteSource& source);

// The bytes of entry i's text: [first, second). nullopt for the last entry
// and for every entry whose text cannot be where the index says.
std::optional<std::pair<uint64_t, uint64_t>> TopicByteRange(
    const std::vector<HelpIndexEntry>& entries, size_t i, uint64_t file_size);

// Splits a topic's bytes at CR (skipping the LF after it), stops at a line
// beginning with "!", keeps at most kMaxTopicLines, and decodes each line.
std::vector<std::string> SplitTopicLines(std::string_view bytes);

class HelpFile {
 public:
  // Reads the index at once; topic texts are read when asked for.
  explicit HelpFile(std::unique_ptr<ByteSource> source);

  const std::vector<HelpIndexEntry>& Entries() const { return entries_; }
  // The decoded lines of entry i (0-based); empty when it has no usable text.
  std::vector<std::string> LoadTopic(size_t i);

 private:
  std::unique_ptr<ByteSource> source_;
  std::vector<HelpIndexEntry> entries_;
};

}  // namespace planix
