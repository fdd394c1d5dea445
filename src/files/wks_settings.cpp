/*
 * Keeps, for each part of a worksheet file, a 256-entry table from record opcode to owning group,
 * and a list of the groups that own something. Claims fill the tables and a release empties a
 * group's entries in both, so tables and list change together. The write order is worked out from
 * the tables on each call, so it follows later claims and releases.
 */
#include "files/wks_settings.h"

#include <algorithm>

namespace planix {

namespace {

// Standard-part records the worksheet core reads and writes itself.
bool IsCoreOpcode(uint8_t opcode) {
  switch (opcode) {
    case wks::kBof:
    case wks::kEof:
    case wks::kActiveArea:
    case wks::kBlank:
    case wks::kInteger:
    case wks::kNumber:
    case wks::kLabel:
    case wks::kFormula:
    case wks::kLaterLabel:
    case wks::kString:
    case wks::kWorksBof:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool WksSettingsRegistry::Claim(WksPart part, uint8_t opcode, WksSettingsGroup& group) {
  if (part == WksPart::kStandard && IsCoreOpcode(opcode)) return false;
  auto& table = part == WksPart::kStandard ? standard_ : extension_;
  // A group may claim its own opcode again: the call succeeds and changes nothing.
  if (table[opcode] != nullptr && table[opcode] != &group) return false;
  table[opcode] = &group;
  if (std::find(groups_.begin(), groups_.end(), &group) == groups_.end()) groups_.push_back(&group);
  return true;
}

void WksSettingsRegistry::Release(WksSettingsGroup& group) {
  for (auto* table : {&standard_, &extension_}) {
    for (auto& owner : *table) {
      if (owner == &group) owner = nullptr;
    }
  }
  groups_.erase(std::remove(groups_.begin(), groups_.end(), &group), groups_.end());
}

std::vector<uint8_t> WksSettingsRegistry::WriteOrder(WksPart part) const {
  const auto& table = part == WksPart::kStandard ? standard_ : extension_;
  std::span<const uint8_t> fixed = part == WksPart::kStandard
                                       ? std::span<const uint8_t>(kStandardWriteOrder)
                                       : std::span<const uint8_t>(kExtensionWriteOrder);
  std::vector<uint8_t> order;
  for (uint8_t op : fixed) {
    if (table[op] != nullptr) order.push_back(op);
  }
  // Claimed opcodes outside the fixed list come last: with 49, 7 and 2 claimed in the standard
  // part the result is 2, 7, 49. The counter is an int because a uint8_t would wrap after 255 and
  // never end the loop.
  for (int op = 0; op < 256; ++op) {
    if (table[op] == nullptr) continue;
    if (std::find(fixed.begin(), fixed.end(), op) != fixed.end()) continue;
    order.push_back(static_cast<uint8_t>(op));
  }
  return order;
}

ClaimingWksSettingsGroup::ClaimingWksSettingsGroup(WksSettingsRegistry& registry,
                                                   std::initializer_list<uint8_t> standard,
                                                   std::initializer_list<uint8_t> extension)
    : registry_(registry) {
  for (uint8_t opcode : standard) registry_.Claim(WksPart::kStandard, opcode, *this);
  for (uint8_t opcode : extension) registry_.Claim(WksPart::kExtension, opcode, *this);
}

// The registry must outlive the group, since this call goes through the kept reference.
ClaimingWksSettingsGroup::~ClaimingWksSettingsGroup() { registry_.Release(*this); }

}  // namespace planix
