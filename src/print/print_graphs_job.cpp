/*
 * Prints one page of text with graphs plotted among its lines, in two passes. The first runs a
 * PrintJob into a capture hook, which collects the finished lines while a picture sink notes the
 * line each anchor cell lands on. The second opens the printer and walks those lines by number,
 * sending text or handing a line to PlotChart. On printers other than the HP class, TextBesideFeed
 * merges the text next to a graph into the paper feeds of the plot. The passes share the session's
 * settings and hooks, so the first must put back what it borrowed before the second begins.
 */
#include "print/print_graphs_job.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "commands/config_block.h"
#include "commands/job_services.h"
#include "commands/sheet_window.h"
#include "files/worksheet_files.h"
#include "graph/chart_data.h"
#include "graph/graph_overlay.h"
#include "graph/graph_plot.h"
#include "graph/graph_state.h"
#include "graph/graph_view.h"
#include "print/print_job.h"
#include "print/print_session.h"
#include "print/print_text.h"
#include "store/cell_store.h"

namespace planix {

namespace {

// The line is counted from 1 at the top of the page, like current_line, and not from the top of
// the range.
struct RecordedPicture {
  CellRef anchor;
  int line = 0;
};

constexpr int kTextLinesPerInch = 6;

// Pitch 2 gives 12, pitch 3 gives 17, and any other value falls back to 10.
int CharactersPerInch(int pitch) {
  return pitch == 2 ? 12 : pitch == 3 ? 17 : 10;
}

// The feed of a plot beside text: split at every text line boundary, and
// the text of each line the head comes to sent between CRs before the head
// moves on over it. Line `line` is where the head is; lines up to
// `last_stored` have text.
class TextBesideFeed {
 public:
  // Keeps a reference to the captured lines, which must outlive the feed; the prefix is the
  // command sent before each step byte.
  TextBesideFeed(const std::vector<std::string>& lines, int line, int line_units,
                 std::string prefix)
      : lines_(lines), line_(line), line_units_(line_units), prefix_(std::move(prefix)) {}

  // The head is at the top of `line_`: its text first.
  void Start(std::string& out) { SendText(out); }

  // With 36 units to a line, a feed of 50 goes out as 36, then the next line's text, then 14. A
  // further feed of 22 reaches the boundary exactly, so the text after it waits for the next call.
  void operator()(int units, std::string& out) {
    if (pending_) SendText(out);
    while (units > 0) {
      const int step = std::min(units, line_units_ - position_);
      out += prefix_;
      // The step is sent as a single byte, so the units of one line have to fit in a byte.
      out += static_cast<char>(step);
      out += "\r\n";
      units -= step;
      position_ += step;
      if (position_ == line_units_) {
        position_ = 0;
        ++line_;
        // A boundary at the end of the feed waits: when the plot ends here
        // the line is the walk's, not the feed's.
        pending_ = true;
        if (units > 0) SendText(out);
      }
    }
  }

 private:
  void SendText(std::string& out) {
    pending_ = false;
    // Lines beyond the captured text are passed over silently, so a graph may reach below the last
    // line of text.
    if (line_ < 1 || line_ > static_cast<int>(lines_.size())) return;
    // The leading CR puts the text at the left edge, and the trailing one returns the head there
    // without moving the paper, so plotting goes on in the same line.
    out += '\r';
    out += lines_[static_cast<size_t>(line_ - 1)];
    out += '\r';
  }

  const std::vector<std::string>& lines_;
  int line_;
  int line_units_;
  std::string prefix_;
  int position_ = 0;
  bool pending_ = false;
};

}  // namespace

std::string PrintWithGraphs(CommandContext& context, PrintSession& session) {
  PrintSettings& settings = session.settings();
  if (!settings.range.IsSet() || !settings.range.IsValid()) {
    return std::string(print_message::kRangeUndefined);
  }
  const RangeRef range = settings.range.Normalized();
  PrintHooks& hooks = session.hooks();

  // 1-2. Page 1 into the capture, with the pictures of its rows.
  std::vector<std::string> lines;
  std::vector<RecordedPicture> pictures;
  {
    PrintJob job(context, session);
    // The caller's hook is set aside because the replacement refers to locals of this block; it
    // must be put back before the block ends.
    std::function<void(std::string_view)> kept = std::move(hooks.capture);
    hooks.capture = [&](std::string_view bytes) {
      // Once page 2 begins there is nothing more to collect, so the job is told not to start
      // another strip.
      if (settings.current_page > 1) job.StopAfterStrip();
      if (settings.current_page != 1 || lines.size() >= kMaxStoredLines) return;
      // The line end is taken off because the walk adds its own, and text beside a plot must go
      // out without one.
      if (bytes.ends_with("\r\n")) bytes.remove_suffix(2);
      lines.emplace_back(bytes);
    };
    const int first_body_line = settings.top() + 3 + 1;
    job.SetPictureSink([&](int row, int column) {
      if (settings.current_page != 1 || pictures.size() >= kMaxPrintedPictures) return;
      const CellRef cell{static_cast<int16_t>(column), static_cast<int16_t>(row)};
      // A cell met again, for instance in a repeated border row, keeps the line of its first
      // meeting.
      for (const RecordedPicture& p : pictures) {
        if (p.anchor.row == cell.row && p.anchor.column == cell.column) return;
      }
      // The sink runs before LineOut prints the row. At the top of a page current_line is still 1
      // then, so the larger value gives the line the row will really take.
      pictures.push_back({cell, std::max(settings.current_line, first_body_line)});
    });
    settings.current_line = 1;
    settings.current_page = 1;
    const PrintDestination destination = settings.destination;
    // The destination is switched only for the capture and restored below, because Go reads it
    // again on the next run.
    settings.destination = PrintDestination::kCapture;
    session.BeginOutput(PrintDestination::kCapture, PrinterChoiceOf(context.config), {});
    job.SetOnlyPage(1);
    job.Layout();
    session.EndOutput();
    settings.destination = destination;
    hooks.capture = std::move(kept);
  }

  // 3. The printer: setup string, then pitch.
  const PrinterChoice printer = PrinterChoiceOf(context.config);
  const std::string directory =
      context.files != nullptr ? context.files->current_directory() : std::string();
  switch (session.BeginOutput(PrintDestination::kPrinter, printer, directory)) {
    case PrintSession::Begin::kReady:
      break;
    case PrintSession::Begin::kCannotCreate:
      return std::string(kTempPrintName) + std::string(print_message::kCannotCreate);
    default:
      return std::string(print_message::kIoError);
  }
  session.Send(DecodeSetupString(settings.setup));
  session.Send(PitchCode(printer.printer_class, printer.pitch));

  // 4. The lines, with the graphs plotted at their lines.
  const int printer_class = printer.printer_class;
  const int density = context.graph != nullptr ? context.graph->printer_density() : 2;
  const auto& starts = context.store.column_widths().starts();
  const int page_length = std::max(settings.page_length(), 1);
  const int page_inches = printer_class == printer_class::kHp ? 10 : 11;
  static const InternationalSettings kDefaults{};
  const InternationalSettings* intl = hooks.international ? hooks.international() : nullptr;
  if (intl == nullptr) intl = &kDefaults;
  {
    BusyScope busy(context.jobs, print_message::kPressEsc);
    const int count = static_cast<int>(lines.size());
    // The step is made in the body: one line for text, but as many as the plot covered for a
    // graph.
    for (int line = 1; line <= count && !session.output_failed();) {
      if (context.jobs.BreakRequested()) break;
      // At most one picture is plotted per line, the first one recorded there.
      const auto picture = std::find_if(pictures.begin(), pictures.end(),
                                        [line](const RecordedPicture& p) { return p.line == line; });
      std::optional<PrintedPicture> anchor;
      if (picture != pictures.end() && hooks.picture_at && context.graph != nullptr) {
        anchor = hooks.picture_at(picture->anchor);
      }
      const GraphSettings* graph = nullptr;
      if (anchor && !anchor->pcx) {
        // An empty name stands for the current graph; Find must give an index above 0 for a named
        // one. If neither yields a graph, the line is printed as plain text.
        if (anchor->graph.empty()) {
          graph = &context.graph->current();
        } else if (const int index = context.graph->named().Find(anchor->graph); index > 0) {
          graph = &context.graph->named().at(index).settings;
        }
      }
      if (graph == nullptr) {
        session.Send(lines[static_cast<size_t>(line - 1)] + "\r\n");
        ++line;
        continue;
      }
      // Works on a copy, so mending the axis formats does not alter the stored graph.
      GraphSettings drawn = *graph;
      MendGeneralAxisFormats(drawn);
      const ChartData data = ReadChartData(context.store, drawn, *intl);
      const int column = picture->anchor.column;
      // The end column is exclusive and may be 256, one past the last column, so that the width is
      // a difference of two starts. Three columns of 9 characters give 27.
      const int last = std::min(column + std::max(anchor->columns, 1), 256);
      const int width_chars = starts[static_cast<size_t>(last)] - starts[static_cast<size_t>(column)];
      const int offset_chars =
          starts[static_cast<size_t>(column)] - starts[static_cast<size_t>(range.first_column)];
      const PrinterResolution resolution = ResolutionFor(printer_class, density);
      const int width_dots = static_cast<int>(
          std::lround(width_chars * resolution.h_dpi / double(CharactersPerInch(printer.pitch))));
      // The rows covered are taken as a share of the page: 12 rows of a 66-line page on 11 inches
      // make 2 inches, which the vertical resolution turns into dots.
      const int height_dots = static_cast<int>(std::lround(
          anchor->rows * page_inches * resolution.v_dpi / static_cast<double>(page_length)));
      PlotJob job;
      job.printer_class = printer_class;
      job.geometry = PlotGeometryInDots(printer_class, density, false, width_dots, height_dots);
      job.left_offset = settings.left() + offset_chars;
      job.pitch_code = PitchCode(printer_class::kOkidata, printer.pitch).empty()
                           ? '\x1e'
                           : PitchCode(printer_class::kOkidata, printer.pitch)[0];
      job.stop = [&context] { return context.jobs.BreakRequested(); };
      job.send = [&session](std::string_view bytes) { session.Send(bytes); };
      job.picture = true;
      // At least 1, because the feed loop could not advance with a line of 0 units.
      const int line_units = std::max(resolution.feed_units / kTextLinesPerInch, 1);
      std::optional<TextBesideFeed> beside;
      if (printer_class != printer_class::kHp && resolution.h_dpi > 0) {
        beside.emplace(lines, line, line_units,
                       printer_class == printer_class::kOkidata ? "\x1b%9" : "\x1b" "3");
        // The text of the graph's first line is sent before plotting starts, since the feed only
        // sends text when it enters a new line.
        std::string start;
        beside->Start(start);
        session.Send(start);
        job.feed = [&beside](int units, std::string& out) { (*beside)(units, out); };
      }
      const GraphOverlay overlay(*context.graph, context.store, *intl);
      const PlotResult result = PlotChart(drawn, data, *intl, job, overlay.get());
      if (result.outcome == PlotOutcome::kNoMemory || result.outcome == PlotOutcome::kNotPrinter ||
          result.outcome == PlotOutcome::kNoRanges) {
        if (beside) session.Send("\r\n");  // the line's text went out with CR only
        ++line;
        continue;
      }
      if (result.lines == 0) session.Send("\r\n");
      line += std::max(result.lines, 1);
      if (result.outcome == PlotOutcome::kStopped) break;
    }
    // 5. The page ends here.
    settings.current_line = std::min(static_cast<int>(lines.size()), page_length) + 1;
    settings.current_line = std::max(settings.current_line, 1);
  }
  // The capture job ended with its block, so a fresh one finishes the page. It writes to the
  // output still open here and must run before EndOutput.
  PrintJob eject(context, session);
  eject.EjectPage();
  if (printer_class == printer_class::kHp) session.Send("\x1b" "E");
  const bool ok = session.EndOutput();
  context.window.RedrawScreen();
  return ok ? std::string() : std::string(print_message::kIoError);
}

}  // namespace planix
