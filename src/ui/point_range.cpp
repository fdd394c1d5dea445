// The range questions of Prompts: every one points through the RangePointer
// that cell entry's POINT mode uses, so both behave alike.
#include <string>

#include "ui/point_mode.h"
#include "ui/prompt.h"

namespace planix {

// The key that PointRange returns is not used, because command_done() already tells an accepted
// range from ESC. After ESC both `range` and range_text_ keep what they held.
bool Prompts::Point(std::string prompt, int column, bool anchored, std::optional<RangeRef> start,
                    RangeRef& range) {
  // first_key and from_entry keep their defaults, so a printable key starts a typed address
  // instead of ending the pointing.
  PointOptions options;
  options.prompt = std::move(prompt);
  options.column = column;
  options.row = PromptLine();
  options.anchored = anchored;
  options.start = start;
  pointer_.PointRange(options);
  command_done_ = pointer_.command_done();
  if (!command_done_) return false;
  range = pointer_.range().Normalized();
  range_text_ = pointer_.range_text();
  return true;
}

bool Prompts::AskRange(std::string_view title, RangeRef& range) {
  return Point(std::string(title) + std::string(kRangePromptSuffix), 0, true, std::nullopt, range);
}

bool Prompts::AskRangeWithDefault(std::string_view prompt, RangeRef& range, int column) {
  const bool valid = range.IsValid();
  RangeRef result;
  // One validity test decides both the anchoring and the start, so an invalid range is never
  // passed on as a corner. A negative column counts as 0.
  if (!Point(std::string(prompt) + ": ", std::max(column, 0), valid,
             valid ? std::optional<RangeRef>(range) : std::nullopt, result)) {
    return false;
  }
  range = result;
  return true;
}

bool Prompts::PointRange(std::string_view prompt, bool anchored, RangeRef& range) {
  return Point(std::string(prompt), 0, anchored, std::nullopt, range);
}

}  // namespace planix
