/*
 * Turns a typed destination or a picked range name into a cell and moves the pointer there.
 * GotoCommand asks for the text and passes it through TrimUpper to ParseRangeAnswer, which tries
 * an address first, then the word CURSOR, then the name hook. ESC takes the other path, where the
 * names are laid out as fixed-width lines and the picked line's position selects the range. Both
 * paths end in GoTo with the first cell of a normalized range.
 */
#include "commands/goto_command.h"

#include <algorithm>

#include "commands/dialogue.h"
#include "commands/sheet_window.h"

namespace planix {

namespace {

constexpr size_t kNameField = 12;
constexpr size_t kListLine = 30;

// Strips blanks only, not tabs, and raises only a to z, so accented letters keep their codes.
std::string TrimUpper(std::string_view text) {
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

// An invalid range gives an empty text, so its name still appears in the pick list with nothing
// after the colon.
std::string RangeText(RangeRef range, int page_length) {
  const RangeRef r = range.Normalized();
  if (!r.IsValid()) return {};
  std::string text = CellAddressText(r.First(), false, false, page_length);
  if (!(r.First() == r.Last())) text += ".." + CellAddressText(r.Last(), false, false, page_length);
  return text;
}

}  // namespace

std::optional<RangeRef> ParseRangeAnswer(std::string_view text, CellRef cursor, int page_length,
                                         const CommandHooks& hooks) {
  const std::string upper = TrimUpper(text);
  if (upper.empty()) return std::nullopt;
  // Addresses are tried before names, so a range name that reads as an address cannot be reached
  // by typing it.
  const ParsedRange parsed = ParseRangeAddress(upper, page_length);
  if (parsed.status == AddressStatus::kOk) return parsed.range().Normalized();
  // Text shaped like an address but outside the sheet stops here and is not looked up as a name.
  if (parsed.status == AddressStatus::kOutOfRange) return std::nullopt;
  if (upper == "CURSOR") return RangeRef::Of(cursor);
  if (!hooks.range_of_name) return std::nullopt;
  std::optional<RangeRef> named = hooks.range_of_name(upper);
  if (!named || !named->IsValid()) return std::nullopt;
  return named->Normalized();
}

std::vector<std::string> RangeNameListLines(const std::vector<NamedRange>& names, int page_length) {
  std::vector<std::string> lines;
  lines.reserve(names.size());
  for (const NamedRange& entry : names) {
    std::string line = entry.name.substr(0, kNameField);
    line.resize(kNameField, ' ');
    line += ": " + RangeText(entry.range, page_length);
    // Only cuts, never pads. The name field and ": " take 14 characters, which leaves 16 for the
    // range.
    line.resize(std::min(line.size(), kListLine));
    lines.push_back(std::move(line));
  }
  return lines;
}

MenuAfter GotoCommand(CommandContext& context) {
  SheetWindow& window = context.window;
  Dialogue& dialogue = context.dialogue;
  std::string answer = context.state.goto_answer;
  TextPromptOptions options;
  options.max_length = kGotoAnswerLength;
  options.macro_answer = true;
  const uint8_t end = dialogue.AskText(kGotoPrompt, answer, options);
  if (end == dialogue_key::kEsc) {
    const std::vector<NamedRange> names =
        context.hooks.range_names ? context.hooks.range_names() : std::vector<NamedRange>{};
    if (names.empty()) return MenuAfter::kClose;
    const std::vector<std::string> lines = RangeNameListLines(names, window.PageLength());
    const int pick =
        dialogue.PickFromList(lines, static_cast<int>(kListLine), " GOTO : Select Range Name ");
    // Picks count from 1 in the order of names, so the lines must stay in that order for pick - 1
    // to find the right range.
    if (pick < 1 || pick > static_cast<int>(names.size())) return MenuAfter::kClose;
    const RangeRef range = names[static_cast<size_t>(pick - 1)].range.Normalized();
    if (range.IsValid()) window.GoTo(range.First());
    return MenuAfter::kClose;
  }
  // Stored before it is parsed, so a mistyped answer is offered again for correction. The ESC path
  // leaves the old answer in place.
  context.state.goto_answer = TrimUpper(answer);
  const std::optional<RangeRef> range = ParseRangeAnswer(
      context.state.goto_answer, window.CurrentCell(), window.PageLength(), context.hooks);
  if (range) window.GoTo(range->First());
  return MenuAfter::kClose;
}

}  // namespace planix
