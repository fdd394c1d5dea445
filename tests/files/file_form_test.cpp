// Formula code and numbers between memory and the worksheet file's form.
#include <cmath>
#include <limits>

#include "files/file_numbers.h"
#include "files/formula_file_form.h"
#include "files_fixture.h"
#include "formula/verifier.h"
#include "store/real_number.h"

namespace planix {
namespace {

std::vector<uint8_t> DoubleBytes(double v) {
  std::vector<uint8_t> b(8);
  WriteDouble(b.data(), v);
  return b;
}

TEST(FileNumbers, RealToDoubleIsExactAndPlacesTheExponent) {
  // Only the top two bytes are listed, since these values have no fraction bits lower down: 1.0 is
  // 3FF0 followed by six zero bytes.
  struct Case {
    double value;
    uint8_t byte7, byte6;
  };
  for (Case c : {Case{1.0, 0x3F, 0xF0}, Case{0.5, 0x3F, 0xE0}, Case{-2.0, 0xC0, 0x00}}) {
    SCOPED_TRACE(c.value);
    uint8_t slot[8] = {};
    // The real takes the first 6 bytes of the 8-byte slot, and the conversion then widens it in
    // place.
    PackReal6(c.value, slot);
    RealToDouble(slot);
    EXPECT_EQ(slot[7], c.byte7);
    EXPECT_EQ(slot[6], c.byte6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(slot[i], 0) << i;
  }
  // Every tidied value survives real -> double -> real unchanged.
  for (double v : {0.1, -1.0 / 3, 123456.789, 1e-38, MaxSheetNumber(), -MaxSheetNumber()}) {
    // Tidying comes first because a double such as 0.1 carries more digits than a sheet number
    // keeps; only the tidied value can be expected back exactly.
    double tidied = TidyNumber(v).value;
    uint8_t slot[8] = {};
    PackReal6(tidied, slot);
    uint8_t real[6];
    // The six bytes are saved here because the widening overwrites them.
    std::copy(slot, slot + 6, real);
    RealToDouble(slot);
    EXPECT_EQ(ReadDouble(slot), tidied) << v;
    DoubleToReal(slot);
    EXPECT_TRUE(std::equal(real, real + 6, slot)) << v;
    // Narrowing also clears the two bytes that the real does not use.
    EXPECT_EQ(slot[6] | slot[7], 0);
  }
}

// A NaN becomes 0, infinities and oversized values become the largest sheet number with their
// sign, and values too small become 0.
TEST(FileNumbers, DoublesTheRealCannotHoldSaturateOrBecomeZero) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double in;
    double out;
  };
  for (Case c :
       {Case{std::nan(""), 0.0}, Case{inf, MaxSheetNumber()}, Case{-inf, -MaxSheetNumber()},
        Case{1e300, MaxSheetNumber()}, Case{-2e38, -MaxSheetNumber()}, Case{1e-300, 0.0},
        Case{-0.0, 0.0}, Case{0.25, 0.25}}) {
    SCOPED_TRACE(c.in);
    double got = SheetNumberFromFile(c.in);
    EXPECT_EQ(got, c.out);
    // Negative zero compares equal to 0.0, so the check above would let it through; the sign bit
    // has to be tested separately.
    EXPECT_FALSE(std::signbit(got) && got == 0.0);
    EXPECT_FALSE(TidyNumber(got).error);
  }
  // The largest sheet number is a tidy value just below the real's limit.
  EXPECT_LE(MaxSheetNumber(), kMaxRealMagnitude * (1 + 1e-12));
  // Tidying must leave the limit unchanged, or a saturated value would change again when it is
  // next stored.
  EXPECT_EQ(TidyNumber(MaxSheetNumber()).value, MaxSheetNumber());
}

TEST(FileReferenceWords, RelativeAndAbsoluteWordsAndTheInvalidPair) {
  // +A1 in B2: relative -1 both ways; +$A$1: plain coordinates.
  EXPECT_EQ(FileReferenceWord(0, 1, true), 0xBFFF);
  // A relative word has the top bit set and the distance in its low 14 bits. The distance -1 gives
  // 0x3FFF, hence 0xBFFF above, which stays distinct from the invalid word 0xFFFF. An absolute
  // word is the plain coordinate.
  EXPECT_EQ(FileReferenceWord(0, 1, false), 0x0000);
  EXPECT_EQ(FileReferenceWord(255, 0, true), 0x80FF);
  struct Case {
    uint16_t column_word, row_word;
    CellRef base;
    bool valid;
    CellRef cell;
  };
  // Cells are given as column, then row, both from 0, on a sheet of 256 by 8192. Stepping -1 from
  // A1 wraps to column 255 and row 8191, whereas an absolute coordinate off the sheet is refused
  // instead of wrapped.
  for (Case c : {
           Case{0xBFFF, 0xBFFF, {1, 1}, true, {0, 0}},
           Case{0x0000, 0x0000, {1, 1}, true, {0, 0}},
           Case{0xBFFF, 0xBFFF, {0, 0}, true, {255, 8191}},  // relative wraps at the edges
           Case{0x8001, 0x8001, {255, 8191}, true, {0, 0}},
           Case{0xFFFF, 0xFFFF, {3, 3}, false, {}},  // the invalid pair
           Case{0xFFFF, 0x0001, {3, 3}, false, {}},  // either word FFFF
           Case{0x0100, 0x0000, {0, 0}, false, {}},  // absolute column 256: off the sheet
           Case{0x0000, 0x2000, {0, 0}, false, {}},  // absolute row 8192
           Case{0x00FF, 0x1FFF, {0, 0}, true, {255, 8191}},
       }) {
    SCOPED_TRACE(testing::Message() << std::hex << c.column_word << " " << c.row_word);
    FileReference r = DecodeFileReference(c.column_word, c.row_word, c.base);
    EXPECT_EQ(r.valid, c.valid);
    // The cell is compared only for a valid reference.
    if (c.valid) {
      EXPECT_EQ(r.cell, c.cell);
    }
  }
  // Each word carries its own flag: the column is absolute 2, and the row is relative, 5 + 1 = 6.
  FileReference mixed = DecodeFileReference(0x0002, 0x8001, CellRef{5, 5});
  EXPECT_TRUE(mixed.column_absolute);
  EXPECT_FALSE(mixed.row_absolute);
  EXPECT_EQ(mixed.cell, (CellRef{2, 6}));
}

class CodeFileForm : public testing::Test {
 protected:
  // A function that returns a value cannot use ASSERT, so a failed compile is recorded and the
  // test goes on with the code it got.
  FormulaCode Compile(std::string_view text) {
    CompileResult r = s.engine.Compile(text);
    EXPECT_TRUE(r.ok()) << text;
    return r.code;
  }
  FileSheet s;
};

TEST_F(CodeFileForm, EveryReferenceKindSurvivesTheFileFormAtItsOwnCellAndMovesWhenLoadedElsewhere) {
  s.Number("A1", 1);
  struct Case {
    const char* text;
    const char* moved;  // rendered when loaded one column right and one row down
  };
  // Relative parts move with the loading cell and parts marked $ stay. +IV8192 moves off both
  // edges and wraps to +A1.
  for (Case c : {Case{"+A1", "+B2"}, Case{"+$A$1", "+$A$1"}, Case{"+$A1+A$1", "+$A2+B$1"},
                 Case{"@SUM(A1..B3)", "@SUM(B2..C4)"}, Case{"@SUM($A$1..B3)", "@SUM($A$1..C4)"},
                 Case{"+IV8192", "+A1"}, Case{"0.25*A1&\"s\"", "0.25*B2&\"s\""}}) {
    SCOPED_TRACE(c.text);
    CellRef base = FileSheet::At("C5");
    FormulaCode code = Compile(c.text);
    FormulaCode file = CodeToFileForm(code, base, s.store, s.engine.opcodes());
    EXPECT_EQ(file.end_index(), code.end_index());
    // The conversion back works in place, so each loading position needs its own copy of the file
    // form.
    FormulaCode back = file;
    ASSERT_TRUE(ReferencesToMemoryForm(back, base, s.store, s.engine.opcodes()));
    EXPECT_EQ(s.engine.Render(back), s.engine.Render(code));
    FormulaCode moved = file;
    ASSERT_TRUE(ReferencesToMemoryForm(moved, FileSheet::At("D6"), s.store, s.engine.opcodes()));
    EXPECT_EQ(s.engine.Render(moved), c.moved);
  }
}

TEST_F(CodeFileForm, FileWordsOfASimpleReference) {
  FormulaCode code = Compile("+A1");
  FormulaCode file = CodeToFileForm(code, FileSheet::At("B2"), s.store, s.engine.opcodes());
  // 1, column word, row word, 3
  ASSERT_EQ(file.end_index(), 7);
  // Indexes 0 and 1 hold the count, so the first opcode is at 2 and the two reference words are at
  // 3 and 5.
  EXPECT_EQ(file[2], opcode::kCell);
  EXPECT_EQ(ReadU16(file.data() + 3), 0xBFFF);
  EXPECT_EQ(ReadU16(file.data() + 5), 0xBFFF);
  FormulaCode absolute =
      CodeToFileForm(Compile("+$A$1"), FileSheet::At("B2"), s.store, s.engine.opcodes());
  // Both words are read at once: column 0 and row 0, without the relative bit.
  EXPECT_EQ(ReadU32(absolute.data() + 3), 0u);
}

TEST_F(CodeFileForm, ACellWithoutRecordIsWrittenAsTheInvalidPairAndReadAsErr) {
  FormulaCode code = Compile("+Q7+1");
  // Compiling +Q7 created a record for the empty cell. Freeing it leaves the compiled code
  // pointing at a cell that has nothing to write.
  ASSERT_TRUE(s.store.FreeCell(FileSheet::At("Q7")).ok());  // the placeholder goes, the node stays
  FormulaCode file = CodeToFileForm(code, FileSheet::At("A1"), s.store, s.engine.opcodes());
  EXPECT_EQ(ReadU32(file.data() + 3), 0xFFFFFFFFu);
  ASSERT_TRUE(ReferencesToMemoryForm(file, FileSheet::At("A1"), s.store, s.engine.opcodes()));
  EXPECT_EQ(s.engine.Render(file), "+ERR+1");
}

TEST_F(CodeFileForm, ReadingMakesUnprotectedPlaceholdersForEmptyCells) {
  // The count 7 is the index of the end opcode. The words are 0x8005 and 0x8002, low byte first:
  // five columns right and two rows down from A1, which is F3.
  std::vector<uint8_t> counted = {7, 0, opcode::kCell, 0x05, 0x80, 0x02, 0x80, opcode::kEnd};
  FormulaCode code = FormulaCode::FromBytes(counted);
  ASSERT_TRUE(ReferencesToMemoryForm(code, FileSheet::At("A1"), s.store, s.engine.opcodes()));
  EXPECT_EQ(s.engine.Render(code), "+F3");
  EXPECT_EQ(s.store.FormatAt(FileSheet::At("F3")), kUnprotectedDefaultFormat);
}

TEST_F(CodeFileForm, NumberConstantsBecomeSheetNumbers) {
  // The count is 2 + 1 + 8 = 11: the count word, the opcode and the double come before the end
  // opcode.
  std::vector<uint8_t> counted = {11, 0, opcode::kNumber};
  for (uint8_t b : DoubleBytes(std::nan(""))) counted.push_back(b);
  counted.push_back(opcode::kEnd);
  FormulaCode code = FormulaCode::FromBytes(counted);
  // The verifier rejects a NaN constant, so numbers read from a file have to be converted before
  // the code is verified.
  EXPECT_NE(VerifyCode(code, s.engine.opcodes()), VerifyStatus::kOk);
  ASSERT_TRUE(NumbersToMemoryForm(code, s.engine.opcodes()));
  EXPECT_EQ(ReadDouble(code.data() + 3), 0.0);
  EXPECT_EQ(VerifyCode(code, s.engine.opcodes()), VerifyStatus::kOk);
}

}  // namespace
}  // namespace planix
