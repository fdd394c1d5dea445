// The add-in function file: names and argument counts only, bounds-checked;
// the functions parse, render, save and retrieve, and evaluate to ERR.
#include "formula/addin_function_file.h"

#include "files_fixture.h"
#include "formula/opcode_table.h"

namespace planix {
namespace {

// One entry: code size, name, count, library base, fix-ups, code bytes.
std::vector<uint8_t> FunEntry(std::string_view name, int arguments, int code_size = 3,
                              int fixups = 1) {
  // The code size is stored low byte first, so 300 (0x012C) becomes 2C 01. The name length takes a
  // single byte and the name follows without a terminator.
  std::vector<uint8_t> out{static_cast<uint8_t>(code_size & 0xFF),
                           static_cast<uint8_t>(code_size >> 8), static_cast<uint8_t>(name.size())};
  out.insert(out.end(), name.begin(), name.end());
  out.push_back(static_cast<uint8_t>(arguments));
  // The library base 0x1234 and the fix-up count are two-byte words, low byte first. Each fix-up
  // adds two more bytes ahead of the code, so HYP with 3 fix-ups has 6 bytes between its count and
  // its code.
  out.insert(out.end(), {0x34, 0x12, static_cast<uint8_t>(fixups), 0});
  for (int i = 0; i < fixups; ++i) out.insert(out.end(), {2, 0});
  out.insert(out.end(), static_cast<size_t>(code_size), 0xCB);
  return out;
}

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Each entry is followed by a blank, so expected strings end in one, and a file without entries
// gives an empty string.
std::string Names(const AddInFunctionFile& file) {
  std::string out;
  for (const auto& e : file.entries) out += e.name + "/" + std::to_string(e.arguments) + " ";
  return out;
}

TEST(AddInFunctionFile, ReadsNamesAndCountsAndStopsAtFaults) {
  std::vector<uint8_t> two = Join({FunEntry("CUBE", 1), FunEntry("HYP", 2, 300, 3)});
  std::vector<uint8_t> truncated = two;
  // Dropping one byte leaves HYP with 299 of its 300 code bytes, while CUBE before it stays whole.
  truncated.resize(truncated.size() - 1);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::string names;
    bool error;
  };
  // Entries read before a fault are kept, so a case can expect both names and an error. A code
  // size of 0 is a normal end: HYP behind it is not read and no error is set. In the last case the
  // hand-written entry X claims 0xFFFF fix-ups, which would need 131070 bytes that are not there.
  const Case cases[] = {
      {"two entries", two, "CUBE/1 HYP/2 ", false},
      {"ended by code size 0", Join({FunEntry("CUBE", 1), {0, 0}, FunEntry("HYP", 2)}), "CUBE/1 ",
       false},
      {"first code size 0", Join({{0, 0}, FunEntry("CUBE", 1)}), "", false},
      {"empty file", {}, "", false},
      {"last code block cut short", truncated, "CUBE/1 ", true},
      {"count 0", Join({FunEntry("CUBE", 1), FunEntry("ZERO", 0)}), "CUBE/1 ", true},
      {"count 5", FunEntry("FIVE", 5), "", true},
      {"name of 13", FunEntry("ABCDEFGHIJKLM", 1), "", true},
      {"lower-case name", FunEntry("cube", 1), "", true},
      {"name with a blank", FunEntry("A B", 1), "", true},
      {"fix-ups past the end",
       Join({FunEntry("CUBE", 1, 0x10, 0), {3, 0, 1, 'X', 1, 0, 0, 0xFF, 0xFF}}), "CUBE/1 ", true},
  };
  for (const Case& c : cases) {
    AddInFunctionFile file = ReadAddInFunctionFile(c.bytes);
    EXPECT_EQ(Names(file), c.names) << c.what;
    EXPECT_EQ(file.read_error, c.error) << c.what;
  }
}

TEST(AddInFunctionFile, EntersOpcodesInFileOrderSkippingNamesInUse) {
  OpcodeTable table;
  AddInFunctionFile file =
      ReadAddInFunctionFile(Join({FunEntry("CUBE", 1), FunEntry("SUM", 1), FunEntry("HYP", 2)}));
  // SUM is already a function of the table, so it is skipped and uses up no opcode: CUBE gets 141
  // and HYP directly follows with 142.
  EXPECT_EQ(EnterAddInFunctions(file, table), 2);
  EXPECT_EQ(table.FindFunction("CUBE"), 141);
  EXPECT_EQ(table.FindFunction("HYP"), 142);
  // Opcodes stop at 254.
  std::vector<uint8_t> many;
  for (int i = 0; i < 120; ++i) {
    std::vector<uint8_t> e = FunEntry("F" + std::to_string(i), 1);
    many.insert(many.end(), e.begin(), e.end());
  }
  // The same table carries on from 142, so 143 to 254 are free. That is room for 112 of the 120
  // functions offered; the rest are dropped without a failure.
  EXPECT_EQ(EnterAddInFunctions(ReadAddInFunctionFile(many), table), 254 - 142);
  EXPECT_EQ(table.highest_in_use(), 254);
}

TEST(AddInFunctionFile, CallsParseRenderRoundTripAndGiveErr) {
  FileSheet s;
  AddInFunctionFile file = ReadAddInFunctionFile(FunEntry("CUBE", 1));
  // The function must be in the table before any text that calls it is compiled.
  ASSERT_EQ(EnterAddInFunctions(file, s.engine.opcodes()), 1);
  s.Enter("A1", "@CUBE(2)");
  s.Enter("A2", "@cube(A1+1)*3");
  EXPECT_EQ(s.FormulaText("A1"), "@CUBE(2)");
  EXPECT_EQ(s.FormulaText("A2"), "@CUBE(A1+1)*3");
  EXPECT_EQ(s.Value("A1"), "ERR");
  EXPECT_EQ(s.Value("A2"), "ERR");
  // Two arguments where one is asked for does not compile.
  EXPECT_FALSE(s.engine.EnterFormula(FileSheet::At("A3"), "@CUBE(1,2)").ok());

  s.files.MarkChanged();
  ASSERT_EQ(s.files.Save("D:\\CUBE.WKS", ExistingFile::kReplace), FileOutcome::kDone);
  FileSheet other;
  // The second sheet has its own opcode table. The result 1 shows that CUBE was not yet in use
  // there, and it has to be entered before the file that calls it is retrieved.
  ASSERT_EQ(EnterAddInFunctions(file, other.engine.opcodes()), 1);
  // Each sheet maps D: to its own scratch directory, so the saved file has to be copied across on
  // the host side.
  WriteHostFile(other.scratch.Host("CUBE.WKS"), ReadHostFile(s.scratch.Host("CUBE.WKS")));
  ASSERT_EQ(other.files.Retrieve("D:\\CUBE.WKS"), FileOutcome::kDone);
  EXPECT_EQ(other.FormulaText("A1"), "@CUBE(2)");
  EXPECT_EQ(other.FormulaText("A2"), "@CUBE(A1+1)*3");
  EXPECT_EQ(other.Value("A1"), "ERR");
}

}  // namespace
}  // namespace planix
