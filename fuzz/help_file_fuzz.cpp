// The help file as vorda reads it: index, every topic, the line decoder; and
// the line coder, whose output must decode to what it was given.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "help/help_coding.h"
#include "help/help_file.h"
#include "help/help_viewer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  planix::HelpFile file(std::make_unique<planix::MemoryByteSource>(bytes));
  const auto& entries = file.Entries();
  if (entries.size() > planix::kMaxIndexEntries) std::abort();
  for (size_t i = 0; i < entries.size() && i < 64; ++i) {
    if (entries[i].name.size() > planix::kMaxTopicNameChars) std::abort();
    auto lines = file.LoadTopic(i);
    if (lines.size() > planix::kMaxTopicLines) std::abort();
    for (const std::string& line : lines) {
      if (line.size() > planix::kMaxHelpLineChars) std::abort();
    }
    if (!entries.empty() && planix::QuickSearch(entries, i, 'S') >= entries.size()) std::abort();
  }

  std::string text = bytes.substr(0, 100);
  planix::HelpLineCode code = planix::EncodeHelpLine(text);
  if (code.error.empty() && planix::DecodeHelpLine(code.bytes) != text) std::abort();
  return 0;
}
