// The shipped help file PLANIX.hlp, walked the way vorda reads it, and its
// content held against the program: every @function of the library has a
// topic whose title is its syntax, every worked example ("... gives ...")
// evaluates to the value the help claims, and the topic names keep the order
// the first-letter quick search relies on.
//
// Topic names:
//   -START-       the first topic, shown when the viewer opens
//   /WGF ...      a menu item: "/" and the hotkeys of the path to it, in the
//                 order of the menu tree
//   @SUM ...      an @function: "@" and its name, alphabetical
//   BASICS ...    keys and subjects, alphabetical
//   {LET} ...     a macro key name or command, in braces, alphabetical
//
// Worked examples, in any topic: lines indented by at least two blanks.
//   A1: 10    B1: abc       cells typed in before the examples below them
//                           (an address, ":", the entry as typed; several per
//                           line, two blanks or more apart)
//   @SUM(A1..A3)  gives 35  the formula (indented, then two blanks or more
//                           before "gives") and its value: a number as the
//                           General format writes it, "text" in double
//                           quotes, ERR, "about" and a rounded number, or
//                           "for example" and anything (not checked)
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "formula/formula_engine.h"
#include "formula/opcode_table.h"
#include "help/help_coding.h"
#include "help/help_file.h"
#include "help_testlib.h"
#include "platform/machine.h"
#include "store/cell_store.h"
#include "store/error_state.h"
#include "store/memory_manager.h"
#include "store/number_text.h"
#include "ui/key_input.h"
#include "ui/menu_choose.h"
#include "ui/menu_file.h"
#include "ui/menu_runner.h"
#include "commands/store_entry.h"
#include "ui/text_screen.h"

namespace planix {
namespace {

// The help window shows 58 characters of a line.
constexpr size_t kShownWidth = 58;

struct Topic {
  std::string name;
  std::vector<std::string> lines;  // decoded
};

struct Walk {
  std::vector<Topic> topics;  // the index order, without the end entry
  std::vector<std::string> faults;
};

std::string Trim(std::string_view s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(' ');
  return std::string(s.substr(b, e - b + 1));
}

// Reads the file as the viewer does and checks its frame: the index, the
// offsets, the line coding and the limits of the display.
Walk WalkHelpFile(const std::string& bytes) {
  Walk walk;
  auto fault = [&](std::string what) { walk.faults.push_back(std::move(what)); };
  HelpFile file(std::make_unique<MemoryByteSource>(bytes));
  const std::vector<HelpIndexEntry>& entries = file.Entries();
  if (entries.size() < 2) {
    fault("the index holds fewer than two entries");
    return walk;
  }
  // The index: a count line and one line per entry, each ended by CR LF; the
  // first text starts right after it.
  size_t index_end = 0;
  for (size_t line = 0; line < entries.size() + 1; ++line) {
    size_t crlf = bytes.find("\r\n", index_end);
    if (crlf == std::string::npos) {
      fault("the index is cut short");
      return walk;
    }
    index_end = crlf + 2;
  }
  if (bytes.substr(0, bytes.find("\r\n")) != std::to_string(entries.size())) {
    fault("the count line does not match the entries read");
  }
  if (entries.back().name != kHelpEndEntryName) fault("the last entry is not the end mark");
  for (size_t i = 0; i < entries.size(); ++i) {
    const HelpIndexEntry& e = entries[i];
    if (!e.offset) {
      fault("entry " + e.name + " has no offset");
      return walk;
    }
    uint64_t expected_start = i == 0 ? index_end : *entries[i - 1].offset;
    if (i == 0 && *e.offset != expected_start) fault("the first text does not follow the index");
    if (i > 0 && *e.offset <= expected_start) fault("offsets of " + e.name + " do not increase");
    if (i > 0 && bytes.compare(*e.offset - 2, 2, "\r\n") != 0) {
      fault("the text before " + e.name + " does not end with a line end");
    }
  }
  if (*entries.back().offset != bytes.size()) fault("the end mark is not the end of the file");

  for (size_t i = 0; i + 1 < entries.size(); ++i) {
    Topic topic{entries[i].name, file.LoadTopic(i)};
    std::string_view raw(bytes);
    raw = raw.substr(*entries[i].offset, *entries[i + 1].offset - *entries[i].offset);
    size_t raw_lines = static_cast<size_t>(std::count(raw.begin(), raw.end(), '\r'));
    if (topic.lines.empty()) fault(topic.name + ": no text");
    if (raw_lines != topic.lines.size()) {
      fault(topic.name + ": " + std::to_string(raw_lines) + " lines stored, " +
            std::to_string(topic.lines.size()) + " shown");
    }
    for (size_t n = 0; n < topic.lines.size(); ++n) {
      // A line cut by the decoder would be exactly kMaxHelpLineChars long,
      // so one within the shown width is whole.
      if (topic.lines[n].size() > kShownWidth) {
        fault(topic.name + " line " + std::to_string(n + 1) +
              " is wider than the window: " + topic.lines[n]);
      }
    }
    walk.topics.push_back(std::move(topic));
  }
  return walk;
}

class HelpContent : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    walk_ = new Walk(WalkHelpFile(testing::ReadFileBytes(PLANIX_BUILD_DIR "/PLANIX.hlp")));
  }
  static void TearDownTestSuite() {
    delete walk_;
    walk_ = nullptr;
  }
  static const Topic* Find(std::string_view name) {
    for (const Topic& t : walk_->topics) {
      if (t.name == name) return &t;
    }
    return nullptr;
  }
  static Walk* walk_;
};

Walk* HelpContent::walk_ = nullptr;

TEST_F(HelpContent, FileFrameIsSound) {
  ASSERT_FALSE(walk_->topics.empty());
  for (const std::string& f : walk_->faults) ADD_FAILURE() << f;
}

// Names in the order a reader expects: numbers inside a name by their value,
// so F9-CALC comes before F10-GRAPH.
bool NaturalLess(const std::string& a, const std::string& b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (std::isdigit(static_cast<unsigned char>(a[i])) &&
        std::isdigit(static_cast<unsigned char>(b[j]))) {
      size_t ei = a.find_first_not_of("0123456789", i);
      size_t ej = b.find_first_not_of("0123456789", j);
      long x = std::stol(a.substr(i, ei == std::string::npos ? ei : ei - i));
      long y = std::stol(b.substr(j, ej == std::string::npos ? ej : ej - j));
      if (x != y) return x < y;
      i = ei == std::string::npos ? a.size() : ei;
      j = ej == std::string::npos ? b.size() : ej;
      continue;
    }
    if (a[i] != b[j]) return static_cast<uint8_t>(a[i]) < static_cast<uint8_t>(b[j]);
    ++i;
    ++j;
  }
  return a.size() - i < b.size() - j;
}

// The quick search compares a typed character with the first character of
// the entries after the selected one, so each first character must form one
// run, the runs in ascending order; within a run other than the menu tree's
// the names are alphabetical (NaturalLess), so a reader finds them by eye
// as well.
TEST_F(HelpContent, NamesSuitTheQuickSearch) {
  std::set<std::string> seen;
  const std::vector<Topic>& topics = walk_->topics;
  ASSERT_FALSE(topics.empty());
  EXPECT_EQ(topics.front().name, "-START-");
  for (size_t i = 0; i < topics.size(); ++i) {
    const std::string& name = topics[i].name;
    EXPECT_TRUE(seen.insert(name).second) << name << " is named twice";
    EXPECT_LE(name.size(), kMaxTopicNameChars) << name;
    EXPECT_EQ(name.find(' '), std::string::npos) << name;
    if (i == 0) continue;
    const std::string& before = topics[i - 1].name;
    auto first = [](const std::string& s) { return static_cast<uint8_t>(s[0]); };
    EXPECT_LE(first(before), first(name)) << before << " before " << name;
    if (first(before) == first(name) && name[0] != '/') {
      // Macro words go by the word: {D} before {DEFAULT}.
      auto key = [](std::string s) {
        if (s[0] == '{' && s.back() == '}') s.pop_back();
        return s;
      };
      EXPECT_TRUE(NaturalLess(key(before), key(name))) << before << " before " << name;
    }
  }
}

// The title line of a function topic is its syntax as the parser takes it:
// no parentheses without arguments, exactly the fixed number of arguments,
// "..." where the count is free.
std::string SyntaxFault(const FunctionDescriptor& d, const std::string& title) {
  std::string head = "@";
  head += d.name;
  std::string syntax = title.substr(0, title.find("  "));
  if (syntax.rfind(head, 0) != 0) return "the title does not begin with " + head;
  std::string rest = syntax.substr(head.size());
  if (d.max_args == 0) return rest.empty() ? "" : "a function without arguments takes no ()";
  if (rest.size() < 2 || rest.front() != '(' || rest.back() != ')') {
    return "the arguments are not in parentheses";
  }
  bool free_count = rest.find("...") != std::string::npos;
  if (d.variable() != free_count) return d.variable() ? "\"...\" missing" : "unexpected \"...\"";
  if (!d.variable()) {
    size_t commas = static_cast<size_t>(std::count(rest.begin(), rest.end(), ','));
    if (commas + 1 != d.min_args) return "wrong number of arguments";
  }
  return "";
}

TEST_F(HelpContent, EveryFunctionHasItsTopic) {
  OpcodeTable table;
  int functions = 0;
  for (int op = 0; op < 256; ++op) {
    const OpcodeEntry& e = table.entry(static_cast<uint8_t>(op));
    if (e.function == nullptr || e.name.empty()) continue;
    ++functions;
    std::string name = "@";
    name += e.name;
    SCOPED_TRACE(name);
    const Topic* topic = Find(name);
    if (topic == nullptr) {
      ADD_FAILURE() << "no help topic " << name;
      continue;
    }
    EXPECT_EQ(SyntaxFault(*e.function, topic->lines.front()), "") << topic->lines.front();
    bool example = std::any_of(topic->lines.begin(), topic->lines.end(), [](const std::string& l) {
      return l.find("  gives ") != std::string::npos;
    });
    EXPECT_TRUE(example) << name << " has no worked example";
  }
  EXPECT_GT(functions, 100);
}

// A fresh sheet for the examples of one topic, entries typed in as cell
// entry stores them. The cell pointer (CURSOR, @CELLPT) stands on A1.
struct ExampleSheet {
  ExampleSheet()
      : memory(errors, {}),
        store(memory, errors),
        engine(store, errors),
        entry(store, engine, errors) {
    engine.settings().cursor = [] { return CellRef{0, 0}; };
  }
  ErrorState errors;
  MemoryManager memory;
  CellStore store;
  FormulaEngine engine;
  EntryStore entry;
};

std::string Shown(const EvalValue& v) {
  if (v.error) return "ERR";
  if (v.is_string()) return "\"" + v.text + "\"";
  return GeneralText(v.number);
}

bool IsAddress(std::string_view s) {
  return ParseCellAddress(s).status == AddressStatus::kOk;
}

// "A1: 10    B2: abc" -> {A1, "10"}, {B2, "abc"}; empty when the line is no
// setup line.
std::vector<std::pair<std::string, std::string>> SetupEntries(const std::string& line) {
  std::vector<std::pair<std::string, std::string>> entries;
  if (line.rfind("  ", 0) != 0) return entries;
  std::string text = Trim(line);
  size_t pos = 0;
  while (pos < text.size()) {
    size_t colon = text.find(": ", pos);
    if (colon == std::string::npos || !IsAddress(text.substr(pos, colon - pos))) return {};
    std::string address = text.substr(pos, colon - pos);
    size_t value_start = colon + 2;
    // The value runs to the next "  ADDRESS: " or the end of the line.
    size_t next = text.size();
    for (size_t gap = text.find("  ", value_start); gap != std::string::npos;
         gap = text.find("  ", gap + 1)) {
      size_t a = text.find_first_not_of(' ', gap);
      size_t c = a == std::string::npos ? std::string::npos : text.find(": ", a);
      if (c != std::string::npos && IsAddress(text.substr(a, c - a))) {
        next = gap;
        break;
      }
    }
    entries.emplace_back(address, Trim(text.substr(value_start, next - value_start)));
    pos = text.find_first_not_of(' ', next);
    if (pos == std::string::npos) break;
  }
  return entries;
}

// Digits after the decimal point of a number text ("88.85" -> 2).
int Decimals(const std::string& number) {
  size_t dot = number.find('.');
  size_t e = number.find_first_of("Ee");
  if (dot == std::string::npos) return 0;
  return static_cast<int>((e == std::string::npos ? number.size() : e) - dot - 1);
}

TEST_F(HelpContent, WorkedExamplesHoldTrue) {
  int checked = 0;
  for (const Topic& topic : walk_->topics) {
    ExampleSheet sheet;
    for (const std::string& line : topic.lines) {
      for (const auto& [address, value] : SetupEntries(line)) {
        EntryOutcome outcome = sheet.entry.StoreEntry(value, ParseCellAddress(address).cell);
        EXPECT_EQ(outcome, EntryOutcome::kStored) << topic.name << ": " << address << ": " << value;
      }
      size_t gives = line.find("  gives ");
      if (line.rfind("  ", 0) != 0 || gives == std::string::npos) continue;
      std::string formula = Trim(line.substr(0, gives));
      std::string claim = Trim(line.substr(gives + 8));
      if (claim.rfind("for example", 0) == 0) continue;
      SCOPED_TRACE(topic.name + ": " + line);
      EvalValue v = sheet.engine.EvaluateText(formula);
      ++checked;
      if (claim.rfind("about ", 0) == 0) {
        std::string number = claim.substr(6);
        ASSERT_FALSE(v.error || v.is_string()) << Shown(v);
        double tolerance = 0.5 * std::pow(10.0, -Decimals(number)) * 1.0000001;
        EXPECT_NEAR(v.number, std::stod(number), tolerance);
      } else {
        EXPECT_EQ(Shown(v), claim);
      }
    }
  }
  EXPECT_GT(checked, 100);
}

// One item of the menu tree as the user reaches it: the hotkeys typed from
// READY mode ("/WGF" for Worksheet Global Format) and the item's name.
struct MenuPlace {
  std::string path;
  std::string name;
  bool returns = false;  // "Exit this menu": it only goes back
};

// The shipped menu tree, walked through the boxes the program shows (the
// menu runner's own boxes and hotkeys), depth first in the order of the
// boxes, each submenu right after the item that opens it.
class MenuTree {
 public:
  MenuTree() {
    screen_.SetScreen(0);
    menus_.SetMenuFile(DecodeMenuFile(testing::ReadFileBytes(PLANIX_BUILD_DIR "/PLANIX.mnu")));
  }
  int Lines() const { return menus_.menu_file().LineCount(); }
  std::vector<MenuPlace> Places() {
    std::vector<MenuPlace> places;
    std::vector<bool> open(static_cast<size_t>(Lines()) + 1, false);
    Walk(1, "/", open, places);
    return places;
  }

 private:
  void Walk(int line, const std::string& path, std::vector<bool>& open,
            std::vector<MenuPlace>& places) {
    if (open[static_cast<size_t>(line)]) return;  // a loop in the tree
    open[static_cast<size_t>(line)] = true;
    std::vector<MenuEntry> entries;
    std::vector<int> word_entry;
    OptionBox box = menus_.MenuBox(line, entries, word_entry);
    AssignHotkeys(box);
    for (size_t i = 0; i < box.words.size(); ++i) {
      const OptionWord& word = box.words[i];
      if (word.separator || word_entry[i] < 0) continue;
      const MenuEntry& entry = entries[static_cast<size_t>(word_entry[i])];
      // An item without a hotkey cannot be typed: "?" marks it.
      std::string here = path;
      here += word.hotkey < 0 ? '?'
                              : static_cast<char>(std::toupper(static_cast<unsigned char>(
                                    word.text[static_cast<size_t>(word.hotkey)])));
      places.push_back({here, word.text, word.description == "@"});
      if (entry.submenu != 0) Walk(entry.submenu, here, open, places);
    }
    open[static_cast<size_t>(line)] = false;
  }

  Machine machine_;
  TextScreen screen_{machine_};
  KeyInput keys_{machine_, screen_};
  MenuSettings settings_;
  MenuRunner menus_{screen_, keys_, settings_};
};

// Every item the menus offer has its topic, named by the keys that reach it,
// and the menu topics follow the tree: the main menu "/" first, each menu's
// items in the order of its box, a submenu right after its item. An item
// that only goes back to the previous menu is described with its menu.
TEST_F(HelpContent, EveryMenuItemHasItsTopic) {
  MenuTree tree;
  ASSERT_GT(tree.Lines(), 0) << "no menu file";
  std::vector<std::string> expected{"/"};
  for (const MenuPlace& place : tree.Places()) {
    if (place.returns) continue;
    SCOPED_TRACE(place.path + " " + place.name);
    EXPECT_EQ(place.path.find('?'), std::string::npos) << "an item without a hotkey";
    EXPECT_LE(place.path.size(), kMaxTopicNameChars);
    if (std::find(expected.begin(), expected.end(), place.path) != expected.end()) {
      ADD_FAILURE() << "two items reached by " << place.path;
      continue;
    }
    expected.push_back(place.path);
  }
  std::vector<std::string> shipped;
  for (const Topic& t : walk_->topics) {
    if (t.name[0] == '/') shipped.push_back(t.name);
  }
  for (const std::string& path : expected) {
    if (std::find(shipped.begin(), shipped.end(), path) == shipped.end()) {
      ADD_FAILURE() << "no help topic " << path;
    }
  }
  for (const std::string& name : shipped) {
    if (std::find(expected.begin(), expected.end(), name) == expected.end()) {
      ADD_FAILURE() << "help topic " << name << " is no menu item";
    }
  }
  // The order, once both hold the same names.
  std::vector<std::string> in_tree;
  for (const std::string& path : expected) {
    if (std::find(shipped.begin(), shipped.end(), path) != shipped.end()) in_tree.push_back(path);
  }
  std::vector<std::string> in_help;
  for (const std::string& name : shipped) {
    if (std::find(expected.begin(), expected.end(), name) != expected.end())
      in_help.push_back(name);
  }
  EXPECT_EQ(in_help, in_tree) << "the menu topics are not in the order of the tree";
}

// A cross reference "see NAME" names a topic that exists, also when the line
// breaks after "see".
TEST_F(HelpContent, CrossReferencesLead) {
  for (const Topic& topic : walk_->topics) {
    std::string text;
    for (const std::string& line : topic.lines) text += Trim(line) + " ";
    for (size_t at = text.find("see "); at != std::string::npos; at = text.find("see ", at + 1)) {
      if (at > 0 && std::isalpha(static_cast<unsigned char>(text[at - 1]))) continue;
      size_t begin = at + 4;
      size_t end = text.find_first_of(" ,;)", begin);
      std::string name = text.substr(begin, end == std::string::npos ? end : end - begin);
      while (!name.empty() && (name.back() == '.' || name.back() == ':')) name.pop_back();
      bool looks_like_topic =
          name.size() >= 2 &&
          std::none_of(name.begin(), name.end(), [](char c) { return std::islower(c); }) &&
          std::any_of(name.begin(), name.end(), [](char c) { return std::isupper(c); });
      if (!looks_like_topic) continue;
      EXPECT_NE(Find(name), nullptr) << topic.name << " refers to " << name;
    }
  }
}

}  // namespace
}  // namespace planix
