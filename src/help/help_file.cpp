/*
 * Reads the text index at the front of a help file and cuts coded topics out of the rest. HelpFile
 * owns the source and keeps the parsed entries; LoadTopic turns an entry number into a byte range,
 * reads just that range and has it split and decoded. Decoded text is not kept, so each LoadTopic
 * call reads the source again.
 */
#include "help/help_file.h"

#include <algorithm>
#include <limits>

#include "help/help_coding.h"

namespace planix {

namespace {

constexpr char kDosEof = 26;
constexpr size_t kChunk = 4096;
// A Pascal text line: the index never needs more, and an endless line costs
// no memory.
constexpr size_t kMaxIndexLine = 255;

// Sequential text lines from the start of a source, as DOS text: lines end at
// LF (a CR before it is dropped), the text ends at byte 26 or a read error.
class TextLineReader {
 public:
  explicit TextLineReader(ByteSource& source) : source_(source) {}

  bool Next(std::string& line) {
    line.clear();
    bool any = false;
    while (true) {
      // Text that stops without a LF still gives a last line; false means that this call consumed
      // no byte.
      if (pos_ == chunk_.size() && !Fill()) return any;
      any = true;
      char c = chunk_[pos_++];
      if (c == '\n') break;
      // Characters past the limit are consumed but not stored, so the next call still starts at
      // the next line.
      if (line.size() < kMaxIndexLine) line.push_back(c);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  }

 private:
  bool Fill() {
    if (ended_ || offset_ >= source_.Size()) return false;
    size_t length = static_cast<size_t>(std::min<uint64_t>(kChunk, source_.Size() - offset_));
    if (!source_.ReadAt(offset_, length, chunk_)) {
      ended_ = true;
      return false;
    }
    offset_ += length;
    pos_ = 0;
    size_t eof = chunk_.find(kDosEof);
    if (eof != std::string::npos) {
      chunk_.resize(eof);
      ended_ = true;
    }
    return !chunk_.empty();
  }

  ByteSource& source_;
  std::string chunk_;
  size_t pos_ = 0;
  uint64_t offset_ = 0;
  bool ended_ = false;
};

// Leading blanks, then decimal digits (saturating); nullopt without a digit.
std::optional<uint64_t> ParseDecimal(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i == text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
  uint64_t value = 0;
  constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    auto digit = static_cast<uint64_t>(text[i] - '0');
    // The test comes before the multiplication, which could wrap. Once at the maximum the value
    // stays there, and TopicByteRange refuses it as an end past the file.
    value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
  }
  return value;
}

}  // namespace

bool MemoryByteSource::ReadAt(uint64_t offset, size_t length, std::string& out) {
  out.clear();
  if (offset > bytes_.size() || length > bytes_.size() - offset) return false;
  out.assign(bytes_, static_cast<size_t>(offset), length);
  return true;
}

std::vector<HelpIndexEntry> ReadHelpIndex(ByteSource& source) {
  std::vector<HelpIndexEntry> entries;
  TextLineReader reader(source);
  std::string line;
  if (!reader.Next(line)) return entries;
  // A first line without a number counts as 0 and gives an empty index.
  uint64_t n = std::min<uint64_t>(ParseDecimal(line).value_or(0), kMaxIndexEntries);
  while (entries.size() < n && reader.Next(line)) {
    HelpIndexEntry entry;
    std::string_view field = std::string_view(line).substr(0, kMaxTopicNameChars);
    for (char c : field) {
      if (c != ' ') entry.name.push_back(c);
    }
    // A line of 12 characters or fewer keeps its entry without an offset, so later entries hold
    // their positions.
    if (line.size() > kMaxTopicNameChars) {
      entry.offset = ParseDecimal(std::string_view(line).substr(kMaxTopicNameChars));
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::optional<std::pair<uint64_t, uint64_t>> TopicByteRange(
    const std::vector<HelpIndexEntry>& entries, size_t i, uint64_t file_size) {
  if (i + 1 >= entries.size()) return std::nullopt;
  const auto& first = entries[i].offset;
  const auto& end = entries[i + 1].offset;
  // Both offsets must exist before they are read, and be in order before they are subtracted.
  // Equal offsets pass and give an empty topic.
  if (!first || !end || *first > *end || *end > file_size || *end - *first > kMaxTopicBytes) {
    return std::nullopt;
  }
  return std::make_pair(*first, *end);
}

std::vector<std::string> SplitTopicLines(std::string_view bytes) {
  std::vector<std::string> lines;
  size_t pos = 0;
  // For "AB", CR, LF, "!" the first pass stores "AB" and moves pos from 0 to 4; the second meets
  // "!" and stops. A CR LF at the very end adds no empty line.
  while (pos < bytes.size() && lines.size() < kMaxTopicLines) {
    size_t cr = bytes.find('\r', pos);
    size_t end = cr == std::string_view::npos ? bytes.size() : cr;
    std::string_view coded = bytes.substr(pos, end - pos);
    if (!coded.empty() && coded.front() == '!') break;
    lines.push_back(DecodeHelpLine(coded));
    pos = end;
    if (pos < bytes.size()) ++pos;  // the CR
    if (pos < bytes.size() && bytes[pos] == '\n') ++pos;
  }
  return lines;
}

HelpFile::HelpFile(std::unique_ptr<ByteSource> source) : source_(std::move(source)) {
  entries_ = ReadHelpIndex(*source_);
}

std::vector<std::string> HelpFile::LoadTopic(size_t i) {
  auto range = TopicByteRange(entries_, i, source_->Size());
  if (!range) return {};
  std::string bytes;
  if (!source_->ReadAt(range->first, static_cast<size_t>(range->second - range->first), bytes)) {
    return {};
  }
  return SplitTopicLines(bytes);
}

}  // namespace planix
