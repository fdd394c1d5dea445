// Print with graphs (destination Printer with graphs): page 1 of the print
// range with the graphs anchored in its rows plotted in place.
//
// The job lays the range out once into the capture, keeping page 1's lines
// (at most 66, without CR LF) and the pictures met in its rows (at most
// 10, each with the line it falls on). It then sends the setup string, the
// pitch code and the lines in order; at a picture's line its graph is
// plotted at the picture's column, sized by the columns and rows it
// covers, and the text lines beside it go out inside the plot's feeds (CR,
// the line, CR) so they print in the same pass. The page is ejected at the
// end.
#pragma once

#include <string>

#include "commands/command_context.h"

namespace planix {

class PrintSession;

inline constexpr int kMaxStoredLines = 66;
inline constexpr int kMaxPrintedPictures = 10;

// The message for the error box, empty when none.
std::string PrintWithGraphs(CommandContext& context, PrintSession& session);

}  // namespace planix
