// Printing as the graph output menu sees it (graph/graph_printing.h),
// over the print session: plots share its printer port, "t.prn", its
// current print line and its Line and page eject.
#pragma once

#include <memory>

#include "graph/graph_printing.h"

namespace planix {

class PrintSession;

std::unique_ptr<GraphPrinting> MakeGraphPrinting(PrintSession& session);

}  // namespace planix
