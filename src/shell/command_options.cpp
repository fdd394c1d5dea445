/*
 * Answers option queries by substring search in one upper-cased text; HasOption finds the place,
 * and the other two queries read on from there.
 */
#include "shell/command_options.h"

#include "platform/dos_path.h"

namespace planix {

CommandOptions::CommandOptions(std::string_view text) : text_(DosUpper(text)) {}

CommandOptions CommandOptions::FromArgs(std::span<const std::string> args) {
  std::string text;
  for (const std::string& arg : args) {
    text += arg;
    text += ' ';
  }
  return CommandOptions(text);
}

size_t CommandOptions::HasOption(std::string_view option) const {
  // An empty name would otherwise match at the start and count as present.
  if (option.empty()) return 0;
  std::string_view searched = std::string_view(text_).substr(0, kMatchLimit);
  size_t at = searched.find(option);
  return at == std::string_view::npos ? 0 : at + 1;
}

std::string CommandOptions::OptionValue(std::string_view option) const {
  size_t at = HasOption(option);
  if (at == 0) return {};
  // In "/DIR=C:\X /Q" the name is at 1, so the value starts at index 5 and ends before the blank.
  size_t start = at - 1 + option.size();
  size_t end = text_.find_first_of(" /;", start);
  if (end == std::string::npos) end = text_.size();
  return text_.substr(start, end - start);
}

int CommandOptions::OptionNumber(std::string_view option) const {
  size_t at = HasOption(option);
  if (at == 0) return 0;
  size_t pos = at - 1 + option.size();
  if (option.size() == 3) ++pos;
  int value = 0;
  while (pos < text_.size() && text_[pos] >= '0' && text_[pos] <= '9') {
    value = value * 10 + (text_[pos] - '0');
    // Capping at each digit keeps a long number from overflowing int.
    if (value > 32767) value = 32767;
    ++pos;
  }
  return value;
}

}  // namespace planix
