/*
 * Lays the print range out as lines and pages and sends them through the session. Run checks the
 * range and width, begins output, sends the printer codes and calls Layout, which picks either
 * strips of rows or a listing of cells; both put their text out through LineOut, where page breaks
 * are decided. The current line and page live in the session's settings, not in the job, so a
 * later command continues where this one left the paper. Layout neither begins nor ends output,
 * which lets a caller run it into a capture.
 */
#include "print/print_job.h"

#include <algorithm>
#include <functional>

#include "commands/config_block.h"
#include "commands/job_services.h"
#include "commands/sheet_window.h"
#include "files/worksheet_files.h"
#include "formula/formula_engine.h"
#include "print/print_text.h"
#include "store/cell_record.h"
#include "store/cell_store.h"
#include "store/control_panel_text.h"
#include "store/date_time.h"
#include "store/row_text.h"

namespace planix {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kPageBreak = "|::";
constexpr size_t kMaxMarginText = 240;

// Falls back to a static default when there is no hook or the hook gives null, so the returned
// reference stays valid after the call.
const InternationalSettings& InternationalOf(PrintSession& session) {
  static const InternationalSettings kDefaults{};
  const PrintHooks& hooks = session.hooks();
  const InternationalSettings* intl = hooks.international ? hooks.international() : nullptr;
  return intl != nullptr ? *intl : kDefaults;
}

std::string DataDirectoryOf(CommandContext& context) {
  return context.files != nullptr ? context.files->current_directory() : std::string();
}

void TrimRight(std::string& text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
}

}  // namespace

// The date is read once, so every header and footer of a job shows the same one even if printing
// passes midnight. The left margin is held between 0 and 240 characters.
PrintJob::PrintJob(CommandContext& context, PrintSession& session)
    : context_(context), session_(session), settings_(session.settings()) {
  const double now = context_.engine.evaluator().functions().Now();
  date_ = DateText(now, DateForm::kDayMonYear);
  margin_text_.assign(std::min(static_cast<size_t>(std::max(settings_.left(), 0)), kMaxMarginText),
                      ' ');
  // A second copy for header and footer: PageEject empties margin_text_ for a while, and page
  // lines must keep their indent even then.
  page_margin_ = margin_text_;
}

// --- Output ---------------------------------------------------------------------------------

void PrintJob::Send(std::string_view bytes) {
  session_.Send(bytes);
}

// An empty string means output is ready. Only a failed temporary file has a message of its own;
// the other failures share the I/O error.
std::string BeginFailureText(PrintSession::Begin begin) {
  switch (begin) {
    case PrintSession::Begin::kReady:
      return {};
    case PrintSession::Begin::kCannotCreate:
      return std::string(kTempPrintName) + std::string(print_message::kCannotCreate);
    case PrintSession::Begin::kNotReady:
    case PrintSession::Begin::kNoFile:
      break;
  }
  return std::string(print_message::kIoError);
}

std::string PrintJob::BeginOutput() {
  PrintDestination destination = settings_.destination;
  // Line, Page and a plain Run do not plot, so for them this destination is simply the printer.
  if (destination == PrintDestination::kPrinterWithGraphs) destination = PrintDestination::kPrinter;
  return BeginFailureText(session_.BeginOutput(destination, PrinterChoiceOf(context_.config),
                                               DataDirectoryOf(context_)));
}

std::string PrintJob::EndOutput() {
  return session_.EndOutput() ? std::string() : std::string(print_message::kIoError);
}

// --- Page logic -----------------------------------------------------------------------------

void PrintJob::EmptyLine() {
  Send(kLineEnd);
  ++settings_.current_line;
}

// The text is laid out to the width between the margins, with the job's date and the current page
// number available to it. Like EmptyLine it only counts the line; page ends are handled in
// LineOut.
void PrintJob::PageLine(std::string_view text) {
  line_.assign(page_margin_);
  line_.append(
      LayOutPageLine(text, settings_.right() - settings_.left(), date_, settings_.current_page));
  line_.append(kLineEnd);
  Send(line_);
  ++settings_.current_line;
}

void PrintJob::LineOut(std::string_view text) {
  const bool formatted = settings_.mode == PrintMode::kFormatted;
  // The top of the page is printed lazily, just before the first line that needs it, so a job
  // ending exactly at a page end does not start another header.
  if (formatted && settings_.current_line == 1) {
    for (int i = 0; i < settings_.top(); ++i) EmptyLine();
    PageLine(settings_.header);
    EmptyLine();
    EmptyLine();
  }
  line_.assign(margin_text_);
  line_.append(text);
  line_.append(kLineEnd);
  Send(line_);
  ++settings_.current_line;
  if (formatted && settings_.current_line > settings_.page_length() - settings_.bottom() - 3) {
    EmptyLine();
    EmptyLine();
    PageLine(settings_.footer);
    for (int i = 0; i < settings_.bottom(); ++i) EmptyLine();
    settings_.current_line = 1;
    ++settings_.current_page;
    last_page_ = std::max(last_page_, settings_.current_page);
  }
  // Without formatting there is no footer to end the page, so the line count simply wraps; the
  // page number does not change then.
  if (settings_.current_line > settings_.page_length()) settings_.current_line = 1;
  if (context_.jobs.BreakRequested()) stop_ = true;
}

// Feeds empty lines until the count returns to 1. The body margin is swapped out so these lines
// carry no trailing spaces, and swapped back afterwards.
void PrintJob::PageEject() {
  std::string kept;
  kept.swap(margin_text_);
  // An earlier break is cleared so that the page can still be finished after a stopped job;
  // LineOut sets it again if a break is still requested.
  stop_ = false;
  const int length = std::max(settings_.page_length(), 1);
  settings_.current_line %= length;
  do {
    LineOut("");
  } while (settings_.current_line != 1 && !stop_ && !session_.output_failed());
  margin_text_.swap(kept);
}

// --- The strip layout -----------------------------------------------------------------------

// One row of the range (or of the border rows) in the current strip, which
// starts `strip_offset` characters into the range. False when the row was a
// code row (nothing printed as a line).
bool PrintJob::PrintRow(int row, int strip_offset) {
  CellStore& store = context_.store;
  // Code rows are recognised by the leftmost printed cell, which is the first border column when
  // borders are set.
  const CellRef first{settings_.border_columns.IsSet() ? settings_.border_columns.first_column
                                                       : range_.first_column,
                      static_cast<int16_t>(row)};
  const BlockHandle lead = store.FindCell(first);
  if (lead != 0 && IsTextKind(store.KindOfRecord(lead))) {
    const std::string text = store.TextOf(lead);
    // The page break must be tested before the general case, because it too starts with a bar and
    // would otherwise be sent to the printer as a setup string.
    if (text.starts_with(kPageBreak)) {
      PageEject();
      return false;
    }
    if (!text.empty() && text.front() == '|') {
      Send(DecodeSetupString(std::string_view(text).substr(1)));
      return false;
    }
  }
  // Rows outside the wanted page still go through LineOut as empty lines, so line and page counts
  // advance without the cost of building their text.
  if (only_page_ > 0 && settings_.current_page != only_page_) {
    LineOut("");
    return true;
  }
  // The options hold pointers to formula_text and picture_sink_, so both must stay alive until the
  // LayRowText calls below are done.
  RowTextOptions options;
  options.international = &InternationalOf(session_);
  options.default_format = context_.window.GlobalFormat();
  options.render.zero_blank = session_.hooks().zero_blank && session_.hooks().zero_blank();
  options.pictures_as_blank = true;
  if (picture_sink_) options.add_picture = &picture_sink_;
  const std::function<std::string(CellRef)> formula_text = [&store, this](CellRef cell) {
    const BlockHandle record = store.FindCell(cell);
    if (record == 0 || !IsFormulaKind(store.KindOfRecord(record))) return std::string();
    return context_.engine.Render(FormulaCode::FromBytes(store.FormulaCodeOf(record)));
  };
  options.formula_text = &formula_text;
  const auto& starts = store.column_widths().starts();

  std::string line;
  if (border_width_ > 0) {
    const RangeRef b = settings_.border_columns.Normalized();
    LayRowText(store, options, starts, row, b.first_column, b.last_column,
               static_cast<size_t>(border_width_), border_text_);
    line = border_text_;
  }
  const size_t range_width =
      static_cast<size_t>(starts[range_.last_column + 1] - starts[range_.first_column]);
  LayRowText(store, options, starts, row, range_.first_column, range_.last_column, range_width,
             row_text_);
  // The whole row is laid out and then cut, so text running over from a neighbouring column is
  // split correctly between strips. The offset is held to the row's length, since append throws
  // when it starts past the end.
  const size_t from = std::min(static_cast<size_t>(strip_offset), row_text_.size());
  line.append(row_text_, from, static_cast<size_t>(strip_width_));
  TrimRight(line);
  LineOut(line);
  return true;
}

// A range wider than the page is printed in vertical strips, each going through all rows. With 180
// characters and margins 4 and 76 the strips start at 0, 72 and 144; a border of 9 characters
// leaves only 63 for each.
void PrintJob::StripLayout() {
  const auto& starts = context_.store.column_widths().starts();
  strip_width_ = settings_.right() - settings_.left();
  border_width_ = 0;
  if (settings_.border_columns.IsSet()) {
    const RangeRef b = settings_.border_columns.Normalized();
    border_width_ = starts[b.last_column + 1] - starts[b.first_column];
    strip_width_ -= border_width_;
  }
  const int range_width = starts[range_.last_column + 1] - starts[range_.first_column];
  const RangeRef border_rows = settings_.border_rows.Normalized();
  const int first_page = settings_.current_page;
  int printed = 0;
  for (;;) {
    // Each strip starts again from the same page number; last_page_ keeps the highest one reached.
    settings_.current_page = first_page;
    for (int row = range_.first_row; row <= range_.last_row; ++row) {
      // Border rows are repeated at the top of each page, before the row that opens it, and are
      // cut at the same strip offset.
      if (settings_.current_line == 1 && settings_.border_rows.IsSet()) {
        for (int b = border_rows.first_row; b <= border_rows.last_row && !Halted(); ++b) {
          PrintRow(b, printed);
        }
      }
      if (Halted()) return;
      PrintRow(row, printed);
      if (Halted()) return;
    }
    printed += strip_width_;
    if (printed >= range_width || stop_after_strip_) return;
    if (settings_.current_line != 1) PageEject();
    if (Halted()) return;
  }
}

// --- The cell listing -----------------------------------------------------------------------

void PrintJob::CellListing() {
  CellStore& store = context_.store;
  const InternationalSettings& intl = InternationalOf(session_);
  const std::function<std::string(CellRef)> formula_text = [&store, this](CellRef cell) {
    const BlockHandle record = store.FindCell(cell);
    if (record == 0 || !IsFormulaKind(store.KindOfRecord(record))) return std::string();
    return context_.engine.Render(FormulaCode::FromBytes(store.FormulaCodeOf(record)));
  };
  // Long entries are split at the width between the margins: 100 characters at width 72 print as
  // 72 and 28. The step must not be 0, or the loop below would never advance.
  const size_t piece = static_cast<size_t>(std::abs(settings_.right() - settings_.left()));
  const int page_length = context_.window.PageLength();
  store.ForEachInRange(range_, [&](CellRef cell, NodeHandle node) {
    const BlockHandle record = store.NodeRecord(node);
    // Returning true goes on to the next cell, so blank cells are skipped; the return at the end
    // stops the walk once the job is halted.
    if (record == 0 || store.KindOfRecord(record) == CellKind::kBlank) return true;
    std::string text = ControlPanelText(store, cell, page_length, formula_text, intl);
    TrimRight(text);
    for (size_t at = 0; at < text.size() && !session_.output_failed(); at += piece) {
      LineOut(std::string_view(text).substr(at, piece));
    }
    return !Halted();
  });
}

// --- Commands -------------------------------------------------------------------------------

std::string PrintJob::CheckWidth() const {
  int width = settings_.right() - settings_.left();
  if (settings_.mode != PrintMode::kListing && settings_.border_columns.IsSet()) {
    const auto& starts = context_.store.column_widths().starts();
    const RangeRef b = settings_.border_columns.Normalized();
    width -= starts[b.last_column + 1] - starts[b.first_column];
  }
  if (width <= 0) return std::string(print_message::kNoPageWidth);
  return {};
}

// Normalises the range and clears the stop flags of an earlier run before choosing the layout. The
// caller must have begun output.
std::string PrintJob::Layout() {
  range_ = settings_.range.Normalized();
  stop_ = false;
  stop_after_strip_ = false;
  last_page_ = settings_.current_page;
  if (settings_.mode == PrintMode::kListing) {
    CellListing();
  } else {
    StripLayout();
  }
  last_page_ = std::max(last_page_, settings_.current_page);
  return session_.output_failed() ? std::string(print_message::kIoError) : std::string();
}

std::string PrintJob::Run() {
  if (!settings_.range.IsSet() || !settings_.range.IsValid()) {
    return std::string(print_message::kRangeUndefined);
  }
  if (std::string refused = CheckWidth(); !refused.empty()) return refused;
  if (std::string failed = BeginOutput(); !failed.empty()) return failed;
  const PrinterChoice printer = PrinterChoiceOf(context_.config);
  Send(PitchCode(printer.printer_class, printer.pitch));
  Send(DecodeSetupString(settings_.setup));
  std::string failed;
  {
    BusyScope busy(context_.jobs, print_message::kPressEsc);
    // The result is held back so that EndOutput still runs after a failed layout; the layout's
    // message then wins over the one from ending.
    failed = Layout();
  }
  std::string ended = EndOutput();
  context_.window.RedrawScreen();
  return failed.empty() ? ended : failed;
}

std::string PrintJob::Line() {
  if (std::string failed = BeginOutput(); !failed.empty()) return failed;
  LineOut("");
  return EndOutput();
}

std::string PrintJob::Page() {
  if (std::string failed = BeginOutput(); !failed.empty()) return failed;
  PageEject();
  return EndOutput();
}

}  // namespace planix
