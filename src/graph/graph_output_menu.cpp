// The graph output menu (62): the printed image's size, orientation and
// density, the output format, the printer port, the page eject, and GO,
// which plots the current graph on the printer or writes it as a picture
// file.
//
// Orientation and format are bits of the configuration's graph option
// byte: bit 0 landscape, bit 1 picture file output.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "commands/config_block.h"
#include "commands/dialogue.h"
#include "commands/job_services.h"
#include "files/worksheet_files.h"
#include "graph/chart_data.h"
#include "graph/graph_commands.h"
#include "graph/graph_menu_words.h"
#include "graph/graph_overlay.h"
#include "graph/graph_plot.h"
#include "graph/graph_printing.h"
#include "graph/graph_state.h"
#include "graph/graph_view.h"
#include "platform/dos_files.h"
#include "store/international.h"

namespace planix {

namespace {

// Each bit is changed through SetOptionBit, which keeps the rest of the byte.
constexpr uint8_t kLandscapeBit = 0x01;
constexpr uint8_t kPicOutputBit = 0x02;
// An option word beginning with C4h is a separator line.
constexpr std::string_view kOutputSeparator = "\xC4\xC4\xC4";
constexpr std::string_view kOutputOn = " < ON >";
constexpr std::string_view kPicExtension = "PIC";

bool OptionBit(const ConfigBlock& config, uint8_t bit) {
  return (config.GraphOptionByte() & bit) != 0;
}
// Reads the byte, changes one bit and writes it back: with 0x01 stored, turning 0x02 on gives
// 0x03, and turning 0x01 off then leaves 0x02.
void SetOptionBit(ConfigBlock& config, uint8_t bit, bool on) {
  const uint8_t byte = config.GraphOptionByte();
  config.SetGraphOptionByte(static_cast<uint8_t>(on ? byte | bit : byte & ~bit));
}

// Sizes are held in hundredths of an inch: 650 becomes "6.50".
std::string InchText(int hundredths) {
  char text[24];
  std::snprintf(text, sizeof text, "%.2f", hundredths / 100.0);
  return text;
}

// The number and date conventions come from the screen if there is one, else from the defaults.
// Those are static because a reference to them is returned.
const InternationalSettings& OutputInternational(const GraphState& graphs) {
  static const InternationalSettings kDefaults{};
  return graphs.screen ? graphs.screen->International() : kDefaults;
}

// Below 100 the answer is inches, from 100 on hundredths of an inch.
void AskImageSize(CommandContext& context, std::string_view label, int current,
                  void (GraphSettings::*set)(int)) {
  // The question shows inches, so the stored hundredths are divided first.
  double value = current / 100.0;
  if (!context.dialogue.AskNumber(std::string(label) + " (inch) ? ", value)) return;
  // 6.5 becomes 650 and 650 stays 650. The border belongs to the second case: 99 means 99 inches,
  // but 100 means one inch.
  const double hundredths = value < 100 ? value * 100 : value;
  // Written with the negation so that a NaN is refused too. The range is checked before the
  // rounding, so the result fits an int; a refused size leaves the old one without a message.
  if (!(hundredths >= 1) || hundredths > 32767) return;
  (context.graph->current().*set)(static_cast<int>(std::lround(hundredths)));
}

// Edits size, orientation and density until Quit. The size belongs to the current graph, the
// orientation to the configuration, and the density to both the graph state and the configuration.
void ImageMenu(CommandContext& context, ConfigBlock& config) {
  GraphState& graphs = *context.graph;
  // The gaps at 3, 6 and 9 are the separator words, which count as positions in the option line
  // but have no entry in the descriptions.
  enum : uint8_t { kHigh = 1, kWide, kPortrait = 4, kLandscape, kDraft = 7, kNlq, kQuit = 10 };
  const std::vector<std::string> descriptions = {
      "The height of the printed graph",  "The width of the printed graph",
      "The graph upright on the page",    "The graph turned across the page",
      "Print the graph at low density",   "Print the graph at high density",
      "@"};
  int choice = kHigh;
  for (;;) {
    const GraphSettings& g = graphs.current();
    const bool landscape = OptionBit(config, kLandscapeBit);
    const int density = graphs.printer_density();
    const std::vector<std::string> words = {
        StatusWord("High", ": " + InchText(g.PrintHeight()) + " in "),
        StatusWord("Wide", ": " + InchText(g.PrintWidth()) + " in "),
        std::string(kOutputSeparator),
        StatusWord("Portrait", landscape ? "" : kOutputOn),
        StatusWord("Landscape", landscape ? kOutputOn : ""),
        std::string(kOutputSeparator),
        StatusWord("Draft", density == 1 ? kOutputOn : ""),
        StatusWord("NLQ", density == 1 ? "" : kOutputOn),
        std::string(kOutputSeparator),
        "Quit"};
    choice = context.dialogue.ChooseOption(OptionText(words), descriptions, choice);
    switch (choice) {
      case kHigh:
        AskImageSize(context, "Graph Height", g.PrintHeight(), &GraphSettings::SetPrintHeight);
        break;
      case kWide:
        AskImageSize(context, "Graph Width", g.PrintWidth(), &GraphSettings::SetPrintWidth);
        break;
      case kPortrait:
      case kLandscape:
        SetOptionBit(config, kLandscapeBit, choice == kLandscape);
        break;
      case kDraft:
      case kNlq:
        // PlotOnPrinter reads the density from the graph state; the configuration word is set
        // alongside so that the two agree.
        graphs.set_printer_density(choice == kDraft ? 1 : 2);
        config.SetGraphDefaultWord(static_cast<uint16_t>(choice == kDraft ? 1 : 2));
        break;
      default:
        // Reached by Quit and by any answer without a case of its own.
        return;
    }
  }
}

// Sets the bit that GO looks at to decide between printer and file; nothing is drawn here.
void OutputFormatMenu(CommandContext& context, ConfigBlock& config) {
  const bool pic = OptionBit(config, kPicOutputBit);
  const std::vector<std::string> words = {StatusWord("1)Print", pic ? "" : kOutputOn),
                                          StatusWord("2)PIC", pic ? kOutputOn : "")};
  const std::vector<std::string> descriptions = {"Plot the graph on the printer",
                                                 "Write the graph into a PIC file"};
  const int choice = context.dialogue.ChooseOption(OptionText(words), descriptions, pic ? 2 : 1);
  if (choice == 1 || choice == 2) SetOptionBit(config, kPicOutputBit, choice == 2);
}

// The chart to draw, or false (told) when its ranges are missing.
bool ChartToDraw(CommandContext& context, GraphSettings& settings, ChartData& data) {
  // The mending is done on the current graph itself and before the copy, so both the graph and the
  // copy that is drawn have it.
  MendGeneralAxisFormats(context.graph->current());
  settings = context.graph->current();
  data = ReadChartData(context.store, settings, OutputInternational(*context.graph));
  if (ChartRangesMissing(settings, data)) {
    context.dialogue.ShowError("Define x-y ranges");
    return false;
  }
  return true;
}

// Asks for a name, checks the chart and only then creates the file, so missing ranges do not leave
// an empty file behind.
void WritePicFile(CommandContext& context) {
  if (context.files == nullptr) return;
  std::string name;
  const std::string prompt = " Enter " + std::string(kPicExtension) + " filename . . .";
  if (context.dialogue.ChooseFile(prompt, name, "*." + std::string(kPicExtension)) ==
          dialogue_key::kEsc ||
      name.empty()) {
    return;
  }
  // A name without a dot gets the extension: "SALES" becomes "SALES.PIC", while "SALES.X" stays.
  if (name.find('.') == std::string::npos) name += "." + std::string(kPicExtension);
  GraphSettings settings;
  ChartData data;
  if (!ChartToDraw(context, settings, data)) return;
  const std::string path = context.files->CompleteName(name);
  DosFiles& dos = context.files->dos_files();
  int handle = -1;
  if (dos.Create(path, handle) != DosError::kNone) {
    context.dialogue.ShowError(path + ", Can Not Create!");
    return;
  }
  context.dialogue.ShowMessageBox(0x11, "Creating " + path + " . . . ");
  // Has to live until the bytes are made, because overlay.get() is handed to the drawing.
  const GraphOverlay overlay(*context.graph, context.store, OutputInternational(*context.graph));
  const std::vector<uint8_t> bytes =
      PicFileBytes(settings, data, OutputInternational(*context.graph), overlay.get());
  // A view of the same bytes for Write, without a copy; `bytes` must stay unchanged until the
  // write is done.
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const bool written = dos.Write(handle, text) == DosError::kNone;
  // Closed even if the write failed, so the handle is not lost. That is why the two results are
  // tested together afterwards and not one by one.
  const bool closed = dos.Close(handle) == DosError::kNone;
  if (!written || !closed) context.dialogue.ShowError(path + ", Can Not Create!");
}

// Pitches 2 and 3 have their own codes; any other pitch gets the last one.
char OkidataPitchCode(int pitch) {
  return pitch == 2 ? '\x1c' : pitch == 3 ? '\x1d' : '\x1e';
}

// Prints in a fixed order: check the chart and the geometry, begin the plot, draw, end the plot.
// The checks come first so that nothing is sent for a chart that can't be drawn. The printing
// calls return a message, and an empty one means success.
void PlotOnPrinter(CommandContext& context, ConfigBlock& config) {
  GraphPrinting* printing = context.graph->printing.get();
  if (printing == nullptr) return;
  GraphSettings settings;
  ChartData data;
  if (!ChartToDraw(context, settings, data)) return;
  const int printer_class = config.GraphPrinterIndex();
  PlotJob job;
  job.printer_class = printer_class;
  job.geometry = PlotGeometryFor(printer_class, context.graph->printer_density(),
                                 OptionBit(config, kLandscapeBit), settings.PrintWidth(),
                                 settings.PrintHeight());
  // Without a resolution there is nothing to plot with, and the command ends without a message.
  if (job.geometry.resolution.h_dpi == 0) return;
  if (!PlotFits(job.geometry)) {
    context.dialogue.ShowError(plot_message::kNoMemory);
    return;
  }
  if (printing->CurrentLine() == 1) {
    const std::string message = printing->Line(context);
    if (!message.empty()) {
      context.dialogue.ShowError(message);
      return;
    }
  }
  std::string message = printing->BeginPlot(context);
  if (!message.empty()) {
    context.dialogue.ShowError(message);
    return;
  }
  context.dialogue.ShowMessageBox(0x11, "  Plotting [ " +
                                            std::string(PrinterModelName(config.GraphOutputDevice())) +
                                            " ]... Press ESC to Stop");
  // The margin and pitch are asked for once the plot has begun, and the pitch code is filled in
  // whatever the printer class.
  job.left_offset = printing->LeftMargin();
  job.pitch_code = OkidataPitchCode(printing->Pitch(context));
  // Both callbacks refer to objects outside the job, `context` and `printing`, which outlive the
  // PlotChart call below.
  job.stop = [&context] { return context.jobs.BreakRequested(); };
  job.send = [printing](std::string_view bytes) { printing->Send(bytes); };
  const GraphOverlay overlay(*context.graph, context.store, OutputInternational(*context.graph));
  const PlotResult result =
      PlotChart(settings, data, OutputInternational(*context.graph), job, overlay.get());
  // Runs for each outcome once BeginPlot has succeeded, also after a stop or lack of memory, and
  // is told how many lines were plotted.
  message = printing->EndPlot(context, result.lines);
  // Lack of memory replaces whatever EndPlot reported, so one message at most is shown.
  if (result.outcome == PlotOutcome::kNoMemory) message = std::string(plot_message::kNoMemory);
  if (!message.empty()) context.dialogue.ShowError(message);
}

}  // namespace

// Needs both a graph state and a configuration. The menu returns after each command, so size,
// format and port can be set in turn before GO.
MenuAfter GraphOutputCommand(CommandContext& context) {
  if (context.graph == nullptr || context.config == nullptr) return MenuAfter::kStay;
  ConfigBlock& config = *context.config;
  enum : uint8_t { kImage = 1, kOutput, kDevice, kEject, kGo, kQuit };
  const std::vector<std::string> descriptions = {
      "Size, orientation and density of the printed graph",
      "Print the graph or write it into a PIC file",
      "The printer port the graph goes to",
      "Advance the paper to the top of the next page",
      "Print the current graph",
      "@"};
  // Done once on entry, before any eject or plot of this menu; `printing` may be missing, and then
  // Eject does nothing.
  if (context.graph->printing) context.graph->printing->SetDestinationPrinter();
  int choice = kImage;
  for (;;) {
    // Read again on each round, since the Output menu may have changed it.
    const bool pic = OptionBit(config, kPicOutputBit);
    const std::vector<std::string> words = {
        "Image", StatusWord("Output", pic ? ": PIC" : ": Print"), "Device", "Eject", "GO",
        "Quit"};
    choice = context.dialogue.ChooseOption(OptionText(words), descriptions, choice);
    switch (choice) {
      case kImage:
        ImageMenu(context, config);
        break;
      case kOutput:
        OutputFormatMenu(context, config);
        break;
      case kDevice:
        PrinterPortCommand(context);
        break;
      case kEject:
        if (context.graph->printing) {
          const std::string message = context.graph->printing->PageEject(context);
          if (!message.empty()) context.dialogue.ShowError(message);
        }
        break;
      case kGo:
        // The stored format decides what GO does: a picture file if the bit is set, else the
        // printer.
        if (OptionBit(config, kPicOutputBit)) {
          WritePicFile(context);
        } else {
          PlotOnPrinter(context, config);
        }
        break;
      default:
        return MenuAfter::kStay;
    }
  }
}

}  // namespace planix
