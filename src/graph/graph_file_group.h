// The graphs in worksheet files.
//
// Standard part: record 45, the current graph's bytes 0..436
// (GraphSettings::StandardRecord: the thirteen ranges as held, the four
// scale limits as doubles); then one record 46 per named graph in table
// order: the name in 16 bytes (name, NUL, zero bytes) and the same 437
// bytes. Extension part: record 45, the current graph's bytes 441..553, and
// one record 46 per named graph in table order with its bytes 441..553.
//
// Reading: a record 45 of 440 bytes or more is skipped, and so is a
// record 46 whose graph bytes are that long; one written before
// the settings pseudo-name (another program's file) keeps only the grid bits
// of its display flags. Records 46 beyond the 50th graph are skipped. The
// extension records 46 go to the named graphs in table order while graphs
// remain. Every record is mended before use (GraphSettings::Mend).
#pragma once

#include <cstdint>
#include <span>

#include "files/wks_settings.h"

namespace planix {

class GraphState;

class GraphFileGroup final : public WksSettingsGroup {
 public:
  static constexpr size_t kNameField = 16;
  static constexpr size_t kSkipGraphFrom = 440;

  GraphFileGroup(GraphState& graphs, WksSettingsRegistry& registry);
  ~GraphFileGroup() override;
  GraphFileGroup(const GraphFileGroup&) = delete;
  GraphFileGroup& operator=(const GraphFileGroup&) = delete;

  void Write(WksPart part, uint8_t opcode, WksRecordWriter& out) override;
  void Read(WksPart part, uint8_t opcode, std::span<const uint8_t> data,
            const WksReadInfo& info) override;
  void BeginLoad() override;

 private:
  GraphState& graphs_;
  WksSettingsRegistry& registry_;
  int next_extension_graph_ = 1;  // the named graph the next extension 46 is for
};

}  // namespace planix
