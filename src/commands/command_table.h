// Where is command N? The one list of the menu routine numbers 1..160: the
// item with number N in the menu file runs routine N. Each row names the
// group whose binding table holds the routine (commands/*_commands.h, or the
// layers above for data, graph, print, windows and the shell), and whether
// it is built yet. The menus report "Not available yet" for a row that is
// not built; a group that builds a routine flips its row and adds the
// routine to its own binding table (a unit test keeps the two in step).
//
// Header-only and constexpr, so the build-time menu tool checks the menu
// files against the same list.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace planix {

// The group decides who handles a command. GroupBindings() turns kWorksheet, kNames, kStructure,
// kFiles and kSettings into binding tables and answers with an empty span for the rest. The
// numbers of one group need not be adjacent: kStructure, for instance, holds 3, 4, 13, 16, 108 to
// 111 and 159, so a group can't be derived from a number range and has to be read from the row.
enum class CommandGroup : uint8_t {
  // The text is shown data here, not a description, so its blanks matter: the leading blank of "
  // -Data-" brings it to the seven characters of "-Sheet-". Titles are not unique either, as rows
  // 5 and 6 carry the same one.
  kMenuTitle,   // the menu system sets MenuTitle to `what`
  // Used by rows 81 and 96, which behave alike; their text is only a description.
  kMenuReturn,  // the menu system returns to the parent menu
  // This is the one group for which HasRoutine() answers false. Its rows, such as 12 and 15, have
  // an empty text but are still marked built, so `built` alone doesn't tell that an item does
  // something.
  kNone,        // no routine: the item does nothing (it only opens a submenu)
  // Rows 11, 14, 24 to 26, 28, 82, 83, 118 to 122, 141 and 142; moving one to another group means
  // moving its binding out of kWorksheetBindings as well.
  kWorksheet,   // FormatCommandBindings(): formats, widths, erase, quit
  kNames,       // NameAuditCommandBindings(): names and audit
  kStructure,   // StructureCommandBindings(): insert, delete, move, copy
  kFiles,       // FileCommandBindings(): worksheet files
  kSettings,    // global settings, titles, find and replace, the recorder
  kData,        // sort, query, fill, what-if, regression, matrices
  kGraph,       // graph settings, view and output
  kPrint,       // print job
  kWindows,     // windows, panes, display choices, colours
  kShell,       // DOS shell, add-ins, configuration, command-line options
};

// One line of the command list. It is an aggregate filled by position, so the order of the fields
// is also the order of the values in each row below, and a new field has to be added to the rows
// in the same place.
struct CommandRow {
  // Repeats the row's place in the array, counted from 1. Lookup goes by place and doesn't compare
  // this field, so a row put in the wrong position would be handed out under another command's
  // number.
  int number;
  // Names the table to search, not the routine itself; the routine is found there by the same
  // number.
  CommandGroup group;
  // Every row is true at present. A row turned to false keeps its number and its group, and
  // IsBuilt() then reports it as not available.
  bool built;
  // A view that owns nothing. The rows use string literals, whose lifetime is that of the program;
  // text from a temporary string would leave the view dangling.
  std::string_view what;  // for a menu title: the title itself
};

// Serves both as the array size and as the upper limit in MenuCommandRow(), so the two can't drift
// apart. When it is raised without adding rows, the program still compiles: the extra entries are
// value-initialised, with number 0, group kMenuTitle, `built` false and an empty text.
// HasRoutine() would then answer true for them, so the new rows must be written at the same time.
// Too many rows are rejected by the compiler.
inline constexpr int kMenuCommandCount = 160;

// The rows must stay in ascending order without gaps, because row N is found at index N - 1
// without a search. A command that is dropped should therefore become a kNone row, as row 12 is,
// rather than be deleted: deleting it would shift each later row onto the number before it. The
// outer pair of braces belongs to std::array, the inner one to the array it contains.
inline constexpr std::array<CommandRow, kMenuCommandCount> kMenuCommands{{
    CommandRow{1, CommandGroup::kMenuTitle, true, "-Sheet-"},
    CommandRow{2, CommandGroup::kMenuTitle, true, "-Range-"},
    CommandRow{3, CommandGroup::kStructure, true, "move cells"},
    CommandRow{4, CommandGroup::kStructure, true, "copy cells"},
    CommandRow{5, CommandGroup::kMenuTitle, true, " -Data-"},
    CommandRow{6, CommandGroup::kMenuTitle, true, " -Data-"},
    CommandRow{7, CommandGroup::kMenuTitle, true, " -File-"},
    CommandRow{8, CommandGroup::kMenuTitle, true, "-Graph-"},
    CommandRow{9, CommandGroup::kMenuTitle, true, "-Print-"},
    CommandRow{10, CommandGroup::kMenuTitle, true, "- USER -"},
    CommandRow{11, CommandGroup::kWorksheet, true, "quit"},
    CommandRow{12, CommandGroup::kNone, true, ""},
    CommandRow{13, CommandGroup::kStructure, true, "insert column/row/page"},
    CommandRow{14, CommandGroup::kWorksheet, true, "erase the worksheet"},
    CommandRow{15, CommandGroup::kNone, true, ""},
    CommandRow{16, CommandGroup::kStructure, true, "delete column/row"},
    CommandRow{17, CommandGroup::kNone, true, ""},
    CommandRow{18, CommandGroup::kSettings, true, "macro composer"},
    CommandRow{19, CommandGroup::kSettings, true, "status screen"},
    CommandRow{20, CommandGroup::kNone, true, ""},
    CommandRow{21, CommandGroup::kSettings, true, "find, replace, justify"},
    CommandRow{22, CommandGroup::kNames, true, "audit"},
    CommandRow{23, CommandGroup::kNone, true, ""},
    CommandRow{24, CommandGroup::kWorksheet, true, "range erase"},
    CommandRow{25, CommandGroup::kWorksheet, true, "range format"},
    CommandRow{26, CommandGroup::kWorksheet, true, "range protection"},
    CommandRow{27, CommandGroup::kNames, true, "range names"},
    CommandRow{28, CommandGroup::kWorksheet, true, "range label prefix"},
    CommandRow{29, CommandGroup::kNone, true, ""},
    CommandRow{30, CommandGroup::kData, true, "data fill"},
    CommandRow{31, CommandGroup::kData, true, "data parse"},
    CommandRow{32, CommandGroup::kData, true, "query"},
    CommandRow{33, CommandGroup::kData, true, "sort"},
    CommandRow{34, CommandGroup::kData, true, "what-if table"},
    CommandRow{35, CommandGroup::kData, true, "goal seek"},
    CommandRow{36, CommandGroup::kData, true, "regression"},
    CommandRow{37, CommandGroup::kData, true, "distribution"},
    CommandRow{38, CommandGroup::kNone, true, ""},
    CommandRow{39, CommandGroup::kFiles, true, "retrieve a worksheet"},
    CommandRow{40, CommandGroup::kFiles, true, "save a worksheet"},
    CommandRow{41, CommandGroup::kFiles, true, "merge a worksheet"},
    CommandRow{42, CommandGroup::kFiles, true, "export \"Wks DbIII \""},
    CommandRow{43, CommandGroup::kFiles, true, "import"},
    CommandRow{44, CommandGroup::kFiles, true, "erase a file"},
    CommandRow{45, CommandGroup::kFiles, true, "directory and file listing"},
    CommandRow{46, CommandGroup::kFiles, true, "change directory"},
    CommandRow{47, CommandGroup::kFiles, true, "fetch linked values"},
    CommandRow{48, CommandGroup::kFiles, true, "file option toggle"},
    CommandRow{49, CommandGroup::kGraph, true, "graph type"},
    CommandRow{50, CommandGroup::kGraph, true, "graph range X"},
    CommandRow{51, CommandGroup::kGraph, true, "graph range A"},
    CommandRow{52, CommandGroup::kGraph, true, "graph range B"},
    CommandRow{53, CommandGroup::kGraph, true, "graph range C"},
    CommandRow{54, CommandGroup::kGraph, true, "graph range D"},
    CommandRow{55, CommandGroup::kGraph, true, "graph range E"},
    CommandRow{56, CommandGroup::kGraph, true, "graph range F"},
    CommandRow{57, CommandGroup::kGraph, true, "data labels"},
    CommandRow{58, CommandGroup::kNone, true, ""},
    CommandRow{59, CommandGroup::kGraph, true, "graph data range"},
    CommandRow{60, CommandGroup::kGraph, true, "named graphs"},
    CommandRow{61, CommandGroup::kGraph, true, "view the graph"},
    CommandRow{62, CommandGroup::kGraph, true, "graph output"},
    CommandRow{63, CommandGroup::kNone, true, ""},
    CommandRow{64, CommandGroup::kPrint, true, "print to printer"},
    CommandRow{65, CommandGroup::kPrint, true, "print to file"},
    CommandRow{66, CommandGroup::kPrint, true, "print to file (second form)"},
    CommandRow{67, CommandGroup::kPrint, true, "print range"},
    CommandRow{68, CommandGroup::kPrint, true, "print borders"},
    CommandRow{69, CommandGroup::kPrint, true, "print option"},
    CommandRow{70, CommandGroup::kPrint, true, "print option"},
    CommandRow{71, CommandGroup::kNone, true, ""},
    CommandRow{72, CommandGroup::kPrint, true, "print option"},
    CommandRow{73, CommandGroup::kPrint, true, "print option"},
    CommandRow{74, CommandGroup::kPrint, true, "print option"},
    CommandRow{75, CommandGroup::kPrint, true, "margins and page length"},
    CommandRow{76, CommandGroup::kPrint, true, "setup string"},
    CommandRow{77, CommandGroup::kPrint, true, "pitch"},
    CommandRow{78, CommandGroup::kPrint, true, "header"},
    CommandRow{79, CommandGroup::kPrint, true, "footer"},
    CommandRow{80, CommandGroup::kPrint, true, "print option toggle"},
    CommandRow{81, CommandGroup::kMenuReturn, true, "return to the previous menu"},
    CommandRow{82, CommandGroup::kWorksheet, true, "global format"},
    CommandRow{83, CommandGroup::kWorksheet, true, "global label prefix"},
    CommandRow{84, CommandGroup::kNone, true, ""},
    CommandRow{85, CommandGroup::kSettings, true, "recalculation"},
    CommandRow{86, CommandGroup::kSettings, true, "global settings toggle"},
    CommandRow{87, CommandGroup::kSettings, true, "global settings toggle"},
    CommandRow{88, CommandGroup::kSettings, true, "global settings toggle"},
    CommandRow{89, CommandGroup::kNone, true, ""},
    CommandRow{90, CommandGroup::kGraph, true, "graph legends"},
    CommandRow{91, CommandGroup::kGraph, true, "graph format"},
    CommandRow{92, CommandGroup::kGraph, true, "graph titles"},
    CommandRow{93, CommandGroup::kGraph, true, "graph scaling"},
    CommandRow{94, CommandGroup::kGraph, true, "graph grid"},
    CommandRow{95, CommandGroup::kGraph, true, "graph colours"},
    CommandRow{96, CommandGroup::kMenuReturn, true, "return to the previous menu"},
    CommandRow{97, CommandGroup::kData, true, "matrix operation"},
    CommandRow{98, CommandGroup::kData, true, "matrix operation"},
    CommandRow{99, CommandGroup::kData, true, "matrix operation"},
    CommandRow{100, CommandGroup::kData, true, "matrix operation"},
    CommandRow{101, CommandGroup::kData, true, "matrix operation"},
    CommandRow{102, CommandGroup::kData, true, "matrix operation"},
    CommandRow{103, CommandGroup::kNone, true, ""},
    CommandRow{104, CommandGroup::kData, true, "data form"},
    CommandRow{105, CommandGroup::kData, true, "criteria range"},
    CommandRow{106, CommandGroup::kData, true, "data input"},
    CommandRow{107, CommandGroup::kNone, true, ""},
    CommandRow{108, CommandGroup::kStructure, true, "value copy VALUE"},
    CommandRow{109, CommandGroup::kStructure, true, "value copy TRANSPOSE"},
    CommandRow{110, CommandGroup::kStructure, true, "value copy SCALE"},
    CommandRow{111, CommandGroup::kStructure, true, "value copy INVERT"},
    CommandRow{112, CommandGroup::kNone, true, ""},
    CommandRow{113, CommandGroup::kPrint, true, "print settings choice 1"},
    CommandRow{114, CommandGroup::kPrint, true, "print settings choice 2"},
    CommandRow{115, CommandGroup::kPrint, true, "print settings choice 3"},
    CommandRow{116, CommandGroup::kGraph, true, "check the graph ranges"},
    CommandRow{117, CommandGroup::kPrint, true, "print option"},
    CommandRow{118, CommandGroup::kWorksheet, true, "column width"},
    CommandRow{119, CommandGroup::kWorksheet, true, "reset column width"},
    CommandRow{120, CommandGroup::kWorksheet, true, "global column width"},
    CommandRow{121, CommandGroup::kWorksheet, true, "hide column"},
    CommandRow{122, CommandGroup::kWorksheet, true, "column range width"},
    CommandRow{123, CommandGroup::kNone, true, ""},
    CommandRow{124, CommandGroup::kGraph, true, "graph line styles"},
    CommandRow{125, CommandGroup::kGraph, true, "graph marks"},
    CommandRow{126, CommandGroup::kGraph, true, "graph patterns"},
    CommandRow{127, CommandGroup::kWindows, true, "create a window"},
    CommandRow{128, CommandGroup::kWindows, true, "delete the current window"},
    CommandRow{129, CommandGroup::kWindows, true, "cascade the windows"},
    CommandRow{130, CommandGroup::kWindows, true, "reset to one full window"},
    CommandRow{131, CommandGroup::kWindows, true, "resize the window"},
    CommandRow{132, CommandGroup::kWindows, true, "move the window"},
    CommandRow{133, CommandGroup::kWindows, true, "keep only one window"},
    CommandRow{134, CommandGroup::kWindows, true, "split horizontally"},
    CommandRow{135, CommandGroup::kWindows, true, "split vertically"},
    CommandRow{136, CommandGroup::kWindows, true, "synchronise the panes"},
    CommandRow{137, CommandGroup::kWindows, true, "unsynchronise the panes"},
    CommandRow{138, CommandGroup::kWindows, true, "clear the split"},
    CommandRow{139, CommandGroup::kGraph, true, "graph font sizes"},
    CommandRow{140, CommandGroup::kPrint, true, "print option"},
    CommandRow{141, CommandGroup::kWorksheet, true, "protection on"},
    CommandRow{142, CommandGroup::kWorksheet, true, "protection off"},
    CommandRow{143, CommandGroup::kSettings, true, "titles horizontal"},
    CommandRow{144, CommandGroup::kSettings, true, "titles vertical"},
    CommandRow{145, CommandGroup::kSettings, true, "titles both"},
    CommandRow{146, CommandGroup::kSettings, true, "border on/off"},
    CommandRow{147, CommandGroup::kSettings, true, "clear the titles"},
    CommandRow{148, CommandGroup::kShell, true, "DOS shell"},
    CommandRow{149, CommandGroup::kWindows, true, "video display choice"},
    CommandRow{150, CommandGroup::kNone, true, ""},
    CommandRow{151, CommandGroup::kShell, true, "run an executable add-in"},
    CommandRow{152, CommandGroup::kWindows, true, "colours"},
    CommandRow{153, CommandGroup::kSettings, true, "redefine characters"},
    CommandRow{154, CommandGroup::kWindows, true, "number of panels"},
    CommandRow{155, CommandGroup::kShell, true, "add-in list"},
    CommandRow{156, CommandGroup::kShell, true, "save the configuration"},
    CommandRow{157, CommandGroup::kGraph, true, "graph output device"},
    CommandRow{158, CommandGroup::kGraph, true, "graph output port"},
    CommandRow{159, CommandGroup::kStructure, true, "value copy FORMULA"},
    CommandRow{160, CommandGroup::kShell, true, "command-line options"},
}};

// The row of command `number`; nullptr outside 1..160.
inline constexpr const CommandRow* MenuCommandRow(int number) {
  // The test comes before the conversion to size_t: number 0 would otherwise become index -1,
  // which wraps to a huge unsigned value. Numbers 0 and 161 both give nullptr, so callers have to
  // check the result before using it.
  if (number < 1 || number > kMenuCommandCount) return nullptr;
  // Number 1 is index 0 and number 160 is index 159; command 118 is read from index 117. The
  // pointer refers to the constant table itself, so it stays valid and two lookups of one number
  // give the same address.
  return &kMenuCommands[static_cast<size_t>(number - 1)];
}

// An item with this number runs a routine (it is not one of the empty ones).
inline constexpr bool HasRoutine(int number) {
  // An unknown number counts as having no routine, so callers may pass a number without checking
  // its range first.
  const CommandRow* row = MenuCommandRow(number);
  // The null test must stay on the left, as && then skips the access to the row. Titles and
  // returns count as routines here although they have no binding table: number 1 gives true,
  // number 12 gives false, and so does 161.
  return row != nullptr && row->group != CommandGroup::kNone;
}

// The routine exists; false for "Not available yet".
inline constexpr bool IsBuilt(int number) {
  // Out-of-range numbers get the same answer as rows that aren't built. With the present table,
  // where each row is marked built, that is the only way to get false.
  const CommandRow* row = MenuCommandRow(number);
  // Number 12 gives true even though its group is kNone. A caller that wants to know whether
  // choosing an item does anything has to ask HasRoutine() too; this function only separates what
  // exists from what is still to come.
  return row != nullptr && row->built;
}

}  // namespace planix
