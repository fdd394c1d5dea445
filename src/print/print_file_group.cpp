/*
 * Moves the print settings between the session and worksheet records, one record for each opcode
 * claimed in the constructor. Write and Read mirror each other: the order of words and ranges in
 * one fixes the offsets used in the other, so they must change together. Both ignore every part
 * but the standard one. Nothing is buffered here, so a record that is read takes effect in the
 * session's settings at once.
 */
#include "print/print_file_group.h"

#include <algorithm>
#include <array>
#include <string>

#include "files/wks_records.h"
#include "print/print_session.h"

namespace planix {

namespace {

constexpr size_t kMarginsBytes = 10;
// Two ranges of 8 bytes each, rows first and then columns.
constexpr size_t kBordersBytes = 16;

// A range from a file: both corners on the sheet, or unset.
RangeRef CheckedRange(RangeRef range) {
  // Validity is tested before the corners are put in order, so a range that fails becomes unset
  // instead of being trimmed to fit.
  if (!range.IsValid()) return RangeRef::None();
  return range.Normalized();
}

// Text longer than kPrintTextMax is cut on writing, the same limit that Read applies to these
// fields.
void WriteText(WksRecordWriter& out, uint8_t opcode, const std::string& text) {
  out.Begin(opcode);
  out.Text(std::string_view(text).substr(0, kPrintTextMax));
  out.End();
}

}  // namespace

// The session is held by reference and must outlive the group.
PrintFileGroup::PrintFileGroup(PrintSession& session, WksSettingsRegistry& registry)
    : ClaimingWksSettingsGroup(registry, {wks::kPrintRange, wks::kFooter, wks::kHeader,
                                          wks::kSetup, wks::kMargins, wks::kBorders}),
      session_(session) {}

void PrintFileGroup::Write(WksPart part, uint8_t opcode, WksRecordWriter& out) {
  if (part != WksPart::kStandard) return;
  const PrintSettings& s = session_.settings();
  switch (opcode) {
    case wks::kPrintRange:
      out.Begin(opcode);
      out.Range(s.range);
      out.End();
      break;
    case wks::kFooter:
      WriteText(out, opcode, s.footer);
      break;
    case wks::kHeader:
      WriteText(out, opcode, s.header);
      break;
    case wks::kSetup:
      WriteText(out, opcode, s.setup);
      break;
    case wks::kMargins:
      out.Begin(opcode);
      // Each margin goes out as a 16-bit word. Read takes it back as signed, so -1, stored as
      // 65535, returns as -1 before it is clamped.
      for (int margin : s.margins) out.Word(static_cast<uint16_t>(margin));
      out.End();
      break;
    case wks::kBorders:
      out.Begin(opcode);
      out.Range(s.border_rows);
      out.Range(s.border_columns);
      out.End();
      break;
    default:
      break;
  }
}

void PrintFileGroup::Read(WksPart part, uint8_t opcode, std::span<const uint8_t> data,
                          const WksReadInfo& /*info*/) {
  if (part != WksPart::kStandard) return;
  PrintSettings& s = session_.settings();
  switch (opcode) {
    case wks::kPrintRange:
      // A record too short for its fields is skipped, which leaves the previous setting in place.
      // The margins and borders below follow the same rule.
      if (data.size() >= static_cast<size_t>(wks::kRangeBytes)) {
        s.range = CheckedRange(FieldRange(data, 0));
      }
      break;
    case wks::kFooter:
      s.footer = std::string(FieldText(data, 0, kPrintTextMax));
      break;
    case wks::kHeader:
      s.header = std::string(FieldText(data, 0, kPrintTextMax));
      break;
    case wks::kSetup:
      s.setup = std::string(FieldText(data, 0, kPrintTextMax));
      break;
    case wks::kMargins:
      if (data.size() >= kMarginsBytes) {
        for (size_t i = 0; i < s.margins.size(); ++i) {
          MarginBounds bounds = kMarginBounds[i];
          // The page length is used as a divisor when lines are counted, so a stored 0 is raised
          // to 1 here whatever the table's own lower bound is.
          if (static_cast<Margin>(i) == Margin::kPageLength) bounds.low = 1;
          const int value = static_cast<int16_t>(FieldWord(data, 2 * i));
          s.margins[i] = std::clamp(value, bounds.low, bounds.high);
        }
      }
      break;
    case wks::kBorders:
      if (data.size() >= kBordersBytes) {
        s.border_rows = CheckedRange(FieldRange(data, 0));
        // The columns start at byte 8, right after the rows range that Write puts first.
        s.border_columns = CheckedRange(FieldRange(data, 8));
      }
      break;
    default:
      break;
  }
}

}  // namespace planix
