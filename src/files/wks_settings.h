// Settings that travel in worksheet files, as pluggable groups.
//
// Each subsystem that keeps worksheet settings (windows, column widths,
// print, graph, sort, query, what-if tables, range names...) provides one
// WksSettingsGroup and claims the record opcodes it writes and reads, in the
// standard part and in the extension part. The writer asks the owner of
// each opcode to write its records in the fixed order of the standard part
// (kStandardWriteOrder; opcodes outside it follow in ascending order, before
// the cells) and of the extension part (kExtensionWriteOrder); the reader
// hands each record of a retrieved file to the owner of its opcode. Records
// without an owner are skipped on reading and absent on writing.
//
// The worksheet core (files/worksheet_files.h) reads and writes the cells,
// record 0, 1 and 6 and the "G!" settings pseudo-name itself; a name-table
// group claims opcode 11 for the other names.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "files/wks_records.h"

namespace planix {

enum class WksPart : uint8_t { kStandard, kExtension };

// The order in which a full save writes the settings records.
inline constexpr std::array<uint8_t, 22> kStandardWriteOrder = {
    wks::kCalcMode,  wks::kSplit,     wks::kSync,     wks::kWindow1,     wks::kColumnWidth,
    wks::kWindow2,   wks::kName,      wks::kTable,    wks::kQuery,       wks::kPrintRange,
    wks::kSortRange, wks::kSortKey1,  wks::kSortKey2, wks::kProtection,  wks::kFooter,
    wks::kHeader,    wks::kSetup,     wks::kMargins,  wks::kLabelPrefix, wks::kBorders,
    wks::kGraph,     wks::kNamedGraph};
inline constexpr std::array<uint8_t, 5> kExtensionWriteOrder = {
    wks::kExtGraph, wks::kExtNamedGraph, wks::kExtWindows, wks::kExtWindow, wks::kExtSortKeys};

// What the reader knows about the file while it hands out records.
struct WksReadInfo {
  bool later_release = false;       // record 0 had the later release's length
  bool settings_name_seen = false;  // the "G!" pseudo-name came before this record
};

class WksSettingsGroup {
 public:
  virtual ~WksSettingsGroup() = default;

  // Writes this group's records of one claimed opcode (none, one or several).
  virtual void Write(WksPart part, uint8_t opcode, WksRecordWriter& out) = 0;
  // One record of a claimed opcode from a retrieved file. The data is
  // untrusted: a group checks its length and every value it takes.
  virtual void Read(WksPart part, uint8_t opcode, std::span<const uint8_t> data,
                    const WksReadInfo& info) = 0;
  // A retrieve is about to apply a file (the sheet was reset to a new
  // worksheet just before): forget what an earlier load gathered.
  virtual void BeginLoad() {}
  // The whole file was read; `extension_part` tells whether it had one.
  virtual void EndLoad(bool extension_part) { (void)extension_part; }
};

class WksSettingsRegistry;

// A group that claims its opcodes when it is made and gives them all up when
// it goes, so a subsystem's group lives exactly as long as its settings.
class ClaimingWksSettingsGroup : public WksSettingsGroup {
 public:
  ClaimingWksSettingsGroup(const ClaimingWksSettingsGroup&) = delete;
  ClaimingWksSettingsGroup& operator=(const ClaimingWksSettingsGroup&) = delete;
  ~ClaimingWksSettingsGroup() override;

 protected:
  ClaimingWksSettingsGroup(WksSettingsRegistry& registry, std::initializer_list<uint8_t> standard,
                           std::initializer_list<uint8_t> extension = {});

 private:
  WksSettingsRegistry& registry_;
};

class WksSettingsRegistry {
 public:
  // False (nothing changed) when another group owns the opcode already, or
  // for a record the core keeps (0, 1, 6, the cell records 12..16 and 51, 22).
  bool Claim(WksPart part, uint8_t opcode, WksSettingsGroup& group);
  // Gives up every opcode of a group (a subsystem going away).
  void Release(WksSettingsGroup& group);
  WksSettingsGroup* Owner(WksPart part, uint8_t opcode) const {
    return (part == WksPart::kStandard ? standard_ : extension_)[opcode];
  }
  // The claimed opcodes of a part in the order the writer writes them.
  std::vector<uint8_t> WriteOrder(WksPart part) const;
  // Every group that owns at least one opcode, each once, in order of first claim.
  const std::vector<WksSettingsGroup*>& groups() const { return groups_; }

 private:
  std::array<WksSettingsGroup*, 256> standard_{};
  std::array<WksSettingsGroup*, 256> extension_{};
  std::vector<WksSettingsGroup*> groups_;
};

}  // namespace planix
