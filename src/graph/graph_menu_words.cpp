/*
 * Builds the option lines of the graph menus as one string, in which only the blanks between words
 * may remain.
 */
#include "graph/graph_menu_words.h"

#include <algorithm>

namespace planix {

namespace {
constexpr size_t kWordMax = 30;
}

std::string StatusWord(std::string_view word, std::string_view status) {
  std::string text(word);
  text.append(status);
  if (text.size() > kWordMax) text.resize(kWordMax);
  // Done after the cut, on what is left: "Upper" with " 10" becomes "Upper", NUL, "10", which
  // still counts as one option.
  std::replace(text.begin(), text.end(), ' ', '\0');
  return text;
}

std::string OptionText(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text.append(word).push_back(' ');
  return text;
}

std::string GraphRangeText(RangeRef range) {
  return range.IsSet() ? RangeAddressText(range) : std::string();
}

std::vector<std::string> SameDescriptions(std::string_view description, int count) {
  return std::vector<std::string>(static_cast<size_t>(count), std::string(description));
}

}  // namespace planix
