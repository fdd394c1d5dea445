// The name table: up to 252 range names, each at most 11 characters, kept
// upper-case and sorted byte by byte (a name sorts before a longer name it
// begins), found by binary search. Entries are numbered 1..n; number 0 is
// no name (a worksheet file puts its settings pseudo-name there).
//
// A name as typed, read from a cell or from a file is trimmed of blanks,
// upper-cased and cut to 11 characters. A name is refused when nothing is
// left, when it holds a control byte (0..31, 127), or when it begins "G!",
// which a worksheet file reserves for its settings record.
//
// The table registers its ranges with the store's RangeRegistry, so insert,
// delete and move adjust them with every other stored range; a range they
// unset (first column -1) leaves its name in the table with no range. The
// table must go before the registry does.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_context.h"
#include "store/cell_ref.h"

namespace planix {

class RangeRegistry;
struct NameHooks;

inline constexpr int kMaxRangeNames = 252;
inline constexpr size_t kRangeNameLength = 11;
inline constexpr std::string_view kMaxNamesMessage = "Max Names Exceeded";

class RangeNameTable {
 public:
  enum class AddStatus : uint8_t {
    kAdded,    // a new entry
    kExists,   // the name was there already; nothing changed
    kFull,     // 252 names already
    kRefused,  // not a usable name
  };
  struct AddResult {
    AddStatus status = AddStatus::kRefused;
    int number = 0;  // the entry (added or found), 0 otherwise
  };

  explicit RangeNameTable(RangeRegistry& registry);
  ~RangeNameTable();
  RangeNameTable(const RangeNameTable&) = delete;
  RangeNameTable& operator=(const RangeNameTable&) = delete;

  // The stored form of a name, or "" when it is refused (see above).
  static std::string CleanName(std::string_view text);

  int size() const { return static_cast<int>(entries_.size()); }
  bool empty() const { return entries_.empty(); }
  bool full() const { return size() >= kMaxRangeNames; }

  // Entry 1..size(); the number must be in range.
  const NamedRange& Entry(int number) const { return entries_[static_cast<size_t>(number - 1)]; }
  // Every entry in table order.
  const std::vector<NamedRange>& Entries() const { return entries_; }

  // The entry of a name as a formula or a prompt gives it, or 0: a leading
  // "$" is skipped and the rest cleaned as above, so at most 11 characters
  // are compared.
  int Find(std::string_view name) const;
  // The entry of a name cleaned as above, "$" and all (the name commands'
  // own lookup), or 0.
  int FindExact(std::string_view name) const;
  // The range of a name when it has one (corners ordered).
  std::optional<RangeRef> RangeOf(std::string_view name) const;
  // The first name, in table order, whose range is exactly this one; both
  // are compared with their corners ordered. nullopt for an unset range.
  std::optional<std::string> NameOf(RangeRef range) const;
  // Entry 1's range (the settings pseudo-name repeats it); nullopt when the
  // table is empty or entry 1 has no range.
  std::optional<RangeRef> FirstRange() const;
  // The macro an Alt key starts: the range of the name "\" + the key's
  // letter or digit (either case). nullopt when there is no such name or it
  // has no range.
  std::optional<RangeRef> AltMacroRange(char key) const;

  // Finds the name, or inserts it in sorted position with no range.
  AddResult Create(std::string_view name);
  // A name record of a worksheet file: the name (cut at the first NUL) and
  // its range. An existing name keeps its range; a range that is not on
  // the sheet is kept as no range.
  AddResult AddFromFile(std::string_view name, RangeRef range);
  // Sets an entry's range (corners ordered; an invalid range unsets it).
  void SetRange(int number, RangeRef range);
  // Removes an entry; the later ones move up. False for a bad number.
  bool Remove(int number);
  // Every name removed.
  void Reset() { entries_.clear(); }

 private:
  // The first entry whose name is not below `name`.
  size_t LowerBound(std::string_view name) const;

  RangeRegistry& registry_;
  int registration_ = 0;
  std::vector<NamedRange> entries_;
};

// Fills the formula engine's name hooks (names in formulas and in every
// range prompt) and the commands' go-to hooks from the table, which must
// outlive both.
void ConnectRangeNames(RangeNameTable& table, NameHooks& formula_names, CommandHooks& commands);

}  // namespace planix
