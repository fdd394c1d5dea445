// The self-checking sheet of fixtures/functions.txt: the sheet itself says
// which formulas give which values (column C checks column A against column
// B), so the test only builds it, recalculates, and reads the checks.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "formula/fn_environment.h"
#include "formula_fixture.h"

namespace planix {
namespace {

struct FixtureRow {
  int line = 0;
  std::string formula;
  std::string want;
};

struct FixtureSheet {
  bool round_away = false;
  std::vector<std::pair<std::string, std::string>> cells;  // address, entry
  std::vector<FixtureRow> rows;
};

std::string Trim(std::string s) {
  size_t b = s.find_first_not_of(' ');
  size_t e = s.find_last_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

std::vector<FixtureSheet> ReadFixture(const std::string& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in.good()) << path;
  std::vector<FixtureSheet> sheets;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    if (verb == "sheet") {
      std::string option;
      sheets.emplace_back();
      while (words >> option) sheets.back().round_away |= option == "ra";
      continue;
    }
    EXPECT_FALSE(sheets.empty()) << "line " << number << ": no sheet";
    if (sheets.empty()) continue;
    std::string rest;
    std::getline(words, rest);
    rest = Trim(rest);
    if (verb == "cell") {
      size_t gap = rest.find(' ');
      sheets.back().cells.emplace_back(rest.substr(0, gap), rest.substr(gap + 1));
    } else if (verb == "row") {
      size_t bar = rest.rfind(" | ");
      EXPECT_NE(bar, std::string::npos) << "line " << number;
      if (bar == std::string::npos) continue;
      sheets.back().rows.push_back({number, Trim(rest.substr(0, bar)), Trim(rest.substr(bar + 3))});
    } else {
      ADD_FAILURE() << "line " << number << ": " << line;
    }
  }
  return sheets;
}

// Puts one entry in a cell as typed: a label after "'", a number when the
// text is one, a formula otherwise.
void Put(Sheet& s, const std::string& address, const std::string& entry) {
  if (!entry.empty() && entry[0] == '\'') {
    ASSERT_TRUE(s.store.StoreLabel(Sheet::At(address), entry).ok()) << address;
    return;
  }
  char* end = nullptr;
  double v = std::strtod(entry.c_str(), &end);
  if (!entry.empty() && *end == 0) {
    s.Number(address, v);
    return;
  }
  s.Formula(address, entry);
}

// The check formula of row r for the wanted value: ERR, a "text", or a
// number (to 1E-9 relative, 1E-6 with a trailing ~).
std::string CheckFormula(Sheet& s, int r, const std::string& want) {
  std::string a = "A" + std::to_string(r), b = "B" + std::to_string(r);
  if (want == "ERR") return "@ISERR(" + a + ")";
  if (want.size() >= 2 && want.front() == '"' && want.back() == '"') {
    Put(s, b, "'" + want.substr(1, want.size() - 2));
    return "@IF(@ISSTR(" + a + "),@EXACT(" + a + "," + b + "),0)";
  }
  std::string number = want;
  std::string tolerance = "1E-9";
  if (!number.empty() && number.back() == '~') {
    number = Trim(number.substr(0, number.size() - 1));
    tolerance = "1E-6";
  }
  Put(s, b, number);
  return "@IF(@ISNUM(" + a + "),@ABS(" + a + "-" + b + ")<=" + tolerance + "*@ABS(" + b + "),0)";
}

TEST(FunctionsFixture, EveryCheckCellIsOne) {
  std::vector<FixtureSheet> sheets =
      ReadFixture(std::string(PLANIX_SOURCE_DIR) + "/tests/formula/fixtures/functions.txt");
  ASSERT_FALSE(sheets.empty());
  for (const FixtureSheet& f : sheets) {
    Sheet s;
    s.engine.evaluator().functions().round_away = f.round_away;
    for (const auto& [address, entry] : f.cells) Put(s, address, entry);
    for (size_t i = 0; i < f.rows.size(); ++i) {
      int r = static_cast<int>(i) + 1;
      s.Formula("A" + std::to_string(r), f.rows[i].formula);
      s.Formula("C" + std::to_string(r), CheckFormula(s, r, f.rows[i].want));
    }
    s.engine.Recalculate();
    for (size_t i = 0; i < f.rows.size(); ++i) {
      std::string r = std::to_string(i + 1);
      EXPECT_EQ(s.Value("C" + r), "1")
          << "line " << f.rows[i].line << ": " << f.rows[i].formula << " gave " << s.Value("A" + r)
          << ", wanted " << f.rows[i].want;
    }
  }
}

}  // namespace
}  // namespace planix
