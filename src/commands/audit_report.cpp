/*
 * Writes a cross-reference report of a range, passing finished text lines one at a time to a
 * callback. The existing cells are first gathered into a list. Then each is marked through one
 * shared TraceMarks, its dependents are read back and laid out in fixed columns, and the marks are
 * cleared before the next cell.
 */
#include "commands/audit_report.h"

#include <algorithm>
#include <vector>

#include "commands/audit_marks.h"
#include "store/cell_record.h"
#include "store/cell_store.h"

namespace planix {

namespace {

constexpr size_t kAddressField = 6;
constexpr size_t kKindField = 10;
constexpr size_t kCountField = 3;
constexpr size_t kReferenceField = 8;
constexpr size_t kReferencesPerLine = 7;
constexpr int kContinuationIndent = 26;
constexpr int kRuleWidth = 80;

void PadRight(std::string& text, size_t width) {
  if (text.size() < width) text.resize(width, ' ');
}

std::string RightAligned(std::string text, size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

}  // namespace

void WriteCrossReference(CellStore& store, Dependencies& dependencies, RangeRef range, const CrossReferenceLayout& layout,
                         const std::function<void(std::string_view line)>& line) {
  // An unset or invalid range produces no output at all, not even the heading.
  if (!range.IsSet() || !range.IsValid()) return;
  const RangeRef r = range.Normalized();
  const int margin = std::clamp(layout.left_margin, 0, 240);
  const std::string indent(static_cast<size_t>(margin), ' ');
  const int page = layout.page_length;
  auto address = [page](CellRef cell) { return CellAddressText(cell, false, false, page); };

  line(indent + layout.file_name + " : Cross Reference Report " + address(r.First()) + ".." +
       address(r.Last()));
  line("");
  line(indent + "CELL  ,  TYPE , COUNT : REFERENCES");
  // The margin counts towards the 80 columns: margin 4 gives 76 signs, margin 100 gives none.
  // Without the max, a negative count would turn into a huge size_t.
  line(indent + std::string(static_cast<size_t>(std::max(kRuleWidth - margin, 0)), '='));

  TraceMarks marks(store, dependencies);
  const std::string continuation = indent + std::string(kContinuationIndent, ' ');
  // Collected first: the report is written while the range is walked, and a
  // writer must not see the store change under it.
  std::vector<CellRef> cells;
  store.ForEachInRange(r, [&](CellRef cell, NodeHandle node) {
    if (store.NodeRecord(node) != 0) cells.push_back(cell);
    return true;
  });
  for (CellRef cell : cells) {
    const BlockHandle record = store.FindCell(cell);
    if (record == 0) continue;
    const KindByte kind_byte = store.KindByteOf(record);
    const int count = marks.Mark(cell);
    std::string text = indent + address(cell);
    // The padding width includes the indent because text already starts with it.
    PadRight(text, indent.size() + kAddressField);
    text += ", ";
    std::string kind(AuditKindName(kind_byte & kKindMask));
    // Appended before the padding, so the error mark uses up blanks of the kind column and the
    // count stays aligned.
    if ((kind_byte & kKindErrorBit) != 0) kind += "-Err!";
    PadRight(kind, kKindField);
    text += kind;
    text += RightAligned(std::to_string(count), kCountField);
    text += " : ";
    const std::vector<CellRef> dependents = marks.DependentCells();
    for (size_t i = 0; i < dependents.size(); ++i) {
      // With 15 dependents the line breaks fall at i = 7 and i = 14, giving three lines; i > 0
      // prevents a break before the first reference.
      if (i > 0 && i % kReferencesPerLine == 0) {
        line(text);
        text = continuation;
      }
      std::string reference = address(dependents[i]);
      PadRight(reference, kReferenceField);
      text += reference;
    }
    line(text);
    marks.Clear();
    line("");
  }
}

}  // namespace planix
