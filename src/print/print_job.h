// The print job: the print range laid out in page-wide strips (formatted and
// unformatted modes) or listed cell by cell, line by line through the page
// logic, to the session's destination.
//
// Page logic (line output): in formatted mode the first line of a page is
// preceded by the top margin's empty lines, the header line and 2 empty
// lines, and once the line count passes page length - bottom - 3 the page
// ends with 2 empty lines, the footer line and the bottom margin's empty
// lines. Every line is the left margin's blanks, the text and CR LF; empty
// margin lines are a bare CR LF. The other modes only count lines.
//
// Rows whose first printed cell holds a label beginning "|" are codes, not
// lines: "|::" ejects the page, any other is sent decoded by the setup
// string's escape rule.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "commands/command_context.h"
#include "print/print_session.h"

namespace planix {

namespace print_message {
inline constexpr std::string_view kRangeUndefined = "Print Range Undefined";
inline constexpr std::string_view kIoError = "Printer I/O Error";
inline constexpr std::string_view kCannotCreate = ", Can Not Create!";
inline constexpr std::string_view kUnableToOpen = ", Unable to Open";
inline constexpr std::string_view kNoPageWidth = "No Room Between the Margins";
inline constexpr std::string_view kPressEsc = "Press [ESC] key to stop:";
}  // namespace print_message

// What the user is told when a job's output could not begin; empty when it
// is ready.
std::string BeginFailureText(PrintSession::Begin begin);

class PrintJob {
 public:
  PrintJob(CommandContext& context, PrintSession& session);

  // Go: the whole job to the destination (pitch code, setup string, the
  // range). Returns the message for the error box, empty when none.
  std::string Run();
  // One empty line through the page logic (command Line).
  std::string Line();
  // To the top of the next page (command Page).
  std::string Page();

  // The parts of a job, for a destination the caller has prepared (the
  // preview's capture): the layout of the range, or "" when done; a stop by
  // ESC is no error.
  std::string Layout();

  // For the preview: data rows that fall on a page other than `page` go out
  // as empty lines without their text being built (0: every row is built),
  // and StopAfterStrip ends the layout after the strip being printed.
  void SetOnlyPage(int page) { only_page_ = page; }
  // Print with graphs: told of every picture anchor laid in a printed row
  // (its row and column), and the page eject inside the job's own output.
  void SetPictureSink(std::function<void(int row, int column)> sink) {
    picture_sink_ = std::move(sink);
  }
  void EjectPage() { PageEject(); }
  void StopAfterStrip() { stop_after_strip_ = true; }

  // The highest page number the last layout reached.
  int last_page() const { return last_page_; }
  bool stopped() const { return stop_; }

 private:
  std::string BeginOutput();
  std::string EndOutput();
  // The width check of the strip layout and the cell listing.
  std::string CheckWidth() const;

  void LineOut(std::string_view text);
  void EmptyLine();
  void PageLine(std::string_view text);
  void PageEject();
  bool PrintRow(int row, int strip_column_offset);
  void StripLayout();
  void CellListing();
  bool Halted() const { return stop_ || session_.output_failed(); }
  void Send(std::string_view bytes);

  CommandContext& context_;
  PrintSession& session_;
  PrintSettings& settings_;
  // The left margin of body lines (empty while a page is ejected) and of
  // the header and footer lines (always the margin, so an ejected page's
  // footer stands where every other page's does).
  std::string margin_text_;
  std::string page_margin_;
  std::string date_;
  bool stop_ = false;
  bool stop_after_strip_ = false;
  int only_page_ = 0;
  int last_page_ = 1;
  // The strip being printed.
  RangeRef range_;
  int border_width_ = 0;
  int strip_width_ = 0;
  std::string line_;
  std::string row_text_;
  std::string border_text_;
  std::function<void(int row, int column)> picture_sink_;
};

}  // namespace planix
