// A menu runner on a 25 x 80 text screen, for the menu tests. Without a
// script the machine has no front end: keys are pushed into its keyboard, and
// once they are used up the next wait ends the session (SessionEnd), which
// leaves whatever box was open on the screen to look at. With a script (for
// the mouse) the headless front end plays it.
//
// Menu fixtures in tests/ui/fixtures/ are menu files in their decoded form,
// written in UTF-8; the fixture codes them as the build tool would. Golden
// screens are tests/ui/golden/menu_*.txt; set PLANIX_UPDATE_GOLDEN=1 to
// rewrite them on purpose.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/front_end.h"
#include "platform/headless_front_end.h"
#include "platform/key_script.h"
#include "platform/machine.h"
#include "ui/key_input.h"
#include "ui/menu_file.h"
#include "ui/menu_file_format.h"
#include "ui/menu_runner.h"
#include "ui/text_screen.h"

namespace planix {

inline std::string ReadTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A decoded menu file (UTF-8 text, one line per line) in its stored form.
inline std::string CodeMenuText(std::string_view utf8) {
  std::string cp437 = Utf8ToCp437(utf8);
  std::string out;
  std::string_view rest = cp437;
  while (!rest.empty()) {
    size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    for (char c : line) out += static_cast<char>(menu_format::Code(static_cast<uint8_t>(c)));
    out += "\r\n";
  }
  return out;
}

inline std::string FixturePath(std::string_view name) {
  return std::string(PLANIX_SOURCE_DIR) + "/tests/ui/fixtures/" + std::string(name);
}

inline void ExpectMenuGolden(const std::string& name, const std::string& actual) {
  const std::string path = std::string(PLANIX_SOURCE_DIR) + "/tests/ui/golden/" + name + ".txt";
  if (const char* update = std::getenv("PLANIX_UPDATE_GOLDEN"); update && *update == '1') {
    std::ofstream(path, std::ios::binary) << actual;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in.good()) << "missing golden screen " << path;
  std::stringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(expected.str(), actual) << "golden screen " << name << " differs; actual:\n" << actual;
}

inline std::unique_ptr<FrontEnd> ScriptFrontEnd(std::string_view script) {
  if (script.empty()) return nullptr;
  MachineOptions options;
  options.headless = true;
  KeyScript parsed = ParseKeyScript(script);
  EXPECT_TRUE(parsed.error.empty()) << parsed.error;
  return std::make_unique<HeadlessFrontEnd>(options, std::move(parsed));
}

struct MenuFixture {
  Machine machine;
  TextScreen screen{machine};
  KeyInput keys{machine, screen};
  MenuSettings settings;
  MenuRunner menus{screen, keys, settings};
  std::vector<int> ran;  // commands run, in order
  std::vector<std::string> errors;

  explicit MenuFixture(std::string_view script = {})
      : machine(MachineOptions{}, ScriptFrontEnd(script)) {
    screen.SetFontCode(2);  // 25 rows
    screen.SetScreen(0);
    FillBackground();
    menus.hooks().show_error = [this](std::string_view message) { errors.emplace_back(message); };
  }

  // A sheet-like background, so that a restore that misses a cell shows.
  void FillBackground() {
    for (int row = 0; row < 25; ++row) {
      std::string line;
      for (int col = 0; col < 80; ++col) line.push_back(static_cast<char>('a' + (row + col) % 26));
      screen.WriteAttr(line, 0, row, static_cast<uint8_t>(row % 2 == 0 ? 0x07 : 0x1E));
    }
  }

  void LoadText(std::string_view decoded_utf8) {
    menus.SetMenuFile(DecodeMenuFile(CodeMenuText(decoded_utf8)));
  }
  void LoadFixture(std::string_view name) { LoadText(ReadTextFile(FixturePath(name))); }
  // The shipped file the build coded (PLANIX.mnu or PLANIX.mn2).
  void LoadShipped(std::string_view name) {
    menus.SetMenuFile(
        DecodeMenuFile(ReadTextFile(std::string(PLANIX_BUILD_DIR) + "/" + std::string(name))));
  }

  // Every command records its number; `keep_open` commands also set
  // MenuResult to 0 and `go_back` ones to -1.
  void RecordAll(std::vector<int> keep_open = {}, std::vector<int> go_back = {}) {
    for (int n = 1; n <= CommandTable::kCommandCount; ++n) {
      int result = 1;
      for (int k : keep_open) result = k == n ? 0 : result;
      for (int k : go_back) result = k == n ? -1 : result;
      menus.Bind(n, [this, n, result] {
        ran.push_back(n);
        if (result <= 0) menus.SetMenuResult(result);
      });
    }
  }

  // Keys in the harness's script notation ("/WE{Esc}{Down 2}").
  void Keys(std::string_view script) {
    KeyScript parsed = ParseKeyScript(script);
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    for (const ScriptItem& item : parsed.items) {
      if (item.kind == ScriptItem::Kind::kKey) machine.keyboard().Push(item.word);
    }
  }

  // Runs `body`; true when it ended because the input ran out (a box is
  // still on the screen).
  template <typename Body>
  bool UntilKeysRunOut(Body body) {
    try {
      body();
    } catch (const SessionEnd&) {
      return true;
    }
    return false;
  }
  bool MainMenu() {
    return UntilKeysRunOut([this] { menus.RunMainMenu(); });
  }

  std::string Screen() const { return HeadlessFrontEnd::ScreenText(machine); }
  std::string Attrs() const { return HeadlessFrontEnd::AttrText(machine); }
  // Raw code page 437 characters of a row span.
  std::string Chars(int col, int row, int width) const {
    std::string out;
    for (int i = 0; i < width; ++i)
      out.push_back(static_cast<char>(machine.video().At(col + i, row).ch));
    return out;
  }
  uint8_t AttrAt(int col, int row) const { return machine.video().At(col, row).attr; }
  int Beeps() {
    int n = 0;
    for (const std::string& line : machine.events().Lines()) n += line == "beep" ? 1 : 0;
    return n;
  }
};

}  // namespace planix
