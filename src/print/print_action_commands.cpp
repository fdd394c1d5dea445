// The print actions: Line, Page, Align, Go and Close file.
#include <string>

#include "commands/dialogue.h"
#include "print/print_graphs_job.h"
#include "print/print_job.h"
#include "print/print_routines.h"
#include "print/print_session.h"

namespace planix {

namespace {

// The menu stays open whether or not there was a message, so an error never closes it; an empty
// string means success.
MenuAfter Report(CommandContext& context, const std::string& message) {
  if (!message.empty()) context.dialogue.ShowError(message);
  return MenuAfter::kStay;
}

}  // namespace

MenuAfter PrintLineCommand(CommandContext& context) {
  if (context.print == nullptr) return MenuAfter::kClose;
  PrintJob job(context, *context.print);
  return Report(context, job.Line());
}

MenuAfter PrintPageCommand(CommandContext& context) {
  if (context.print == nullptr) return MenuAfter::kClose;
  PrintJob job(context, *context.print);
  return Report(context, job.Page());
}

MenuAfter PrintAlignCommand(CommandContext& context) {
  if (context.print == nullptr) return MenuAfter::kClose;
  // Sends nothing to the printer. It only declares the paper to be at the top of page 1, so in
  // formatted mode the next line printed is preceded by the top margin and the header.
  PrintSettings& settings = context.print->settings();
  settings.current_line = 1;
  settings.current_page = 1;
  return MenuAfter::kStay;
}

MenuAfter PrintGoCommand(CommandContext& context) {
  if (context.print == nullptr) return MenuAfter::kClose;
  PrintSession& session = *context.print;
  // Three ways out, tried in order: an installed hook takes over the whole job, then
  // PrintWithGraphs runs if there is graph state, and otherwise the plain job below runs, whose
  // BeginOutput treats this destination as the ordinary printer.
  if (session.settings().destination == PrintDestination::kPrinterWithGraphs) {
    if (session.hooks().print_with_graphs) {
      session.hooks().print_with_graphs();
      return MenuAfter::kStay;
    }
    if (context.graph != nullptr) return Report(context, PrintWithGraphs(context, session));
  }
  PrintJob job(context, session);
  return Report(context, job.Run());
}

MenuAfter PrintCloseFileCommand(CommandContext& context) {
  if (context.print == nullptr) return MenuAfter::kClose;
  PrintSession& session = *context.print;
  const PrintDestination destination = session.settings().destination;
  // Only the two file destinations have a print file to close; for a printer the command does
  // nothing and leaves the menu open.
  if (destination != PrintDestination::kFile && destination != PrintDestination::kFileAppend) {
    return MenuAfter::kStay;
  }
  if (!session.ClosePrintFile()) context.dialogue.ShowError(std::string(print_message::kIoError));
  return MenuAfter::kStay;
}

}  // namespace planix
