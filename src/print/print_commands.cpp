/*
 * Ties the print menu's command numbers to the functions that carry them out, and supplies what
 * the menu shows about the current settings. The table is handed out as a view, while entry to the
 * menu and the status texts work on the PrintSettings of the session, the same ones the print job
 * advances as it prints. Reading a status changes nothing; entering the menu may change the
 * current line.
 */
#include "print/print_commands.h"

#include <array>

#include "print/print_routines.h"
#include "print/print_session.h"
#include "store/cell_ref.h"

namespace planix {

namespace {

// Rows are matched by the number they carry, not by position: the numbers have gaps, such as 71
// and 116.
constexpr std::array kBindings{
    CommandBinding{64, PrintToPrinterCommand},    CommandBinding{65, PrintToFileCommand},
    CommandBinding{66, PrintAppendFileCommand},   CommandBinding{67, PrintRangeCommand},
    CommandBinding{68, PrintBordersCommand},      CommandBinding{69, PrintLineCommand},
    CommandBinding{70, PrintPageCommand},         CommandBinding{72, PrintAlignCommand},
    CommandBinding{73, PrintGoCommand},           CommandBinding{74, PrintCloseFileCommand},
    CommandBinding{75, PrintMarginsCommand},      CommandBinding{76, PrintSetupCommand},
    CommandBinding{77, PrintPitchCommand},        CommandBinding{78, PrintHeaderCommand},
    CommandBinding{79, PrintFooterCommand},       CommandBinding{80, PrintModeMarkerCommand},
    CommandBinding{113, PrintFormattedCommand},   CommandBinding{114, PrintListingCommand},
    CommandBinding{115, PrintUnformattedCommand}, CommandBinding{117, PrintPreviewCommand},
    CommandBinding{140, PrintWithGraphsCommand},
};

}  // namespace

// The span points at a constant with static storage, so callers may keep it for the whole run.
std::span<const CommandBinding> PrintCommandBindings() {
  return kBindings;
}

void EnterPrintMenu(PrintSession& session) {
  PrintSettings& s = session.settings();
  if (s.page_length() > 0) s.current_line %= s.page_length();
}

std::string PrintItemStatus(const PrintSession& session, int item, int page_length) {
  const PrintSettings& s = session.settings();
  switch (item) {
    case 67:
      return s.range.IsSet() ? " " + RangeAddressText(s.range.Normalized(), page_length)
                             : std::string();
    case 68:
      return s.borders_set() ? std::string(" - ON -") : std::string();
    case 69:
      return ":" + std::to_string(s.current_line);
    case 113:
    case 114:
    case 115:
      // The print modes are numbered from 1 in the order of these items, so item 114 is on when
      // the mode's value is 2.
      if (static_cast<int>(s.mode) != item - 112) return {};
      return " " + std::string(print_prompt::kOn);
    default:
      return {};
  }
}

}  // namespace planix
