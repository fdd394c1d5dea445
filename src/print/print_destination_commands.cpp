// Where printing goes: the printer, a print file created new or appended to,
// or the printer with the graphs placed in the range.
#include <algorithm>
#include <cctype>
#include <string>

#include "commands/dialogue.h"
#include "files/worksheet_files.h"
#include "print/print_job.h"
#include "print/print_routines.h"
#include "print/print_session.h"

namespace planix {

namespace {

constexpr std::string_view kPrintExtension = ".PRN";

// Upper-cased, ".PRN" added when the name has no ".", the data directory in
// front when it names neither a drive nor a directory.
std::string CompletePrintFileName(std::string_view typed, const std::string& data_directory) {
  std::string name(typed);
  while (!name.empty() && name.front() == ' ') name.erase(0, 1);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  // Bytes from 128 up are left as they are. The parameter is unsigned because toupper is undefined
  // for negative values other than EOF.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return c < 128 ? static_cast<char>(std::toupper(c)) : c; });
  // Only a dot after the last separator counts as an extension, so C:\A.B\REPORT still becomes
  // C:\A.B\REPORT.PRN, while a name ending in a dot stays without one.
  const size_t last_part = name.find_last_of("\\/:");
  const size_t dot = name.find('.', last_part == std::string::npos ? 0 : last_part + 1);
  if (dot == std::string::npos) name += kPrintExtension;
  if (name.find_first_of("\\:") == std::string::npos && name.find('/') == std::string::npos) {
    name = data_directory + name;
  }
  return name;
}

// Shared by the create and append commands, which differ only in the destination set and the flag
// given to OpenPrintFile. Esc or an empty answer leaves the settings untouched.
MenuAfter ToFile(CommandContext& context, bool append) {
  if (context.print == nullptr) return MenuAfter::kClose;
  PrintSession& session = *context.print;
  PrintSettings& settings = session.settings();
  std::string answer = settings.file_name;
  if (context.dialogue.ChooseFile(print_prompt::kFileName, answer, print_prompt::kFileMask) ==
          dialogue_key::kEsc ||
      answer.empty()) {
    return MenuAfter::kStay;
  }
  // The cut comes before completion, so the limit applies to the typed name and not to the path
  // with its directory and extension.
  if (answer.size() > kPrintFileNameMax) answer.resize(kPrintFileNameMax);
  const std::string data_directory =
      context.files != nullptr ? context.files->current_directory() : std::string();
  const std::string path = CompletePrintFileName(answer, data_directory);
  settings.destination = append ? PrintDestination::kFileAppend : PrintDestination::kFile;
  // The typed answer is kept, not the completed path, so the next prompt offers what the user
  // entered. The completed path is used for opening and for the error text.
  settings.file_name = answer;
  if (!session.OpenPrintFile(path, append)) {
    context.dialogue.ShowError(path + std::string(print_message::kUnableToOpen));
  }
  return MenuAfter::kParent;
}

}  // namespace

MenuAfter PrintToPrinterCommand(CommandContext& context) {
  if (context.print == nullptr) return MenuAfter::kClose;
  context.print->settings().destination = PrintDestination::kPrinter;
  return MenuAfter::kParent;
}

MenuAfter PrintToFileCommand(CommandContext& context) {
  return ToFile(context, false);
}

MenuAfter PrintAppendFileCommand(CommandContext& context) {
  return ToFile(context, true);
}

MenuAfter PrintWithGraphsCommand(CommandContext& context) {
  if (context.print == nullptr) return MenuAfter::kClose;
  // Only the setting changes here; the choice between plotting and plain printing is made when Go
  // runs.
  context.print->settings().destination = PrintDestination::kPrinterWithGraphs;
  return MenuAfter::kParent;
}

}  // namespace planix
