#include "shell/printer_setup.h"

namespace planix {

namespace {

// 40 pairs of 90-character lines and their line ends, with room to spare; a
// bigger file is not ours to read whole.
constexpr size_t kReadLimit = 64 * 1024;

}  // namespace

PrinterSetupList PrinterSetupList::Parse(std::string_view text) {
  text = text.substr(0, text.find('\x1a'));
  PrinterSetupList list;
  std::vector<std::string_view> lines;
  while (!text.empty() && lines.size() < 2 * kMaxEntries) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  for (size_t i = 0; i < lines.size(); i += 2) {
    PrinterSetup entry;
    entry.name = std::string(lines[i].substr(0, kNameMax));
    if (i + 1 < lines.size()) entry.setup = std::string(lines[i + 1].substr(0, kSetupReadMax));
    list.entries_.push_back(std::move(entry));
  }
  return list;
}

PrinterSetupList ReadPrinterSetupFile(const DosFiles& files, std::string_view home_dir) {
  std::string text;
  if (files.ReadFile(std::string(home_dir) + "PLANIX.prt", text, kReadLimit) != DosError::kNone) {
    return {};
  }
  return PrinterSetupList::Parse(text);
}

}  // namespace planix
