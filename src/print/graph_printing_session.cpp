/*
 * Adapts the print session to the interface the graph code prints through. A plot runs as
 * BeginPlot, any number of Send calls, then EndPlot, all on the session's output, while margin,
 * destination and current line are read from or written to the session's settings. Nothing is
 * cached here, so both sides see the same values.
 */
#include "print/graph_printing_session.h"

#include <string>

#include "commands/command_context.h"
#include "files/worksheet_files.h"
#include "print/print_job.h"
#include "print/print_session.h"

namespace planix {

namespace {

class SessionGraphPrinting final : public GraphPrinting {
 public:
  explicit SessionGraphPrinting(PrintSession& session) : session_(session) {}

  int LeftMargin() const override { return session_.settings().left(); }
  int Pitch(const CommandContext& context) const override {
    return PrinterChoiceOf(context.config).pitch;
  }
  int CurrentLine() const override { return session_.settings().current_line; }
  void SetDestinationPrinter() override {
    session_.settings().destination = PrintDestination::kPrinter;
  }
  std::string Line(CommandContext& context) override {
    // The job lives for this one call; what must last between calls is in session_.
    PrintJob job(context, session_);
    return job.Line();
  }
  std::string PageEject(CommandContext& context) override {
    PrintJob job(context, session_);
    return job.Page();
  }

  std::string BeginPlot(CommandContext& context) override {
    const std::string directory =
        context.files != nullptr ? context.files->current_directory() : std::string();
    return BeginFailureText(
        session_.BeginOutput(PrintDestination::kPrinter, PrinterChoiceOf(context.config), directory));
  }
  void Send(std::string_view bytes) override { session_.Send(bytes); }
  std::string EndPlot(CommandContext& /*context*/, int lines) override {
    // The line count moves on before the output is closed, so it includes the plot even when
    // EndOutput fails and the I/O error text is returned.
    session_.settings().current_line += lines;
    return session_.EndOutput() ? std::string() : std::string(print_message::kIoError);
  }

 private:
  // Not owned: the session must outlive this object.
  PrintSession& session_;
};

}  // namespace

std::unique_ptr<GraphPrinting> MakeGraphPrinting(PrintSession& session) {
  return std::make_unique<SessionGraphPrinting>(session);
}

}  // namespace planix
