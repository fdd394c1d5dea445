// The graphs of one worksheet: the current record every graph command edits
// and the renderer draws, the named graphs, and the overlay setting. Their
// ranges are registered with the cell store's range registry, so insert,
// delete and move keep the X range, the series and the data labels of every
// graph on their cells.
#pragma once

#include <functional>
#include <memory>

#include "graph/graph_settings.h"
#include "graph/named_graphs.h"

namespace planix {

class ConfigBlock;
class GraphPrinting;
class GraphScreen;
class RangeRegistry;

class GraphState {
 public:
  // `config` gives the defaults of a reset (null: a new configuration's).
  GraphState(RangeRegistry& ranges, const ConfigBlock* config);
  ~GraphState();
  GraphState(const GraphState&) = delete;
  GraphState& operator=(const GraphState&) = delete;

  GraphSettings& current() { return current_; }
  const GraphSettings& current() const { return current_; }
  NamedGraphTable& named() { return named_; }
  const NamedGraphTable& named() const { return named_; }

  // resetGraph(): the current record reset, the printer density from the
  // configuration.
  void ResetGraph();
  // A record as the reset leaves it.
  GraphSettings ResetSettings() const;
  // A new worksheet: the current record reset, no named graphs, no overlay.
  void NewWorksheet();

  // The overlay: 0 none, else a named graph's number, bit 7 for split. What
  // is read is checked against the table, so a number no graph has reads as
  // 0. The worksheet file keeps it (its settings pseudo-name); with a
  // source set, the value lives there.
  int overlay() const;
  void set_overlay(int overlay);
  void set_overlay_source(std::function<int()> get, std::function<void(int)> set) {
    get_overlay_ = std::move(get);
    set_overlay_ = std::move(set);
  }

  // The printed graph's density (1 draft, 2 high), from the configuration.
  int printer_density() const { return printer_density_; }
  void set_printer_density(int density) { printer_density_ = density; }

  // The screen graphs are viewed on (graph/graph_view.h); null: no graphics.
  std::unique_ptr<GraphScreen> screen;
  // Printing, for graphs on paper (graph/graph_printing.h); null: graphs
  // cannot be printed.
  std::unique_ptr<GraphPrinting> printing;

  // The axis the scale menu chose last (its next default).
  Axis last_scale_axis = Axis::kX;
  // With the alternate menu file the main title is called "FIRST" in the
  // titles form and "First" in the font-size menu.
  bool alternate_names = false;

 private:
  RangeRegistry& ranges_;
  const ConfigBlock* config_;
  int registration_ = 0;
  GraphSettings current_;
  NamedGraphTable named_;
  int kept_overlay_ = 0;
  std::function<int()> get_overlay_;
  std::function<void(int)> set_overlay_;
  int printer_density_ = 2;
};

}  // namespace planix
