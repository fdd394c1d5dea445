// What the graph output menu asks of printing (the print layer, above this
// one, implements it; the shell gives GraphState one): the print job's
// settings a plot follows, its Line and page eject, and the printer output
// a plot is sent through, so graphs and text share the printer port, the
// current print line and "t.prn".
#pragma once

#include <string>
#include <string_view>

namespace planix {

struct CommandContext;

class GraphPrinting {
 public:
  virtual ~GraphPrinting() = default;

  // The print left margin: blanks before each graphics line.
  virtual int LeftMargin() const = 0;
  // 1 Pica, 2 Elite, 3 Condensed, 4 none.
  virtual int Pitch(const CommandContext& context) const = 0;
  virtual int CurrentLine() const = 0;
  // The print job's destination becomes Printer.
  virtual void SetDestinationPrinter() = 0;
  // The print job's Line and page eject: the message for the error box,
  // empty when none.
  virtual std::string Line(CommandContext& context) = 0;
  virtual std::string PageEject(CommandContext& context) = 0;

  // One plot's output on the printer (port File: "t.prn", made afresh).
  // Begin gives the message for the error box, empty when ready.
  virtual std::string BeginPlot(CommandContext& context) = 0;
  virtual void Send(std::string_view bytes) = 0;
  // The plot moved the paper on by `lines` text lines. The message for
  // the error box, empty when every byte went out.
  virtual std::string EndPlot(CommandContext& context, int lines) = 0;
};

}  // namespace planix
