// menucode: turns a readable menu-tree source (data/menu/PLANIX.mnu.txt or
// PLANIX.mn2.txt) into the menu file the program reads beside itself.
//
//   menucode SOURCE OUTPUT
//
// The source is UTF-8; every character must exist in code page 437. Lines
// starting with "#" are comments, blank lines are skipped. Two kinds of line:
//
//   N Name | Description
//       item N (N runs 1..160 in order, one item per command number). The
//       name has at most 16 characters and may begin with "─" (a separator
//       row above the item) or "/" (the item starts the second column); the
//       description is the help line shown while the item is current, at
//       most 79 characters, or "@" for "Exit this menu".
//
//   menu N name: entry, entry, ...
//       menu N (N runs 1..40 in order; menu 1 is the main menu). An entry is
//       an item number, or ITEM/MENU where MENU is the number or the name of
//       the menu the item opens.
//
// The tool checks the tree: every menu exists once, every entry names an
// item and a menu that exist, no box has more than 24 words, every menu is
// reached from the main menu, and so is every command that has a routine.
// Characters whose coded byte would be a line end or the DOS end-of-file
// mark, and control characters, are refused. On any error nothing is written,
// each error is reported with its line, and the status is 1. The output is
// each line coded (+128) and ended by CR LF; the menu lines carry their names
// as comments.
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "ui/menu_file_format.h"
#include "tool_files.h"

namespace {

using planix::tools::Errors;
using planix::tools::ReadAll;
using planix::tools::WriteAll;

namespace fmt = planix::menu_format;

constexpr size_t kShippedDescriptionMax = 79;  // one row of an 80-column screen



std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::optional<int> Number(std::string_view s) {
  s = Trim(s);
  if (s.empty() || s.size() > 4) return std::nullopt;
  int n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

// One UTF-8 sequence at `at`; U+FFFD for a malformed one.
char32_t NextCodePoint(std::string_view s, size_t& at) {
  return planix::NextUtf8CodePoint(s, at).value_or(0xFFFD);
}

// A source line in code page 437. Characters that cannot be stored are
// reported and left out, so the rest of the line is still checked.
std::string ToCp437(std::string_view utf8, int number, Errors& errors) {
  std::string out;
  for (size_t at = 0; at < utf8.size();) {
    char32_t cp = NextCodePoint(utf8, at);
    std::optional<uint8_t> ch = cp == 0xFFFD ? std::nullopt : planix::UnicodeToCp437(cp);
    if (!ch) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(cp));
      errors.At(number, std::string("character ") + hex + " is not in code page 437");
      continue;
    }
    if ((*ch < 0x20 && *ch != '\t') || *ch == 0x7F) {
      errors.At(number, "control character " + std::to_string(*ch));
      continue;
    }
    if (!fmt::Codable(*ch)) {
      errors.At(number, "character " + std::to_string(*ch) +
                            " would code to a line end or the end-of-file mark");
      continue;
    }
    out += static_cast<char>(*ch == '\t' ? ' ' : *ch);
  }
  return out;
}

struct Item {
  int line = 0;
  std::string name;
  std::string description;
};

struct EntrySource {
  int item = 0;
  std::string submenu;  // number or name; empty for none
};

struct Menu {
  int line = 0;
  std::string name;
  std::vector<EntrySource> entries;
};

struct Tree {
  std::vector<Item> items;
  std::vector<Menu> menus;
  int next_item = 1;  // after a wrong number, counting goes on from it
  int next_menu = 1;
};

void ReadItem(std::string_view text, int number, Tree& tree, Errors& errors) {
  size_t bar = text.find('|');
  size_t digits = text.find_first_not_of("0123456789");
  std::optional<int> n = Number(text.substr(0, digits));
  if (bar == std::string_view::npos || !n) {
    errors.At(number, "an item line reads \"N Name | Description\"");
    return;
  }
  if (*n != tree.next_item) {
    errors.At(number, "item " + std::to_string(*n) + " where item " +
                          std::to_string(tree.next_item) + " comes next");
  }
  tree.next_item = *n + 1;
  if (!tree.menus.empty()) errors.At(number, "items come before the menus");
  Item item{number, std::string(Trim(text.substr(digits, bar - digits))),
            std::string(Trim(text.substr(bar + 1)))};
  if (item.name.empty()) errors.At(number, "an item needs a name");
  if (item.name.size() > fmt::kNameMax) {
    errors.At(number, "name of " + std::to_string(item.name.size()) + " characters; at most 16");
  }
  if (item.description.empty()) errors.At(number, "an item needs a description (\"@\" to exit)");
  if (item.description.size() > kShippedDescriptionMax) {
    errors.At(number, "description of " + std::to_string(item.description.size()) +
                          " characters; at most 79");
  }
  // A "!" at the start of a name would end the item section early.
  if (!item.name.empty() && item.name.front() == fmt::kSectionEnd) {
    errors.At(number, "a name may not begin with \"!\"");
  }
  if (!item.description.empty() && item.description.front() == fmt::kSectionEnd) {
    errors.At(number, "a description may not begin with \"!\"");
  }
  tree.items.push_back(std::move(item));
}

void ReadMenu(std::string_view text, int number, Tree& tree, Errors& errors) {
  text.remove_prefix(4);  // "menu"
  size_t colon = text.find(':');
  if (colon == std::string_view::npos) {
    errors.At(number, "a menu line reads \"menu N name: entries\"");
    return;
  }
  std::string_view head = Trim(text.substr(0, colon));
  size_t blank = head.find(' ');
  std::optional<int> n = Number(head.substr(0, blank));
  std::string name(blank == std::string_view::npos ? "" : Trim(head.substr(blank)));
  if (!n || *n != tree.next_menu) {
    errors.At(number, "menu " + std::string(head) + " where menu " +
                          std::to_string(tree.next_menu) + " comes next");
  }
  tree.next_menu = n ? *n + 1 : tree.next_menu + 1;
  if (name.empty() || name.find_first_of(",;/ ") != std::string::npos) {
    errors.At(number, "a menu needs a one-word name");
  }
  Menu menu{number, name, {}};
  std::string_view list = text.substr(colon + 1);
  while (!Trim(list).empty()) {
    size_t comma = list.find(',');
    std::string_view entry = Trim(list.substr(0, comma));
    list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    size_t slash = entry.find('/');
    std::optional<int> item = Number(entry.substr(0, slash));
    if (!item) {
      errors.At(number, "entry \"" + std::string(entry) + "\" does not start with an item number");
      continue;
    }
    EntrySource source{*item, {}};
    if (slash != std::string_view::npos) {
      source.submenu = std::string(Trim(entry.substr(slash + 1)));
    }
    menu.entries.push_back(std::move(source));
  }
  tree.menus.push_back(std::move(menu));
}

// The submenu number an entry names, 0 for none, -1 when it names no menu.
int ResolveMenu(const Tree& tree, const std::string& name) {
  if (name.empty()) return 0;
  if (std::optional<int> n = Number(name)) {
    return *n >= 1 && *n <= static_cast<int>(tree.menus.size()) ? *n : -1;
  }
  for (size_t i = 0; i < tree.menus.size(); ++i) {
    if (tree.menus[i].name == name) return static_cast<int>(i) + 1;
  }
  return -1;
}

void CheckTree(const Tree& tree, Errors& errors) {
  if (tree.items.size() != static_cast<size_t>(fmt::kMaxItems)) {
    errors.At(0, std::to_string(tree.items.size()) + " items; the command table has 160");
  }
  if (tree.menus.empty()) errors.At(0, "no menus");
  if (tree.menus.size() > static_cast<size_t>(fmt::kMaxLines)) {
    errors.At(0, std::to_string(tree.menus.size()) + " menus; at most 40");
  }
  std::set<std::string> names;
  for (const Menu& menu : tree.menus) {
    if (!names.insert(menu.name).second) errors.At(menu.line, "menu name " + menu.name + " twice");
  }
  std::vector<bool> item_reached(tree.items.size() + 1, false);
  std::vector<bool> menu_reached(tree.menus.size() + 1, false);
  std::vector<int> queue{1};
  if (!tree.menus.empty()) menu_reached[1] = true;
  while (!queue.empty()) {
    const int m = queue.back();
    queue.pop_back();
    if (m < 1 || m > static_cast<int>(tree.menus.size())) continue;
    const Menu& menu = tree.menus[static_cast<size_t>(m - 1)];
    int words = 0;
    for (const EntrySource& entry : menu.entries) {
      if (entry.item < 1 || entry.item > static_cast<int>(tree.items.size())) {
        errors.At(menu.line, "item " + std::to_string(entry.item) + " does not exist");
        continue;
      }
      const Item& item = tree.items[static_cast<size_t>(entry.item - 1)];
      words += !item.name.empty() && static_cast<uint8_t>(item.name.front()) == fmt::kSeparatorMark
                   ? 2
                   : 1;
      item_reached[static_cast<size_t>(entry.item)] = true;
      const int sub = ResolveMenu(tree, entry.submenu);
      if (sub < 0) {
        errors.At(menu.line, "menu \"" + entry.submenu + "\" does not exist");
      } else if (sub > 0 && !menu_reached[static_cast<size_t>(sub)]) {
        menu_reached[static_cast<size_t>(sub)] = true;
        queue.push_back(sub);
      }
    }
    if (words > fmt::kMaxWords) {
      errors.At(menu.line, "menu " + menu.name + " has " + std::to_string(words) +
                               " words; a box holds at most 24");
    }
  }
  for (size_t m = 1; m < menu_reached.size(); ++m) {
    if (!menu_reached[m]) {
      errors.At(tree.menus[m - 1].line,
                "menu " + tree.menus[m - 1].name + " is not reached from the main menu");
    }
  }
  for (size_t i = 1; i < item_reached.size(); ++i) {
    if (!item_reached[i] && fmt::HasRoutine(static_cast<int>(i))) {
      errors.At(tree.items[i - 1].line,
                "command " + std::to_string(i) + " is not reached from the main menu");
    }
  }
}

std::string Code(const Tree& tree) {
  std::vector<std::string> lines;
  for (const Item& item : tree.items) {
    lines.push_back(item.name);
    lines.push_back(item.description);
  }
  lines.emplace_back(1, fmt::kSectionEnd);
  for (const Menu& menu : tree.menus) {
    std::string text;
    for (const EntrySource& entry : menu.entries) {
      if (!text.empty()) text += fmt::kEntrySeparator;
      text += std::to_string(entry.item);
      const int sub = ResolveMenu(tree, entry.submenu);
      if (sub > 0) text += fmt::kSubmenuMark + std::to_string(sub);
    }
    text += fmt::kComment + menu.name;
    lines.push_back(std::move(text));
  }
  std::string out;
  for (const std::string& line : lines) {
    for (char c : line) out += static_cast<char>(fmt::Code(static_cast<uint8_t>(c)));
    out += "\r\n";
  }
  return out;
}

int Run(const char* source_path, const std::string& output) {
  Errors errors(source_path);
  std::string source;
  if (!ReadAll(source_path, source)) {
    std::fprintf(stderr, "%s: cannot read\n", source_path);
    return 1;
  }
  Tree tree;
  std::string_view rest = source;
  int number = 0;
  while (!rest.empty()) {
    size_t end = rest.find('\n');
    std::string_view raw = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    ++number;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    if (Trim(raw).empty() || raw.front() == '#') continue;
    const std::string text = ToCp437(raw, number, errors);
    std::string_view line = Trim(text);
    if (line.substr(0, 5) == "menu ") {
      ReadMenu(line, number, tree, errors);
    } else {
      ReadItem(line, number, tree, errors);
    }
  }
  CheckTree(tree, errors);
  if (errors.count() > 0) return 1;
  if (!WriteAll(output, Code(tree))) {
    std::fprintf(stderr, "menucode: cannot write %s\n", output.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: menucode SOURCE OUTPUT\n");
    return 2;
  }
  return Run(argv[1], argv[2]);
}
