/*
 * Stores named graph settings in creation order and looks them up by cleaned name. Find and Create
 * both run names through CleanName, so lookup is an exact match on the cleaned form. A graph's
 * number is its vector position plus one, so deleting one renumbers those after it, and Delete
 * corrects the caller's overlay in the same call.
 */
#include "graph/named_graphs.h"

#include <cctype>

namespace planix {

std::string NamedGraphTable::CleanName(std::string_view name) {
  const size_t first = name.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::string();
  const size_t last = name.find_last_not_of(' ');
  std::string clean;
  for (char c : name.substr(first, last - first + 1)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return std::string();
    // Bytes from 0x80 up pass unchanged; the unsigned value keeps toupper within its valid range.
    clean.push_back(byte < 0x80 ? static_cast<char>(std::toupper(byte)) : c);
    if (clean.size() == kNameMax) break;
  }
  return clean;
}

int NamedGraphTable::Find(std::string_view name) const {
  const std::string clean = CleanName(name);
  if (clean.empty()) return 0;
  for (size_t i = 0; i < graphs_.size(); ++i) {
    if (graphs_[i].name == clean) return static_cast<int>(i) + 1;
  }
  return 0;
}

CreateOutcome NamedGraphTable::Create(std::string_view name, const GraphSettings& settings) {
  const std::string clean = CleanName(name);
  if (clean.empty() || clean == kMainGraphName) return CreateOutcome::kRefused;
  if (const int index = Find(clean); index > 0) {
    at(index).settings = settings;
    return CreateOutcome::kReplaced;
  }
  if (count() >= kMaxGraphs) return CreateOutcome::kFull;
  graphs_.push_back(NamedGraph{clean, settings});
  return CreateOutcome::kAdded;
}

void NamedGraphTable::Delete(int index, int& overlay) {
  if (index < 1 || index > count()) return;
  graphs_.erase(graphs_.begin() + (index - 1));
  // The split bit is masked off to compare numbers: with overlay 0x83, deleting graph 1 leaves
  // 0x82.
  const int target = overlay & 0x7F;
  if (target == index) {
    overlay = 0;
  } else if (target > index) {
    overlay = (overlay & 0x80) | (target - 1);
  }
}

}  // namespace planix
