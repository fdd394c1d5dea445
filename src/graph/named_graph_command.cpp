// Command 60, the named graphs: use, create, delete, merge, split, insert
// into the sheet as a picture, and reset of the overlay.
#include <string>
#include <vector>

#include "commands/dialogue.h"
#include "commands/format_commands.h"
#include "commands/job_services.h"
#include "commands/sheet_window.h"
#include "commands/store_entry.h"
#include "graph/graph_commands.h"
#include "graph/graph_view.h"
#include "graph/graph_menu_words.h"
#include "graph/graph_state.h"
#include "store/cell_store.h"
#include "store/display_format.h"

namespace planix {

namespace {

// The values follow the order of the option words in NamedGraphsCommand, counted from 1, and
// choice - 1 indexes kPromptWords. kReset has no prompt word, so it must be handled before a name
// is asked for.
enum Choice : uint8_t { kUse = 1, kCreate, kDelete, kMerge, kSplit, kInsert, kReset };

constexpr std::array<std::string_view, 6> kPromptWords = {"USE",   "CREATE", "DELETE",
                                                          "MERGE", "SPLIT",  "INSERT"};
constexpr std::string_view kNamePrompt =
    ":Enter NAME of Graph ? ...  Press ESC for Pick List ...  ";

// The name typed, upper-cased, or the one picked from the list after ESC;
// empty when the list too is left with ESC.
std::string AskGraphName(CommandContext& context, Choice choice) {
  const NamedGraphTable& named = context.graph->named();
  std::string answer;
  const std::string prompt =
      std::string(kPromptWords[static_cast<size_t>(choice - 1)]).append(kNamePrompt);
  if (context.dialogue.AskText(prompt, answer, {.max_length = NamedGraphTable::kNameMax}) !=
      dialogue_key::kEsc) {
    return NamedGraphTable::CleanName(answer);
  }
  std::vector<std::string> items;
  // The main graph leads the list except for Create. With two named graphs, Use therefore lists
  // three items under the title "2 Named Graphs", and pick 3 is the second named graph.
  if (choice != kCreate) items.emplace_back(kMainGraphName);
  for (const NamedGraph& graph : named.graphs()) items.push_back(graph.name);
  const int picked = context.dialogue.PickFromList(
      items, 1, std::to_string(named.count()) + " Named Graphs");
  // Also covers Create with no graphs yet: the list is empty, no pick is in range, and the empty
  // name ends the command.
  if (picked < 1 || picked > static_cast<int>(items.size())) return std::string();
  return items[static_cast<size_t>(picked - 1)];
}

void InsertGraphPicture(CommandContext& context, const std::string& name) {
  RangeRef range;
  if (!context.dialogue.AskRange("INSERT", range)) return;
  // Corners in either order give counts of at least 1, and the label goes to the first cell.
  // B2..D10 has 3 columns and 9 rows, so graph SALES is stored as 'SALES:3,9.
  range = range.Normalized();
  const int columns = range.last_column - range.first_column + 1;
  const int rows = range.last_row - range.first_row + 1;
  // The prefix keeps a name that reads as a number a label.
  const std::string label =
      "'" + name + ":" + std::to_string(columns) + "," + std::to_string(rows);
  // The label goes in before the format, so a refused entry leaves the range's format as it was.
  if (context.entry.StoreEntry(label, range.First()) != EntryOutcome::kStored) return;
  SheetWindow& window = context.window;
  // A failure here does not take the label back. The window is redrawn either way, before the
  // error is shown.
  const bool ok = ApplyRangeFormat(context.store, range, format_byte::kPicture,
                                   window.PageLength());
  window.PicturesChanged();
  window.RedrawWindow();
  if (!ok) {
    context.dialogue.ShowError(kOutOfMemoryMessage);
    context.store.errors().Clear();
  }
}

}  // namespace

MenuAfter NamedGraphsCommand(CommandContext& context) {
  if (context.graph == nullptr) return MenuAfter::kStay;
  GraphState& graphs = *context.graph;
  NamedGraphTable& named = graphs.named();
  const int overlay = graphs.overlay();
  std::string merge = "Merge";
  // overlay() returns only numbers the table has, so the lookup stays in range once bit 7 is
  // masked off: 0x82 shows the name of graph 2. A split graph is thus named beside Merge as well.
  if (overlay != 0) merge = StatusWord(merge, ": " + named.at(overlay & 0x7F).name);
  const std::vector<std::string> words = {"Use",    "Create", "Delete", merge,
                                          "Split",  "Insert", "Reset"};
  const std::vector<std::string> descriptions = {
      "Make a named graph the current graph",
      "Keep the current graph under a name",
      "Remove a named graph",
      "Draw a named graph over the current graph",
      "Draw a named graph beside the current graph",
      "Show a graph over a range of the sheet",
      "No graph drawn with the current graph"};
  const int choice = context.dialogue.ChooseOption(OptionText(words), descriptions, 1);
  if (choice < kUse || choice > kReset) return MenuAfter::kStay;
  if (choice == kReset) {
    graphs.set_overlay(0);
    return MenuAfter::kStay;
  }
  const std::string name = AskGraphName(context, static_cast<Choice>(choice));
  if (name.empty()) return MenuAfter::kStay;
  const bool main = name == kMainGraphName;
  const int index = named.Find(name);
  // Create comes before the test for index 0, since a new name is not in the table yet and would
  // be turned away there.
  if (choice == kCreate) {
    switch (named.Create(name, graphs.current())) {
      case CreateOutcome::kFull:
        context.dialogue.ShowError("Named Graphs>" + std::to_string(NamedGraphTable::kMaxGraphs));
        break;
      case CreateOutcome::kRefused:
        context.jobs.Beep();
        break;
      default:
        break;
    }
    return MenuAfter::kStay;
  }
  if (choice == kInsert) {
    if (main || index > 0) {
      InsertGraphPicture(context, main ? std::string(kMainGraphName) : named.at(index).name);
    } else {
      context.jobs.Beep();
    }
    return MenuAfter::kStay;
  }
  if (index == 0) {
    // "MAIN" is the current graph itself: nothing to use, delete or merge.
    if (!main) context.jobs.Beep();
    return MenuAfter::kStay;
  }
  switch (choice) {
    case kUse:
      // Copies the record, so later edits, and the General formats replaced by the view, change
      // the current graph and leave the named one alone.
      graphs.current() = named.at(index).settings;
      ViewCurrentGraph(context);
      break;
    case kDelete: {
      // The overlay is read before the deletion, while its number still fits the table. With three
      // graphs and overlay 3, reading it after deleting graph 1 would give 0, as only two remain.
      int kept = graphs.overlay();
      named.Delete(index, kept);
      graphs.set_overlay(kept);
      break;
    }
    case kMerge:
      graphs.set_overlay(index);
      break;
    case kSplit:
      // Bit 7 marks the split: graph 2 is stored as 130, where Merge stores plain 2. The number
      // itself must fit in the low seven bits.
      graphs.set_overlay(index | 0x80);
      break;
    default:
      break;
  }
  return MenuAfter::kStay;
}

}  // namespace planix
