/*
 * Runs the audit menu and its three items, each of which ends by closing the menu. Tracing is a
 * key loop that marks cells in the store and relies on the screen's redraw to show them, so marks
 * change before each redraw. The cross reference passes its lines to a ReportPrinter, whose job
 * runs Ready, Write, EndJob in that order. The overview builds its lines once, shows them and
 * waits for one key. Screen and printer come from the optional context.audit, and each command
 * copes with their absence.
 */
#include "commands/audit_commands.h"

#include <algorithm>
#include <optional>

#include "commands/audit_marks.h"
#include "commands/audit_overview.h"
#include "commands/audit_report.h"
#include "commands/dialogue.h"
#include "commands/questions.h"
#include "commands/sheet_window.h"
#include "formula/formula_engine.h"
#include "platform/printer_ports.h"
#include "store/cell_store.h"

namespace planix {

namespace {

constexpr std::string_view kAuditMenu = "Trace CrossRef OverView Quit ";
constexpr int kMaxLeftMargin = 240;

AuditScreen* ScreenOf(CommandContext& context) {
  return context.audit != nullptr ? context.audit->screen : nullptr;
}

std::string FileNameOf(CommandContext& context) {
  return context.audit != nullptr && context.audit->file_name ? context.audit->file_name()
                                                              : std::string();
}

// The line is padded or cut to the screen width, so an earlier count is overwritten. The count
// starts at column 68 on an 80-column screen, and at min(68, 30) = 30 on a 40-column one.
void ShowTraceLine(AuditScreen& screen, std::optional<int> found) {
  std::string line(kTraceTopLine);
  line.resize(static_cast<size_t>(std::max(screen.Columns(), 0)), ' ');
  screen.WriteTopLine(0, line);
  if (found) {
    const int column = std::min(kTraceFoundColumn, std::max(screen.Columns() - 10, 0));
    screen.WriteTopLine(column, "Found:" + std::to_string(*found));
  }
}

}  // namespace

// --- Printer --------------------------------------------------------------------------

bool PortReportPrinter::Ready() {
  // The port is asked for once and kept, so Write and EndJob stay on the port that was initialized
  // even if the setting changes during the job.
  job_port_ = port_ ? port_() : 0;
  failed_ = false;
  return PrinterPorts::Ready(ports_.Initialize(job_port_));
}

void PortReportPrinter::Write(std::string_view bytes) {
  // After the first I/O error the rest of the report is dropped; failed_ holds until the next
  // Ready.
  if (failed_ || bytes.empty()) return;
  const uint8_t status = ports_.WriteBlock(job_port_, bytes);
  if ((status & printer_status::kIoError) != 0) failed_ = true;
}

bool PortReportPrinter::EndJob() {
  // The port's job is ended even after a failed write, and an error in ending it also fails the
  // report.
  const uint8_t status = ports_.EndJob(job_port_);
  return !failed_ && (status & printer_status::kIoError) == 0;
}

// --- Commands ---------------------------------------------------------------------------

MenuAfter TraceCommand(CommandContext& context) {
  AuditScreen* screen = ScreenOf(context);
  if (screen == nullptr) return MenuAfter::kClose;
  TraceMarks marks(context.store, context.engine.dependencies());
  std::optional<int> found;
  screen->SaveWindowState();
  ShowTraceLine(*screen, found);
  for (;;) {
    const uint8_t key = screen->ReadKey();
    if (key == dialogue_key::kEsc) break;
    if (key == dialogue_key::kEnter) {
      const CellRef cell = context.window.CurrentCell();
      // Enter on an empty cell keeps the previous highlight and count.
      if (context.store.FindCell(cell) == 0) continue;
      found = marks.Mark(cell);
      // The redraw covers the whole screen, so the trace line has to be written after it.
      screen->RedrawScreen();
      ShowTraceLine(*screen, found);
      continue;
    }
    if (screen->MovePointer(key)) ShowTraceLine(*screen, found);
  }
  // Cleared before the final redraw; the destructor would do it too late, leaving the highlight on
  // the screen.
  marks.Clear();
  screen->RestoreWindowState();
  screen->RedrawScreen();
  return MenuAfter::kClose;
}

MenuAfter CrossRefCommand(CommandContext& context) {
  RangeRef range;
  if (!context.dialogue.PointRange(kCrossRefPrompt, false, range)) return MenuAfter::kClose;
  if (!range.IsSet() || !range.IsValid()) return MenuAfter::kClose;
  ReportPrinter* printer = context.audit != nullptr ? context.audit->printer : nullptr;
  // Ready initializes the port, so it is called only once the range is accepted. A printer that
  // passes this check also proves that context.audit is not null, which the margin lookup below
  // relies on.
  if (printer == nullptr || !printer->Ready()) {
    context.dialogue.ShowError(kPrinterNotReady);
    return MenuAfter::kClose;
  }
  CrossReferenceLayout layout;
  layout.file_name = FileNameOf(context);
  if (context.audit->left_margin) {
    layout.left_margin = std::clamp(context.audit->left_margin(), 0, kMaxLeftMargin);
  }
  layout.page_length = context.window.PageLength();
  WriteCrossReference(context.store, context.engine.dependencies(), range, layout, [printer](std::string_view line) {
    printer->Write(line);
    printer->Write("\r\n");
  });
  // Write reports nothing itself, so an error anywhere in the report surfaces here.
  if (!printer->EndJob()) context.dialogue.ShowError(kPrinterIoError);
  return MenuAfter::kClose;
}

MenuAfter OverviewCommand(CommandContext& context) {
  AuditScreen* screen = ScreenOf(context);
  if (screen == nullptr) return MenuAfter::kClose;
  OverviewLayout layout;
  layout.screen_rows = screen->Rows();
  layout.screen_columns = screen->Columns();
  layout.file_name = FileNameOf(context);
  layout.page_length = context.window.PageLength();
  const std::vector<std::string> lines = OverviewLines(context.store, layout);
  screen->ShowLines(lines);
  const uint8_t key = screen->ReadKey();
  screen->RedrawScreen();
  // The sheet is back on the screen before the key is handed on as a command.
  if (key != dialogue_key::kEsc && key != dialogue_key::kNone) screen->PassKey(key);
  return MenuAfter::kClose;
}

MenuAfter AuditCommand(CommandContext& context) {
  switch (AskQuestion(context.dialogue, OptionQuestion::kAudit, kAuditMenu, 1)) {
    case 1:
      return TraceCommand(context);
    case 2:
      return CrossRefCommand(context);
    case 3:
      return OverviewCommand(context);
    default:
      return MenuAfter::kClose;
  }
}

}  // namespace planix
