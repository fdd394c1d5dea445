/*
 * Turns script text into a list of ScriptItems in one pass from left to right. Plain characters
 * become key items directly, while a brace body goes to ParseBrace, which tries mouse and control
 * names, then lock keys, and finally asks KeyWord for a named key. The first error ends the parse
 * and leaves the items read so far in the list, so a caller has to look at the error before using
 * them.
 */
#include "platform/key_script.h"

#include <array>
#include <cctype>
#include <charconv>
#include <optional>
#include <utility>

#include "platform/cp437.h"
#include "platform/keyboard.h"

namespace planix {

namespace {

struct NamedKey {
  std::string_view name;
  uint16_t word;
};

// The ASCII byte is 0, the mark of an extended key: F1 (scan 59) gives 0x3B00, which
// Machine::ReadRawKey hands out as 0 and then 59.
constexpr uint16_t Ext(uint8_t scan_code) { return static_cast<uint16_t>(scan_code << 8); }

// Names are in lower case because ParseBrace lowers the name before the search. Backtab has the
// scan code of Tab but ASCII 0, which is how the two differ (0x0F00 against 0x0F09). Keep the
// array size equal to the number of entries: a larger one leaves an entry with an empty name,
// which "{}" would match.
constexpr std::array<NamedKey, 28> kNamedKeys{{
    {"enter", 0x1C0D},
    {"esc", 0x011B},
    {"tab", 0x0F09},
    {"backtab", Ext(scan::kTab)},
    {"bs", 0x0E08},
    {"del", Ext(scan::kDel)},
    {"ins", Ext(scan::kIns)},
    {"home", Ext(scan::kHome)},
    {"end", Ext(scan::kEnd)},
    {"pgup", Ext(scan::kPgUp)},
    {"pgdn", Ext(scan::kPgDn)},
    {"up", Ext(scan::kUp)},
    {"down", Ext(scan::kDown)},
    {"left", Ext(scan::kLeft)},
    {"right", Ext(scan::kRight)},
    {"f1", Ext(scan::kF1)},
    {"f2", Ext(scan::kF2)},
    {"f3", Ext(scan::kF3)},
    {"f4", Ext(scan::kF4)},
    {"f5", Ext(scan::kF5)},
    {"f6", Ext(scan::kF6)},
    {"f7", Ext(scan::kF7)},
    {"f8", Ext(scan::kF8)},
    {"f9", Ext(scan::kF9)},
    {"f10", Ext(scan::kF10)},
    {"f11", Ext(scan::kF11)},
    {"f12", Ext(scan::kF12)},
    {"ctrl+left", Ext(scan::kCtrlLeft)},
}};

constexpr std::array<NamedKey, 4> kMoreKeys{{
    {"ctrl+right", Ext(scan::kCtrlRight)},
    {"ctrl+end", Ext(scan::kCtrlEnd)},
    {"ctrl+pgup", Ext(scan::kCtrlPgUp)},
    {"ctrl+pgdn", Ext(scan::kCtrlPgDn)},
}};

// Scan codes of the letter keys, A..Z.
constexpr std::array<uint8_t, 26> kLetterScan{30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                              49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast matters: std::tolower is undefined for negative char values.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::optional<int> Number(std::string_view s) {
  int value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The whole text must be digits: "", "12x", " 3" and values too large for an int are refused.
  // from_chars does accept a minus sign, hence the test for negative values.
  if (ec != std::errc() || end != s.data() + s.size() || value < 0) return std::nullopt;
  return value;
}

std::optional<std::pair<int, int>> Position(std::string_view s) {
  // "10,5" is column 10, row 5. A space after the comma makes the row fail in Number.
  size_t comma = s.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  auto col = Number(s.substr(0, comma));
  auto row = Number(s.substr(comma + 1));
  if (!col || !row) return std::nullopt;
  return std::make_pair(*col, *row);
}

std::optional<uint16_t> KeyWord(const std::string& name) {
  for (const auto& k : kNamedKeys) {
    if (k.name == name) return k.word;
  }
  for (const auto& k : kMoreKeys) {
    if (k.name == name) return k.word;
  }
  if (name.size() == 6 && name.compare(0, 5, "ctrl+") == 0 && name[5] >= 'a' && name[5] <= 'z') {
    // Ctrl+A to Ctrl+Z carry ASCII 1 to 26 below the letter's scan code. For "ctrl+c", i is 2 and
    // the scan code 46, giving 0x2E03.
    int i = name[5] - 'a';
    return static_cast<uint16_t>(kLetterScan[i] << 8 | (i + 1));
  }
  // The test for a letter or digit comes first because AltKeyWord answers 0 for other characters,
  // which would otherwise be queued as a key.
  if (name.size() == 5 && name.compare(0, 4, "alt+") == 0 &&
      std::isalnum(static_cast<unsigned char>(name[4]))) {
    return AltKeyWord(name[4]);
  }
  return std::nullopt;
}

// One "{...}" body; appends its items or returns an error text.
std::string ParseBrace(std::string_view body, std::vector<ScriptItem>& items) {
  std::string_view name = body;
  std::string_view arg;
  // Only the first space splits, so a second one stays in the argument and makes its number
  // invalid.
  size_t space = body.find(' ');
  if (space != std::string_view::npos) {
    name = body.substr(0, space);
    arg = body.substr(space + 1);
  }
  std::string lower = Lower(name);
  using K = ScriptItem::Kind;
  auto mouse = [&](K kind) -> std::string {
    auto pos = Position(arg);
    if (!pos) return "bad position in {" + std::string(body) + "}";
    items.push_back({kind, 0, pos->first, pos->second, 0});
    return {};
  };
  if (lower == "click" || lower == "rightclick") {
    // A click is two items, so the program gets to run between button down and button up. The
    // release is added only when the position parsed.
    std::string err = mouse(lower == "click" ? K::kPress : K::kRightPress);
    if (err.empty()) items.push_back({K::kRelease, 0, 0, 0, 0});
    return err;
  }
  if (lower == "press") return mouse(K::kPress);
  if (lower == "move") return mouse(K::kMove);
  // With an argument, "release", "interrupt" and "snap" fall through to the key lookup and end
  // there as an error.
  if (lower == "release" && arg.empty()) {
    items.push_back({K::kRelease, 0, 0, 0, 0});
    return {};
  }
  if (lower == "wait") {
    auto n = Number(arg);
    if (!n) return "bad tick count in {" + std::string(body) + "}";
    items.push_back({K::kWait, 0, 0, 0, *n});
    return {};
  }
  if (arg.empty() && lower == "interrupt") {
    items.push_back({K::kInterrupt, 0, 0, 0, 0});
    return {};
  }
  if (arg.empty() && lower == "snap") {
    items.push_back({K::kSnap, 0, 0, 0, 0});
    return {};
  }
  int repeat = 1;
  if (!arg.empty()) {
    auto n = Number(arg);
    if (!n) return "bad repeat count in {" + std::string(body) + "}";
    // "{down 3}" appends three separate items; a count of 0 is valid and appends none. Lock keys
    // repeat too, so an even count leaves the lock as it was.
    repeat = *n;
  }
  ScriptItem item;
  if (lower == "scrolllock" || lower == "numlock" || lower == "capslock") {
    item.kind = K::kLockToggle;
    item.word = lower == "scrolllock" ? shift::kScrollLock
                : lower == "numlock"  ? shift::kNumLock
                                      : shift::kCapsLock;
  } else {
    auto word = KeyWord(lower);
    if (!word) return "unknown key {" + std::string(body) + "}";
    item.word = *word;
  }
  for (int i = 0; i < repeat; ++i) items.push_back(item);
  return {};
}

}  // namespace

KeyScript ParseKeyScript(std::string_view text) {
  KeyScript script;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '{') {
      // Tested before the search for "}", since the doubled brace has no closing one.
      if (i + 1 < text.size() && text[i + 1] == '{') {
        script.items.push_back({ScriptItem::Kind::kKey, '{', 0, 0, 0});
        i += 2;
        continue;
      }
      // The first "}" ends the body. Outside a body, "}" is typed as an ordinary character.
      size_t close = text.find('}', i);
      if (close == std::string_view::npos) {
        script.error = "unclosed { in key script";
        return script;
      }
      std::string err = ParseBrace(text.substr(i + 1, close - i - 1), script.items);
      if (!err.empty()) {
        script.error = err;
        return script;
      }
      i = close + 1;
      continue;
    }
    // One UTF-8 sequence → one code page 437 byte.
    std::optional<char32_t> cp = NextUtf8CodePoint(text, i);
    // This path has no step of its own: it relies on NextUtf8CodePoint to move i past the
    // sequence.
    if (!cp) {
      script.error = "invalid UTF-8 in key script";
      return script;
    }
    std::optional<uint8_t> mapped = *cp < 0x80 ? std::optional<uint8_t>(static_cast<uint8_t>(*cp))
                                               : UnicodeToCp437(*cp);
    if (!mapped) {
      script.error = "character not in code page 437 in key script";
      return script;
    }
    uint8_t byte = *mapped;
    // Typed characters carry scan code 0, so "a" is 0x0061, whereas a named key such as "{enter}"
    // has its scan code as well.
    script.items.push_back({ScriptItem::Kind::kKey, byte, 0, 0, 0});
  }
  return script;
}

}  // namespace planix
