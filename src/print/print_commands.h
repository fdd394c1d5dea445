// The print commands by their numbers in the menu command table: range,
// borders, setup, pitch, margins, header and footer, options, Go, Page,
// Align, Clear and the destinations. Each command lives in its own file of
// this folder and adds its row here.
#pragma once

#include <span>
#include <string>

#include "commands/command_context.h"

namespace planix {

class PrintSession;

std::span<const CommandBinding> PrintCommandBindings();

// The print menu's entry (with its title "-Print-"): the current line
// reduced modulo the page length.
void EnterPrintMenu(PrintSession& session);

// The status a print menu item shows after its name: the print range (67),
// "- ON -" while a border range is set (68), ":" and the current line (69),
// "< ON >" at the current print mode (113..115). Empty for other items.
std::string PrintItemStatus(const PrintSession& session, int item, int page_length);

}  // namespace planix
