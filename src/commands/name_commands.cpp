/*
 * Creates, deletes, resets, lists and builds range names. RangeNameCommand asks the menu question
 * and passes control to one handler per word, and the handlers share the RangeNameTable in the
 * context, which may be null and is tested before use. Entries are numbered from 1, so 0 stands
 * for "no entry" throughout. WriteNameTable and BuildNames are near opposites: one writes names
 * and addresses into two neighbouring columns, the other reads such columns back into the table.
 */
#include "commands/name_commands.h"

#include <array>
#include <optional>
#include <vector>

#include "commands/audit_commands.h"
#include "commands/dialogue.h"
#include "commands/goto_command.h"
#include "commands/questions.h"
#include "commands/range_names.h"
#include "commands/sheet_window.h"
#include "formula/formula_engine.h"
#include "store/cell_record.h"
#include "store/cell_store.h"

namespace planix {

namespace {

// The word order fixes the case numbers in RangeNameCommand, and the descriptions for kRangeNames
// follow the same order, so the three must change together.
constexpr std::string_view kNameMenu = "Create Delete Reset Table Build ";
constexpr int kPickLineWidth = 30;

// A name typed at the prompt, or the entry picked from the list after ESC.
struct NameAnswer {
  std::string typed;
  // 0 means the answer is in typed; otherwise typed is empty and this is the entry number.
  int picked = 0;
};

// ESC at the prompt does not cancel but opens the list; nullopt comes back only when the list
// yields nothing either. It dereferences context.names, so callers must rule out null first.
std::optional<NameAnswer> AskName(CommandContext& context, std::string_view word) {
  Dialogue& dialogue = context.dialogue;
  std::string answer;
  TextPromptOptions options;
  options.max_length = static_cast<int>(kRangeNameLength);
  const uint8_t end =
      dialogue.AskText(std::string(word) + std::string(kNamePromptTail), answer, options);
  if (end != dialogue_key::kEsc) return NameAnswer{answer, 0};
  const int picked = PickRangeName(dialogue, *context.names, word, context.window.PageLength());
  if (picked == 0) return std::nullopt;
  return NameAnswer{{}, picked};
}

// The text a cell gives a name or an address: a label without its prefix,
// or the string of a text formula; "" for anything else.
std::string CellText(CellStore& store, CellRef cell) {
  const BlockHandle record = store.FindCell(cell);
  if (record == 0) return {};
  switch (store.KindOfRecord(record)) {
    case CellKind::kLabel: {
      std::string_view text = store.LabelText(record);
      // The first character of label text is its prefix, which is no part of the name. The test
      // covers a label with no text at all.
      if (!text.empty()) text.remove_prefix(1);
      return std::string(text);
    }
    case CellKind::kStringFormula:
      return std::string(store.FormulaString(record));
    default:
      return {};
  }
}

// Changes only a to z and strips only blanks, so " b2..c4 " becomes "B2..C4" before it is parsed
// as an address.
std::string NameTrimUpper(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && text[begin] == ' ') ++begin;
  while (end > begin && text[end - 1] == ' ') --end;
  std::string out(text.substr(begin, end - begin));
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// Shows why a store failed and clears the report.
void ReportStoreFailure(CommandContext& context) {
  ErrorState& errors = context.store.errors();
  // The message is copied into a string of its own, so it does not depend on the error state that
  // is cleared below. A failure without a message is reported as lack of memory.
  const std::string message =
      errors.message().empty() ? std::string(kOutOfMemoryMessage) : errors.message();
  context.dialogue.ShowError(message);
  errors.Clear();
}

bool StoreTableLabel(CommandContext& context, CellRef cell, std::string_view text) {
  // The leading "'" makes the text a label whatever it starts with. The engine is told of the new
  // node only after a successful store, as only then is there one to pass on.
  const StoreResult stored = context.store.StoreLabel(cell, "'" + std::string(text));
  if (!stored.ok()) return false;
  context.engine.AfterEntry(stored.node);
  return true;
}

}  // namespace

std::string NameRangeText(RangeRef range, int page_length) {
  if (!range.IsSet() || !range.IsValid()) return {};
  const RangeRef r = range.Normalized();
  std::string text = CellAddressText(r.First(), false, false, page_length);
  // A single cell is written as one address, such as "B2", and a larger range as "B2..C4". An
  // unset or invalid range has already given "".
  if (!(r.First() == r.Last())) text += ".." + CellAddressText(r.Last(), false, false, page_length);
  return text;
}

int PickRangeName(Dialogue& dialogue, const RangeNameTable& table, std::string_view command,
                  int page_length) {
  if (table.empty()) return 0;
  const std::vector<std::string> lines = RangeNameListLines(table.Entries(), page_length);
  const std::string title = " " + std::string(command) + ": Select Range Name ";
  const int picked = dialogue.PickFromList(lines, kPickLineWidth, title);
  // The line number picked is used as an entry number, so the list needs one line per entry in
  // table order. Anything outside 1..size becomes 0.
  return picked >= 1 && picked <= table.size() ? picked : 0;
}

NameTableResult WriteNameTable(CommandContext& context, const RangeNameTable& table, CellRef at) {
  NameTableResult result;
  const int page_length = context.window.PageLength();
  for (int i = 0; i < table.size(); ++i) {
    const int row = at.row + i;
    // Names that would fall below the last row are left out, and this does not count as a failure.
    if (row >= kRowCount) break;
    const NamedRange& entry = table.Entry(i + 1);
    const CellRef name_cell{at.column, static_cast<int16_t>(row)};
    if (!StoreTableLabel(context, name_cell, entry.name)) {
      result.failed = true;
      break;
    }
    // With the table placed in the last column there is no room for addresses, so only the names
    // are written.
    if (at.column + 1 < kColumnCount) {
      const CellRef range_cell{static_cast<int16_t>(at.column + 1), static_cast<int16_t>(row)};
      if (!StoreTableLabel(context, range_cell, NameRangeText(entry.range, page_length))) {
        result.failed = true;
        break;
      }
    }
    // Counts finished rows only. After a failure the cells stored so far stay, possibly with a
    // name whose address is missing.
    ++result.rows;
  }
  return result;
}

BuildResult BuildNames(CommandContext& context, RangeNameTable& table, RangeRef range) {
  BuildResult result;
  if (!range.IsSet() || !range.IsValid()) return result;
  const RangeRef r = range.Normalized();
  const int page_length = context.window.PageLength();
  // Addresses are read from the column right of the first one, even when the range is a single
  // column wide; columns beyond that are ignored.
  const int address_column = r.first_column + 1;
  if (address_column >= kColumnCount) return result;
  for (int row = r.first_row; row <= r.last_row; ++row) {
    const CellRef name_cell{r.first_column, static_cast<int16_t>(row)};
    const CellRef address_cell{static_cast<int16_t>(address_column), static_cast<int16_t>(row)};
    const std::string name = RangeNameTable::CleanName(CellText(context.store, name_cell));
    if (name.empty()) continue;
    const ParsedRange parsed =
        ParseRangeAddress(NameTrimUpper(CellText(context.store, address_cell)), page_length);
    // Rows without a valid address are skipped before Create, so no name enters the table without
    // a range to go with it.
    if (parsed.status != AddressStatus::kOk) continue;
    const RangeNameTable::AddResult added = table.Create(name);
    // A full table ends the run, but names made from earlier rows stay.
    if (added.status == RangeNameTable::AddStatus::kFull) {
      result.full = true;
      break;
    }
    if (added.number == 0) continue;
    table.SetRange(added.number, parsed.range());
    ++result.named;
  }
  return result;
}

MenuAfter CreateNameCommand(CommandContext& context) {
  RangeNameTable* table = context.names;
  if (table == nullptr) return MenuAfter::kClose;
  if (table->full()) {
    context.dialogue.ShowError(kMaxNamesMessage);
    return MenuAfter::kClose;
  }
  const std::optional<NameAnswer> answer = AskName(context, "CREATE");
  if (!answer) return MenuAfter::kClose;
  int number = answer->picked;
  bool added = false;
  // A picked entry already exists and skips Create. A typed name may also yield a number without
  // being new, which is why added depends on the status.
  if (number == 0) {
    const RangeNameTable::AddResult result = table->Create(answer->typed);
    if (result.number == 0) return MenuAfter::kClose;
    number = result.number;
    added = result.status == RangeNameTable::AddStatus::kAdded;
  }
  // Works on a copy, so the table keeps its old range until the question is answered.
  const NamedRange entry = table->Entry(number);
  RangeRef range = entry.range;
  const std::string prompt = "RANGE for [ " + entry.name + " ] is ";
  if (!context.dialogue.AskRangeWithDefault(prompt, range, 0)) {
    // Giving up removes only a name added by this call; an existing one keeps its range.
    if (added) table->Remove(number);
    return MenuAfter::kClose;
  }
  table->SetRange(number, range);
  return MenuAfter::kClose;
}

MenuAfter DeleteNameCommand(CommandContext& context) {
  RangeNameTable* table = context.names;
  if (table == nullptr) return MenuAfter::kClose;
  const std::optional<NameAnswer> answer = AskName(context, "DELETE");
  if (!answer) return MenuAfter::kClose;
  // A typed name must match an entry exactly as FindExact sees it; without a match nothing is
  // deleted.
  const int number = answer->picked != 0 ? answer->picked : table->FindExact(answer->typed);
  if (number != 0) table->Remove(number);
  return MenuAfter::kClose;
}

MenuAfter ResetNamesCommand(CommandContext& context) {
  // Takes effect at once, without a question.
  if (context.names != nullptr) context.names->Reset();
  return MenuAfter::kClose;
}

MenuAfter NameTableCommand(CommandContext& context) {
  if (context.names == nullptr) return MenuAfter::kClose;
  RangeRef position;
  if (!context.dialogue.PointRange(kTablePositionPrompt, false, position)) {
    return MenuAfter::kClose;
  }
  if (!position.IsSet() || !position.IsValid()) return MenuAfter::kClose;
  const NameTableResult result =
      WriteNameTable(context, *context.names, position.Normalized().First());
  // Redrawn before the error is shown, so rows written ahead of a failure are already on screen.
  context.window.RedrawWindow();
  if (result.failed) ReportStoreFailure(context);
  return MenuAfter::kClose;
}

MenuAfter BuildNamesCommand(CommandContext& context) {
  if (context.names == nullptr) return MenuAfter::kClose;
  RangeRef range;
  if (!context.dialogue.PointRange(kBuildPrompt, false, range)) return MenuAfter::kClose;
  const BuildResult result = BuildNames(context, *context.names, range);
  // Only a full table is reported; rows skipped for lack of a name or address pass silently.
  if (result.full) context.dialogue.ShowError(kMaxNamesMessage);
  return MenuAfter::kClose;
}

MenuAfter RangeNameCommand(CommandContext& context) {
  switch (AskQuestion(context.dialogue, OptionQuestion::kRangeNames, kNameMenu, 1)) {
    case 1:
      return CreateNameCommand(context);
    case 2:
      return DeleteNameCommand(context);
    case 3:
      return ResetNamesCommand(context);
    case 4:
      return NameTableCommand(context);
    case 5:
      return BuildNamesCommand(context);
    default:
      return MenuAfter::kClose;
  }
}

namespace {

// Pairs menu command numbers with their handlers; 22 is handled outside this group of name
// commands.
constexpr std::array kNameAuditBindings{
    CommandBinding{22, AuditCommand},
    CommandBinding{27, RangeNameCommand},
};

}  // namespace

std::span<const CommandBinding> NameAuditCommandBindings() {
  // The returned span stays valid because the array has static storage.
  return kNameAuditBindings;
}

}  // namespace planix
