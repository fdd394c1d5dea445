// The graph printer model (157) and the printer port (158): settings of the
// configuration that the plotting job reads. The model index is kept in the
// graph output device word, its printer class in the graph printer index.
#include <array>
#include <string>
#include <vector>

#include "commands/config_block.h"
#include "commands/dialogue.h"
#include "graph/graph_commands.h"
#include "graph/graph_menu_words.h"

namespace planix {

namespace {

// One row of the model list: the name shown and the class number stored for the plotting job.
// Several models share a class.
struct PrinterModel {
  std::string_view name;
  uint16_t device_class;
};

// The configuration keeps a model as its position here, counted from 1. Moving or inserting a row
// therefore changes what a stored number means, and the two constants below as well.
constexpr std::array<PrinterModel, kPrinterModels> kModels = {{
    {"Epson FX-80", 3},        {"Epson MX-80", 3},         {"Epson MX-100", 3},
    {"Epson RX-80", 3},        {"Epson LX-800", 3},        {"Epson FX-286", 3},
    {"Epson LQ-1000", 11},     {"IBM ProPrinter", 15},     {"Panasonic KX-P1180", 3},
    {"Panasonic KX-P1090", 3}, {"Panasonic KX-P1092", 3},  {"Okidata 182-Turbo", 16},
    {"Okidata 190-Series", 16}, {"Okidata 290-Series", 16}, {"HP LaserJet", 17},
    {"HP PaintJet", 17},       {"HP QuietJet", 17},
}};

// Model numbers, one more than the index in kModels: the LQ-1000 stands at index 6.
constexpr int kLq1000 = 7;
constexpr int kProPrinter = 8;
// Entry 5 (Pica) of the 24-pin set: the ProPrinter takes ESC "I" 2 there,
// the LQ-1000 ESC "P".
constexpr int kPicaEntry = 5;

}  // namespace

// A number outside 1..kPrinterModels, such as 0, gives an empty name; the class lookup below gives
// 0 for it.
std::string_view PrinterModelName(int model) {
  return model >= 1 && model <= kPrinterModels ? kModels[static_cast<size_t>(model - 1)].name
                                               : std::string_view();
}

int PrinterModelClass(int model) {
  return model >= 1 && model <= kPrinterModels ? kModels[static_cast<size_t>(model - 1)].device_class
                                               : 0;
}

// Stores the model and all that depends on it in one go. An answer outside the list returns before
// anything is changed.
MenuAfter PrinterModelCommand(CommandContext& context) {
  if (context.config == nullptr) return MenuAfter::kStay;
  ConfigBlock& config = *context.config;
  const int current = config.GraphOutputDevice();
  context.dialogue.ShowMessageBox(
      0x11, " Select Output Device [ " + std::string(PrinterModelName(current)) + " ] ");
  std::vector<std::string> names;
  for (const PrinterModel& model : kModels) names.emplace_back(model.name);
  const int picked = context.dialogue.PickFromList(names, 1, "  Printer or Output ");
  if (picked < 1 || picked > kPrinterModels) return MenuAfter::kStay;
  config.SetGraphOutputDevice(static_cast<uint16_t>(picked));
  // Must follow the model: PlotOnPrinter takes its class from this index and uses the model number
  // only for the name in its message.
  config.SetGraphPrinterIndex(static_cast<uint16_t>(PrinterModelClass(picked)));
  // These two models want different codes in the same entry, so picking either one rewrites it.
  // The other models leave the entry as it stands.
  if (picked == kProPrinter) {
    config.SetGraphPrinterString(GraphPrinterFamily::kEpson24Pin, kPicaEntry, "\x1bI\x02");
  } else if (picked == kLq1000) {
    config.SetGraphPrinterString(GraphPrinterFamily::kEpson24Pin, kPicaEntry, "\x1bP");
  }
  return MenuAfter::kStay;
}

// Also reached from the Device word of the graph output menu. Port 3 is the file.
MenuAfter PrinterPortCommand(CommandContext& context) {
  if (context.config == nullptr) return MenuAfter::kStay;
  ConfigBlock& config = *context.config;
  const int port = config.PrintPort();
  const std::array<std::string_view, 3> names = {"1)Lpt1", "2)Lpt2", "3)File"};
  std::vector<std::string> words;
  for (int p = 1; p <= 3; ++p) {
    words.push_back(StatusWord(names[static_cast<size_t>(p - 1)], p == port ? " < ON >" : ""));
  }
  const std::vector<std::string> descriptions = {
      "Print on the first printer port", "Print on the second printer port",
      "Print into the file T.PRN"};
  // A stored port outside 1..3 has no word marked ON, and the question then starts at the first.
  const int choice =
      context.dialogue.ChooseOption(OptionText(words), descriptions, port >= 1 && port <= 3 ? port : 1);
  if (choice >= 1 && choice <= 3) config.SetPrintPort(choice);
  return MenuAfter::kStay;
}

}  // namespace planix
