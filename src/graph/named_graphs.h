// NamedGraphTable: up to 50 named copies of the graph settings, in the
// order they were created. Index 0 stands for the current graph (the name
// "MAIN"), so named graphs are numbered 1..count, the numbers the overlay
// setting holds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "graph/graph_settings.h"

namespace planix {

inline constexpr std::string_view kMainGraphName = "MAIN";

struct NamedGraph {
  std::string name;  // upper case, at most 12 characters
  GraphSettings settings;
};

enum class CreateOutcome : uint8_t { kAdded, kReplaced, kFull, kRefused };

class NamedGraphTable {
 public:
  static constexpr int kMaxGraphs = 50;
  static constexpr size_t kNameMax = 12;

  int count() const { return static_cast<int>(graphs_.size()); }
  const std::vector<NamedGraph>& graphs() const { return graphs_; }
  // Graph 1..count.
  NamedGraph& at(int index) { return graphs_[static_cast<size_t>(index - 1)]; }
  const NamedGraph& at(int index) const { return graphs_[static_cast<size_t>(index - 1)]; }

  // The name as the table keeps it: blanks around it dropped, upper case,
  // cut to 12 characters, control bytes refused (empty result).
  static std::string CleanName(std::string_view name);
  // findNamedGraph: 1..count, or 0 when there is no graph of that name
  // ("MAIN" is never one).
  int Find(std::string_view name) const;
  // Stores `settings` under `name`: an existing graph of that name keeps its
  // place and takes the settings, else a new one is added at the end. "MAIN"
  // and a name that cleans to nothing are refused; a 51st graph is kFull.
  CreateOutcome Create(std::string_view name, const GraphSettings& settings);
  // Removes graph `index` and closes the gap; `overlay` (0 none, else a
  // graph number with bit 7 for split) follows: it is cleared when it named
  // the graph removed and moves down when it named a later one.
  void Delete(int index, int& overlay);
  void Clear() { graphs_.clear(); }

 private:
  std::vector<NamedGraph> graphs_;
};

}  // namespace planix
