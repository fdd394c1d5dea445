/*
 * Turns a cell's text, in one pass from left to right, into a flat key buffer and a list of where
 * each command starts and ends in it. ExpandMacroText() passes each braced piece to ReadBraced(),
 * looks its name up and appends plain keys or a command record. Records are added as the buffer
 * grows, so the list stays sorted by position, which the binary search of CommandAt() needs. An
 * error becomes a syntax error command in the buffer, so the keys before it are still there to be
 * read.
 */
#include "macro/macro_expander.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "macro/macro_names.h"

namespace planix {

namespace {

constexpr uint8_t kEnterKey = 13;
constexpr uint8_t kCommandPrefix = 20;

char UpperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The braced text from just after "{": its name, its arguments and the
// index just past the closing "}". ok is false when the "}" never comes.
struct BracedText {
  std::string name;
  std::vector<std::string> args;
  size_t next = 0;
  bool ok = false;
};

// With "," as separator, {X (1,2),"a b"} gives the name X and the arguments (1,2) and "a b",
// quotes kept. The name is upper-cased; the arguments keep their case.
BracedText ReadBraced(std::string_view text, size_t i, char separator) {
  BracedText out;
  const auto ends_word = [separator](char c) { return c == ' ' || c == '}' || c == separator; };
  while (i < text.size() && !ends_word(text[i])) out.name.push_back(UpperAscii(text[i++]));
  std::string arg;
  bool in_arg = false;
  int depth = 0;
  bool quoted = false;
  while (i < text.size()) {
    const char c = text[i];
    // Quoted text is copied before the other tests, so a "~", "}" or parenthesis in it stays an
    // ordinary character.
    if (quoted) {
      arg.push_back(c);
      if (c == '"') quoted = false;
      ++i;
      continue;
    }
    if (depth == 0 && (c == ' ' || c == separator || c == '}')) {
      // in_arg makes a run of separators count as one, so an empty argument can't arise from two
      // commas in a row.
      if (in_arg) out.args.push_back(std::move(arg));
      arg.clear();
      in_arg = false;
      ++i;
      if (c == '}') {
        out.ok = true;
        out.next = i;
        return out;
      }
      continue;
    }
    if (c == '"') quoted = true;
    if (c == '(') ++depth;
    // A stray ")" must not take the depth below zero, or no later separator or "}" would be seen
    // at depth 0.
    if (c == ')' && depth > 0) --depth;
    arg.push_back(c == '~' ? static_cast<char>(kEnterKey) : c);
    in_arg = true;
    ++i;
  }
  out.next = text.size();
  return out;
}

void AppendArgs(const std::vector<std::string>& args, std::vector<uint8_t>& keys) {
  for (const std::string& a : args) {
    keys.insert(keys.end(), a.begin(), a.end());
    keys.push_back(kEnterKey);
  }
}

void AppendCommand(uint8_t code, const std::vector<std::string>& args, MacroExpansion& out) {
  MacroExpansion::Command command;
  // For a one-argument command "AB" appended at index 3, at is 3, the code stands at 4, the
  // argument and its Enter fill 5 to 7, and end is 8.
  command.at = static_cast<uint32_t>(out.keys.size());
  out.keys.push_back(kCommandPrefix);
  out.keys.push_back(code);
  AppendArgs(args, out.keys);
  command.end = static_cast<uint32_t>(out.keys.size());
  // A "~" inside an argument ends an argument as well: the readers split at
  // every Enter, so the Enters are what is counted.
  const auto enters = std::count(out.keys.begin() + command.at + 2, out.keys.end(), kEnterKey);
  command.args = static_cast<uint16_t>(std::min<std::ptrdiff_t>(enters, UINT16_MAX));
  out.commands.push_back(command);
}

void AppendSyntaxError(MacroExpansion& out) {
  AppendCommand(static_cast<uint8_t>(MacroCode::kSyntaxError), {}, out);
}

int RepeatCount(const std::vector<std::string>& args, const MacroExpanderContext& context) {
  if (args.empty()) return 1;
  const double value = context.number ? context.number(args[0]) : 0;
  // Tested before the cast to int, which a NaN or huge value would make undefined. Halves round
  // away from zero, so 2.5 gives 3, while 0 and negative values give 1.
  if (!std::isfinite(value) || std::fabs(value) >= 32767) return 1;
  const double rounded = std::round(value);
  return rounded < 1 ? 1 : static_cast<int>(rounded);
}

}  // namespace

const MacroExpansion::Command* MacroExpansion::CommandAt(uint32_t at) const {
  const auto it = std::lower_bound(commands.begin(), commands.end(), at,
                                   [](const Command& c, uint32_t a) { return c.at < a; });
  return it != commands.end() && it->at == at ? &*it : nullptr;
}

void ExpandMacroText(std::string_view text, const MacroExpanderContext& context,
                     MacroExpansion& out) {
  out.Clear();
  size_t i = 0;
  while (i < text.size()) {
    // Repeat keys let a short text grow very large. The limit is tested between pieces, so the
    // last piece may pass it.
    if (out.keys.size() > kMaxMacroExpansion) {
      AppendSyntaxError(out);
      return;
    }
    const char c = text[i];
    if (c == '~') {
      out.keys.push_back(kEnterKey);
      ++i;
      continue;
    }
    if (c != '{') {
      out.keys.push_back(static_cast<uint8_t>(c));
      ++i;
      continue;
    }
    BracedText braced = ReadBraced(text, i + 1, context.argument_char);
    i = braced.next;
    if (!braced.ok) {
      AppendSyntaxError(out);
      return;
    }
    const MacroName* entry =
        braced.name.size() <= kMacroNameLength ? FindMacroName(braced.name) : nullptr;
    if (entry == nullptr) {
      // The name table is searched first, so a range that shares a name with a table entry is not
      // called this way.
      const bool named = braced.args.empty() && !braced.name.empty() && context.is_range_name &&
                         context.is_range_name(braced.name);
      if (named) {
        AppendCommand(static_cast<uint8_t>(MacroCode::kCall), {braced.name}, out);
      } else {
        AppendSyntaxError(out);
      }
      continue;
    }
    if (entry->command) {
      AppendCommand(static_cast<uint8_t>(entry->code), braced.args, out);
      continue;
    }
    if (entry->repeat) {
      if (braced.args.size() > 1) {
        AppendSyntaxError(out);
        continue;
      }
      const int count = RepeatCount(braced.args, context);
      for (int n = 0; n < count; ++n)
        out.keys.insert(out.keys.end(), entry->keys.begin(), entry->keys.end());
      continue;
    }
    out.keys.insert(out.keys.end(), entry->keys.begin(), entry->keys.end());
    AppendArgs(braced.args, out.keys);
  }
}

}  // namespace planix
