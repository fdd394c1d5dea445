/*
 * Lets the user choose a label prefix and either writes it into the labels of a range or makes it
 * the default of the store. Both commands get the prefix from ChooseLabelPrefix and change nothing
 * when no item is chosen.
 */
#include "commands/label_commands.h"

#include <array>

#include "commands/dialogue.h"
#include "commands/questions.h"
#include "commands/sheet_window.h"
#include "store/cell_record.h"
#include "store/cell_store.h"

namespace planix {

namespace {

// In the order of the items in LabelPrefixOptionText, as LabelPrefixOfItem indexes it by item - 1.
constexpr std::array<uint8_t, 5> kPrefixes{'\'', '^', '"', 0xAF, 0xAE};

}  // namespace

std::string LabelPrefixOptionText() {
  std::string text = "Left Center Right Dot:";
  // Pushed as a single character because appending a literal stops at its first zero byte.
  text.push_back('\0');
  text += "L\xAF... Dot:";
  text.push_back('\0');
  text += "\xAE...R ";
  return text;
}

uint8_t LabelPrefixOfItem(int item) {
  if (item < 1 || item > static_cast<int>(kPrefixes.size())) return '\'';
  return kPrefixes[static_cast<size_t>(item - 1)];
}

std::optional<uint8_t> ChooseLabelPrefix(Dialogue& dialogue) {
  const int item = AskQuestion(dialogue, OptionQuestion::kLabelPrefix, LabelPrefixOptionText(), 1);
  // Tested here because LabelPrefixOfItem turns an item out of range into the left prefix, which
  // would hide an abandoned question.
  if (item < 1 || item > static_cast<int>(kPrefixes.size())) return std::nullopt;
  return LabelPrefixOfItem(item);
}

void ApplyLabelPrefix(CellStore& store, RangeRef range, uint8_t prefix) {
  if (!range.IsSet()) return;
  store.ForEachInRange(range, [&](CellRef, NodeHandle node) {
    const BlockHandle record = store.NodeRecord(node);
    if (record == 0 || store.KindOfRecord(record) != CellKind::kLabel) return true;
    // Contents: the length byte (prefix included), then the prefix.
    uint8_t* bytes = store.WritableRecordBytes(record);
    // A length of 0 means there is no prefix byte to replace. The length itself stays the same,
    // since one byte replaces another.
    if (bytes[record::kContents] > 0) bytes[record::kContents + 1] = prefix;
    return true;
  });
}

MenuAfter RangeLabelPrefixCommand(CommandContext& context) {
  const std::optional<uint8_t> prefix = ChooseLabelPrefix(context.dialogue);
  if (!prefix) return MenuAfter::kClose;
  RangeRef range;
  if (!context.dialogue.AskRange("PREFIX", range)) return MenuAfter::kClose;
  ApplyLabelPrefix(context.store, range, *prefix);
  context.window.RedrawWindow();
  return MenuAfter::kClose;
}

MenuAfter GlobalLabelPrefixCommand(CommandContext& context) {
  const std::optional<uint8_t> prefix = ChooseLabelPrefix(context.dialogue);
  // Sets only the default; labels already in the sheet are not touched here.
  if (prefix) context.store.set_default_label_prefix(*prefix);
  return MenuAfter::kClose;
}

}  // namespace planix
