/*
 * Keeps names in a sorted vector and answers lookups both ways, from name to range and from range
 * to name. Text first goes through CleanName, then LowerBound finds its place, which serves both
 * as the lookup position and as the insertion point. The search relies on the sort order, so
 * stored names must stay in their cleaned form. Ranges also change outside this code, when the
 * registry visits them, so the lookups test a range again before handing it out.
 */
#include "commands/range_names.h"

#include <algorithm>

#include "formula/formula_settings.h"
#include "store/range_registry.h"

namespace planix {

namespace {

bool IsControlByte(char c) {
  // Plain char may be signed; without the cast a byte such as 0x80 would be negative and pass for
  // a control byte.
  const auto byte = static_cast<uint8_t>(c);
  return byte < 0x20 || byte == 0x7F;
}

// Only a range on the sheet is kept; anything else is no range.
RangeRef KeptRange(RangeRef range) {
  if (!range.IsSet() || !range.IsValid()) return RangeRef::None();
  return range.Normalized();
}

}  // namespace

RangeNameTable::RangeNameTable(RangeRegistry& registry) : registry_(registry) {
  registration_ = registry_.Register([this](const RangeRegistry::Visitor& visit) {
    // The visitor walks the entries present when it is called and hands out references, so names
    // added or removed later need no new registration.
    for (NamedRange& entry : entries_) visit(entry.range);
  });
}

RangeNameTable::~RangeNameTable() {
  registry_.Unregister(registration_);
}

std::string RangeNameTable::CleanName(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && text[begin] == ' ') ++begin;
  while (end > begin && text[end - 1] == ' ') --end;
  // The cut comes before the control byte test, so a control byte past the eleventh character is
  // dropped and does not refuse the name.
  std::string name(text.substr(begin, std::min(end - begin, kRangeNameLength)));
  // Cutting may leave blanks at the end again ("ABCDEFGHIJ  K").
  while (!name.empty() && name.back() == ' ') name.pop_back();
  for (char& c : name) {
    if (IsControlByte(c)) return {};
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  if (name.starts_with("G!")) return {};
  return name;
}

size_t RangeNameTable::LowerBound(std::string_view name) const {
  // std::string compares as unsigned bytes, a prefix first.
  auto it = std::lower_bound(entries_.begin(), entries_.end(), name,
                             [](const NamedRange& entry, std::string_view key) {
                               return std::string_view(entry.name) < key;
                             });
  // Equals size() when all names sort lower, so callers check the bound before they read the
  // entry.
  return static_cast<size_t>(it - entries_.begin());
}

int RangeNameTable::Find(std::string_view name) const {
  if (!name.empty() && name.front() == '$') name.remove_prefix(1);
  return FindExact(name);
}

int RangeNameTable::FindExact(std::string_view name) const {
  const std::string key = CleanName(name);
  if (key.empty()) return 0;
  const size_t at = LowerBound(key);
  if (at < entries_.size() && entries_[at].name == key) return static_cast<int>(at) + 1;
  return 0;
}

std::optional<RangeRef> RangeNameTable::RangeOf(std::string_view name) const {
  const int number = Find(name);
  if (number == 0) return std::nullopt;
  const RangeRef range = Entry(number).range;
  if (!range.IsSet() || !range.IsValid()) return std::nullopt;
  return range.Normalized();
}

std::optional<std::string> RangeNameTable::NameOf(RangeRef range) const {
  if (!range.IsSet() || !range.IsValid()) return std::nullopt;
  const RangeRef wanted = range.Normalized();
  // The table is ordered by name, not by range, so this has to scan.
  for (const NamedRange& entry : entries_) {
    if (entry.range.IsSet() && entry.range.IsValid() && entry.range.Normalized() == wanted) {
      return entry.name;
    }
  }
  return std::nullopt;
}

std::optional<RangeRef> RangeNameTable::FirstRange() const {
  if (entries_.empty()) return std::nullopt;
  const RangeRef range = entries_.front().range;
  if (!range.IsSet() || !range.IsValid()) return std::nullopt;
  return range.Normalized();
}

std::optional<RangeRef> RangeNameTable::AltMacroRange(char key) const {
  const bool letter = (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z');
  const bool digit = key >= '0' && key <= '9';
  if (!letter && !digit) return std::nullopt;
  // The lookup upper-cases the key: 'a' gives "\a", which is found as "\A".
  const char name[2] = {'\\', key};
  return RangeOf(std::string_view(name, 2));
}

RangeNameTable::AddResult RangeNameTable::Create(std::string_view name) {
  const std::string key = CleanName(name);
  if (key.empty()) return {AddStatus::kRefused, 0};
  const size_t at = LowerBound(key);
  // Looked up before the full test, so an existing name is still found when the table holds 252.
  if (at < entries_.size() && entries_[at].name == key) {
    return {AddStatus::kExists, static_cast<int>(at) + 1};
  }
  if (full()) return {AddStatus::kFull, 0};
  // Inserting at the lower bound keeps the order; later entries move up one number, so entry
  // numbers kept from before are stale.
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at),
                  NamedRange{key, RangeRef::None()});
  return {AddStatus::kAdded, static_cast<int>(at) + 1};
}

RangeNameTable::AddResult RangeNameTable::AddFromFile(std::string_view name, RangeRef range) {
  const size_t nul = name.find('\0');
  // A NUL left within the first 11 characters would make CleanName refuse the name as holding a
  // control byte.
  if (nul != std::string_view::npos) name = name.substr(0, nul);
  const AddResult result = Create(name);
  if (result.status == AddStatus::kAdded) SetRange(result.number, range);
  return result;
}

void RangeNameTable::SetRange(int number, RangeRef range) {
  if (number < 1 || number > size()) return;
  entries_[static_cast<size_t>(number - 1)].range = KeptRange(range);
}

bool RangeNameTable::Remove(int number) {
  if (number < 1 || number > size()) return false;
  entries_.erase(entries_.begin() + (number - 1));
  return true;
}

void ConnectRangeNames(RangeNameTable& table, NameHooks& formula_names, CommandHooks& commands) {
  RangeNameTable* names = &table;
  formula_names.range_of_name = [names](std::string_view name) { return names->RangeOf(name); };
  formula_names.name_of_range = [names](RangeRef range) { return names->NameOf(range); };
  commands.range_of_name = [names](std::string_view name) { return names->RangeOf(name); };
  commands.range_names = [names]() { return names->Entries(); };
}

}  // namespace planix
