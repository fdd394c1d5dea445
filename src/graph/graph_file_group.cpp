/*
 * Saves the graphs to worksheet files and loads them back, as the owner of four record kinds that
 * it claims in the settings registry for its whole lifetime. Write and Read branch first on the
 * part, then on the opcode, and both work on the shared GraphState. A load has to begin with
 * BeginLoad, and the standard named graphs must be read before their extension records, because
 * those carry no name and are matched by position.
 */
#include "graph/graph_file_group.h"

#include <string>

#include "files/wks_records.h"
#include "graph/graph_state.h"

namespace planix {

GraphFileGroup::GraphFileGroup(GraphState& graphs, WksSettingsRegistry& registry)
    : graphs_(graphs), registry_(registry) {
  registry_.Claim(WksPart::kStandard, wks::kGraph, *this);
  registry_.Claim(WksPart::kStandard, wks::kNamedGraph, *this);
  registry_.Claim(WksPart::kExtension, wks::kExtGraph, *this);
  registry_.Claim(WksPart::kExtension, wks::kExtNamedGraph, *this);
}

// Gives the claims back, so the registry has to outlive this object.
GraphFileGroup::~GraphFileGroup() { registry_.Release(*this); }

void GraphFileGroup::Write(WksPart part, uint8_t opcode, WksRecordWriter& out) {
  const NamedGraphTable& named = graphs_.named();
  if (part == WksPart::kStandard) {
    if (opcode == wks::kGraph) {
      out.Record(wks::kGraph, graphs_.current().StandardRecord());
    } else if (opcode == wks::kNamedGraph) {
      for (const NamedGraph& graph : named.graphs()) {
        out.Begin(wks::kNamedGraph);
        // The field has a fixed width: a name of 5 characters is followed by 11 zero bytes.
        for (size_t i = 0; i < kNameField; ++i) {
          out.Byte(i < graph.name.size() ? static_cast<uint8_t>(graph.name[i]) : 0);
        }
        out.Bytes(graph.settings.StandardRecord());
        out.End();
      }
    }
    return;
  }
  if (opcode == wks::kExtGraph) {
    out.Record(wks::kExtGraph, graphs_.current().ExtensionRecord());
  } else if (opcode == wks::kExtNamedGraph) {
    for (const NamedGraph& graph : named.graphs()) {
      out.Record(wks::kExtNamedGraph, graph.settings.ExtensionRecord());
    }
  }
}

void GraphFileGroup::Read(WksPart part, uint8_t opcode, std::span<const uint8_t> data,
                          const WksReadInfo& info) {
  NamedGraphTable& named = graphs_.named();
  if (part == WksPart::kStandard) {
    if (opcode == wks::kGraph) {
      if (data.size() >= kSkipGraphFrom) return;
      graphs_.current().ApplyStandardRecord(data, info.settings_name_seen);
    } else if (opcode == wks::kNamedGraph) {
      if (data.size() <= kNameField || data.size() >= kNameField + kSkipGraphFrom ||
          named.count() >= NamedGraphTable::kMaxGraphs) {
        return;
      }
      std::string name;
      // Stops at the first NUL or after 16 bytes, so a field without a NUL is read no further than
      // its end.
      for (size_t i = 0; i < kNameField && data[i] != 0; ++i) {
        name.push_back(static_cast<char>(data[i]));
      }
      // Cleaning comes before the checks, so the duplicate search sees the name that would be
      // stored.
      name = NamedGraphTable::CleanName(name);
      // A graph without a usable name could never be chosen again.
      if (name.empty() || name == kMainGraphName || named.Find(name) != 0) return;
      // Unread bytes of a short record keep their reset values.
      GraphSettings settings = graphs_.ResetSettings();
      settings.ApplyStandardRecord(data.subspan(kNameField), info.settings_name_seen);
      named.Create(name, settings);
    }
    return;
  }
  if (opcode == wks::kExtGraph) {
    graphs_.current().ApplyExtensionRecord(data);
  } else if (opcode == wks::kExtNamedGraph && next_extension_graph_ <= named.count()) {
    named.at(next_extension_graph_++).settings.ApplyExtensionRecord(data);
  }
}

void GraphFileGroup::BeginLoad() {
  graphs_.NewWorksheet();
  // Named graphs count from 1; Find uses 0 for "not there".
  next_extension_graph_ = 1;
}

}  // namespace planix
