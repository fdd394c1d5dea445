/*
 * Checks both directions of formula translation: Compile turns typed text into postfix byte code,
 * Disasm spells that code out for comparison, and Render turns it back into text. Tables of cases
 * run through loops that print the failing text. Most tests build on one rule: rendered text,
 * compiled again, must give the code it came from. The renderer tests also feed in hand-built
 * bytes that Compile would not produce, and there only the text has to be stable. Settings and
 * hooks live on the sheet's engine, so a test sets them before it compiles.
 */
#include "formula/compiler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>

#include "formula/formula_code.h"
#include "formula/opcode.h"
#include "formula/renderer.h"
#include "store/real_number.h"
#include "formula_fixture.h"

namespace planix {
namespace {

struct CodeCase {
  const char* text;
  const char* code;
};

// What the compiler writes, one line a text.
TEST(Compiler, WritesCode) {
  // The expected strings are in postfix order, so the place of an operator shows how tightly it
  // binds. In A1+B1-C1 the sub comes before the add: minus binds more tightly than plus, and the
  // text means A1+(B1-C1). In 2*3&4 the cat comes before the mul for the same reason, while equal
  // operators such as 2^3^2 group to the left. A range lists the corner typed last first, so
  // b2..a1 gives "range A1 B2". Whole numbers up to 32766 are int; 32767 is already num.
  const CodeCase cases[] = {
      {"+A1+B1", "cell A1 | cell B1 | add | end"},
      {"2^3^2", "int 2 | int 3 | pow | int 2 | pow | end"},
      {"-2^2", "int 2 | neg | int 2 | pow | end"},
      {"2^-2", "int 2 | int 2 | neg | pow | end"},
      {"2*3&4", "int 2 | int 3 | int 4 | cat | mul | end"},
      {"A1-B1+C1", "cell A1 | cell B1 | sub | cell C1 | add | end"},
      {"A1+B1-C1", "cell A1 | cell B1 | cell C1 | sub | add | end"},
      {"1=2<3", "int 1 | int 2 | int 3 | lt | eq | end"},
      {"2#AND#1#OR#4", "int 2 | int 1 | and | int 4 | or | end"},
      {"1#and#0", "int 1 | int 0 | and | end"},
      {"1#OXX0", "int 1 | int 0 | or | end"},
      {"1><2", "int 1 | int 2 | ne | end"},
      {"1=>2", "int 1 | int 2 | ge | end"},
      {"1=<2", "int 1 | int 2 | le | end"},
      {"-\"a\"&\"b\"", "str \"a\" | str \"b\" | cat | neg | end"},
      // A prefix operator pops nothing: --2 is -(-2).
      {"--2", "int 2 | neg | neg | end"},
      {"1*-+2", "int 1 | int 2 | plus | neg | mul | end"},
      {"@SUM(A1..A3,5)", "range A3 A1 | int 5 | SUM/2 | end"},
      {"@sum(b2..a1)", "range A1 B2 | SUM/1 | end"},
      {"@PI", "PI | end"},
      {"@NOT(0)", "int 0 | not | end"},
      {"@IF(A1>0,\"yes\",\"no\")", "cell A1 | int 0 | gt | str \"yes\" | str \"no\" | IF | end"},
      {"(1+2)*3", "int 1 | int 2 | add | paren | int 3 | mul | end"},
      {"12", "int 12 | end"},
      {"-32766", "int 32766 | neg | end"},
      {"32767", "num 32767 | end"},
      {"12.5", "num 12.5 | end"},
      {"40000", "num 40000 | end"},
      {".5", "num 0.5 | end"},
      {"1E3", "int 1000 | end"},
      {"2.5e-3", "num 0.0025 | end"},
      // Constants keep the value typed, tidied to 40 bits: 13 digits name it.
      {"1.23456789012345", "num 1.234567890124 | end"},
      {"123456789.12", "num 1.2345678912E+08 | end"},
      {"$FF", "int 255 | end"},
      {"$10", "int 16 | end"},
      {"$C0FFEE", "num 1.264843E+07 | end"},
      {"10%", "int 10 | pct | end"},
      {"5!", "int 5 | fact | end"},
      {"5!%", "int 5 | fact | pct | end"},
      {"A1%", "cell A1 | pct | end"},
      {"(A1)%", "cell A1 | paren | pct | end"},
      {"@PI%", "PI | pct | end"},
      {"\"a\"!", "str \"a\" | fact | end"},
      {"$A$1+A$1+$A1", "cell $A$1 | cell A$1 | add | cell $A1 | add | end"},
      {"$a$1..b$2", "range B$2 $A$1 | end"},
      {"A1.B2", "range B2 A1 | end"},
      // A range is a range when typed with dots, even of one cell.
      {"A1..A1", "range A1 A1 | end"},
      {"ERR", "cell ERR | end"},
      {"ERR..B2", "range B2 ERR | end"},
      // Blanks between operands leave both values.
      {"1 -2", "int 1 | int 2 | neg | end"},
      {"1 2+3", "int 1 | int 2 | int 3 | add | end"},
      {"1#2", "int 1 | int 2 | end"},
      {"@SUM(1 2,3)", "int 1 | int 2 | int 3 | SUM/2 | end"},
  };
  for (const CodeCase& c : cases) {
    SCOPED_TRACE(c.text);
    // A new sheet for each text, because compiling a reference to an empty cell creates a record
    // in the store, which would otherwise carry over to the next case.
    Sheet s;
    CompileResult r = s.engine.Compile(c.text);
    // An ASSERT leaves the whole test, so the cases after the first text that fails to compile are
    // not run.
    ASSERT_TRUE(r.ok()) << CompileErrorText(r.error) << " at " << r.position;
    EXPECT_EQ(s.Disasm(r.code), c.code);
  }
}

struct ErrorCase {
  // A std::string rather than a char pointer, because one case holds a zero character in the
  // middle and others are built at run time.
  std::string text;
  CompileError error;
};

TEST(Compiler, RefusesBadText) {
  // 81 integers of three bytes and 80 one-byte adds make 323 bytes, well over what a code may
  // hold.
  std::string long_sum = "1";
  for (int i = 0; i < 80; ++i) long_sum += "+1";
  // The case with the zero character passes its length of 5, since otherwise the string would end
  // after the a and only repeat the test of an unclosed string. IW is column 257, one past IV. The
  // 61 minus signs all wait on the operator stack together, as a prefix operator pops nothing;
  // their code would be short, so it is the stack that runs out and not the code.
  const ErrorCase cases[] = {
      {"@PI()", CompileError::kSyntax},
      {"@SUM()", CompileError::kSyntax},
      {"@ABS(1,2)", CompileError::kArgumentCount},
      {"@IF(1,2)", CompileError::kArgumentCount},
      {"@ERR(1)", CompileError::kArgumentCount},
      {"@ABS", CompileError::kArgumentCount},
      {"1 - 2", CompileError::kSyntax},  // a blank after an operator
      {"1+ 2", CompileError::kSyntax},
      {" 1", CompileError::kSyntax},
      {"2 #AND# 1", CompileError::kSyntax},
      {"1+", CompileError::kSyntax},
      {"", CompileError::kSyntax},
      {"+", CompileError::kSyntax},
      {"*2", CompileError::kSyntax},
      {"(1+2", CompileError::kParentheses},
      {"1+2)", CompileError::kParentheses},
      {"((1)", CompileError::kParentheses},
      {"()", CompileError::kSyntax},
      {"(1,2)", CompileError::kSyntax},  // a separator outside an argument list
      {"1,2", CompileError::kSyntax},
      {"A1(2)", CompileError::kSyntax},
      {"2A1", CompileError::kSyntax},
      {"(1)(2)", CompileError::kSyntax},
      {"\"a\"1", CompileError::kSyntax},
      {"1#XNOT2", CompileError::kSyntax},
      {"1#A", CompileError::kBadString},
      {"@FOO(1)", CompileError::kUnknownName},
      {"FOO", CompileError::kUnknownName},
      {"@", CompileError::kUnknownName},
      {"$", CompileError::kUnknownName},
      {"\"abc", CompileError::kBadString},
      {std::string("\"a\0b\"", 5), CompileError::kBadString},
      {"1E39", CompileError::kBadNumber},
      {"1.2.3", CompileError::kBadNumber},
      {"1E", CompileError::kBadNumber},
      {"%", CompileError::kBadNumber},
      {"~", CompileError::kBadString},
      {"A8193", CompileError::kOutOfRange},
      {"IW1", CompileError::kOutOfRange},
      {long_sum, CompileError::kTooLong},
      {std::string(61, '-') + "1", CompileError::kOperatorStack},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.text);
    Sheet s;
    CompileResult r = s.engine.Compile(c.text);
    EXPECT_EQ(r.error, c.error) << s.Disasm(r.code);
    // A refused text must also raise the sheet's error state, not just return an error. The sheet
    // is new in each round, so the state can only come from this text.
    EXPECT_TRUE(s.errors.error());
  }
}

// Where the fault lies, for the edit line's cursor (the leading "+" counts).
TEST(Compiler, ReportsWhereTheFaultIs) {
  // Positions count from 0. In +1+@FOO(2) the unknown name starts at its @, index 3; in "1 - 2"
  // the fault is the blank after the minus, also index 3; a wrong argument count points back to
  // the @ of the function, here index 0.
  Sheet s;
  EXPECT_EQ(s.engine.Compile("+1+@FOO(2)").position, 3);
  EXPECT_EQ(s.engine.Compile("1 - 2").position, 3);
  EXPECT_EQ(s.engine.Compile("@ABS(1,2)").position, 0);
}

TEST(Compiler, CodeReachesIndex239AndNoFurther) {
  // "1+1+...": 2 + 3k bytes of operands and operators before the end opcode.
  Sheet s;
  std::string text = "1";
  CompileResult last;
  // Each "+1" adds four bytes, three for the integer and one for the add, so the end opcode moves
  // through indexes 5, 9, 13 and so on until the compiler refuses the text.
  for (;;) {
    CompileResult r = s.engine.Compile(text);
    if (!r.ok()) {
      EXPECT_EQ(r.error, CompileError::kTooLong);
      break;
    }
    // Keeps the longest code that still compiled, for the checks after the loop.
    last = r;
    text += "+1";
  }
  EXPECT_LE(last.code.end_index(), kMaxEndIndex);
  // With steps of four, the last code that fits must end less than four bytes below the limit. A
  // larger gap would mean that the compiler gives up too early.
  EXPECT_GT(last.code.end_index(), kMaxEndIndex - 4);
}

struct RenderCase {
  const char* text;
  const char* rendered;
};

// Rendering gives text that compiles to the same code again.
TEST(Compiler, RendersTextThatCompilesBack) {
  // Text that would start with a reference or a string gets a leading plus, which leaves no opcode
  // of its own. That is why ++A1 keeps both signs: the first only opens the formula, the second is
  // the plus operator, and dropping one would lose an opcode. In @SUM(1 2,3) the call takes the
  // top two values, 2 and 3, so the 1 left below them is written in front, set off by a blank.
  const RenderCase cases[] = {
      {"+A1+B1", "+A1+B1"},
      {"a1*2", "+A1*2"},
      {"$FF", "255"},
      {"++A1", "++A1"},
      {"+-A1", "-A1"},
      {"1 -2", "1 -2"},
      {"1#2#3", "1 2 3"},
      {"@SUM(1 2,3)", "1 @SUM(2,3)"},
      {"(1+2)%", "(1+2)%"},
      {"@SUM(A1..A3,5)", "@SUM(A1..A3,5)"},
      {"@SUM(b2..a1)", "@SUM(B2..A1)"},
      {"-2^2", "-2^2"},
      {"2^-2", "2^-2"},
      {"-(2^2)", "-(2^2)"},
      {"2*3&4", "2*3&4"},
      {"1E20", "1E+20"},
      {"0.000001", "1E-06"},
      {"0.5", "0.5"},
      {"1#and#0", "1#AND#0"},
      {"1#OXX0", "1#OR#0"},
      {"1><2", "1<>2"},
      {"\"x\"", "+\"x\""},
      {"\"Mixed Case\"&A1", "+\"Mixed Case\"&A1"},
      {"ERR+1", "+ERR+1"},
      {"ERR..B2", "+ERR..B2"},
      {"A1.B2", "+A1..B2"},
      {"$A$1+A$1+$A1", "+$A$1+A$1+$A1"},
      {"@IF(A1>0,\"yes\",\"no\")", "@IF(A1>0,\"yes\",\"no\")"},
      {"@PI%", "@PI%"},
      {"5!%", "5!%"},
      {"--2", "--2"},
      {"12.5*40000", "12.5*40000"},
      // Constants render with every digit they keep, not their display.
      {"123456789.12-A1", "1.2345678912E+08-A1"},
      {"123456.789012", "123456.789012"},
      {"0.1+0.2", "0.1+0.2"},
      {"1000.0000000065", "1000.0000000065"},  // 14 digits where 13 are too coarse
      {"0.0000123456789012", "1.23456789012E-05"},  // past 13 decimals: scientific
  };
  for (const RenderCase& c : cases) {
    SCOPED_TRACE(c.text);
    Sheet s;
    CompileResult first = s.engine.Compile(c.text);
    ASSERT_TRUE(first.ok());
    std::string text = s.engine.Render(first.code);
    EXPECT_EQ(text, c.rendered);
    CompileResult again = s.engine.Compile(text);
    ASSERT_TRUE(again.ok()) << text;
    // The readable form is compared first so that a failure shows what differs; the byte
    // comparison after it also catches differences that the readable form may not show.
    EXPECT_EQ(s.Disasm(again.code), s.Disasm(first.code));
    EXPECT_TRUE(again.code == first.code);
  }
}

// Random constants, typed in every shape a user might: the code keeps the
// value typed (tidied), and rendering then compiling again gives the same
// code bytes and the same text.
TEST(Compiler, RandomConstantsSurviveRenderAndCompile) {
  // The fixed seed lets a failing constant come up again on the next run.
  std::mt19937_64 random(20240516);
  Sheet s;
  for (int i = 0; i < 20000; ++i) {
    char typed[64];
    switch (i % 3) {
      case 0: {  // any sheet number, written with 17 digits
        // Shifting by 24 leaves 40 random bits, which become a fraction below 1, so the
        // significand lies from 1 up to but not including 2. The exponent then runs from -125 to
        // 124, which keeps the value inside the range of a sheet number.
        const double significand = 1 + std::ldexp(static_cast<double>(random() >> 24), -40);
        const double value =
            std::ldexp(significand, static_cast<int>(random() % 250) - 125);
        // 17 significant digits are enough to name any double exactly, so strtod below reads back
        // the same value.
        std::snprintf(typed, sizeof typed, "%.17g", value);
        break;
      }
      case 1:  // a few decimals, as amounts are typed
        std::snprintf(typed, sizeof typed, "%llu.%02llu",
                      static_cast<unsigned long long>(random() % 10'000'000'000ULL),
                      static_cast<unsigned long long>(random() % 100));
        break;
      default:  // up to 15 digits anywhere around the decimal point
        // The precision is 0 to 14 decimals and the exponent -30 to 29. With few decimals the
        // digits can round to plain 0 or 1, so zero is covered as well.
        std::snprintf(typed, sizeof typed, "%.*fE%d", static_cast<int>(random() % 15),
                      static_cast<double>(random() % 1'000'000'000'000'000ULL) / 1e15,
                      static_cast<int>(random() % 60) - 30);
        break;
    }
    SCOPED_TRACE(typed);
    // The signs around the constant make its rendered form, perhaps with an exponent such as E+08,
    // stand between operators. In postfix order the constant still comes first, before the neg, so
    // its opcode stays at byte 2.
    const std::string text = std::string("-") + typed + "+A1";
    CompileResult first = s.engine.Compile(text);
    ASSERT_TRUE(first.ok()) << CompileErrorText(first.error);
    // Byte 0 counts the code, the first opcode is at 2.
    if (first.code[2] == opcode::kNumber) {
      // The eight bytes of the double follow the opcode. The comparison is exact on purpose: the
      // code must hold the typed value after tidying, with no further rounding.
      EXPECT_EQ(ReadDouble(first.code.data() + 3), TidyNumber(std::strtod(typed, nullptr)).value);
    } else {
      // Small whole numbers take the shorter integer opcode, so they have no double to read.
      EXPECT_EQ(first.code[2], opcode::kInteger);
    }
    const std::string rendered = s.engine.Render(first.code);
    CompileResult again = s.engine.Compile(rendered);
    ASSERT_TRUE(again.ok()) << rendered;
    // ASSERT stops at the first constant that fails instead of reporting thousands.
    ASSERT_TRUE(again.code == first.code) << rendered << "\n"
                                          << s.Disasm(first.code) << "\n"
                                          << s.Disasm(again.code);
    // The text has to settle after one rendering, or a formula would change each time it is edited
    // and stored again.
    EXPECT_EQ(s.engine.Render(again.code), rendered);
  }
}

// Every named built-in function compiles with its argument count and
// renders back, so the parser, the renderer and the descriptor table agree.
TEST(Compiler, EveryFunctionNameCompilesAndRenders) {
  Sheet s;
  const OpcodeTable& table = s.engine.opcodes();
  int named = 0;
  for (int op = opcode::kFirstFunction; op <= opcode::kLastBuiltin; ++op) {
    const FunctionDescriptor* d = table.FunctionOf(static_cast<uint8_t>(op));
    // These three opcodes lie within the function range but have no descriptor. Every other opcode
    // in the range must have one.
    if (op == 42 || op == 110 || op == 114) {
      EXPECT_EQ(d, nullptr) << op;
      continue;
    }
    ASSERT_NE(d, nullptr) << op;
    ++named;
    std::string text = "@";
    text += d->name;
    // A function that needs no arguments is written without parentheses, because the compiler
    // refuses an empty pair, as in @PI().
    if (d->min_args > 0) {
      text += "(";
      for (int i = 0; i < d->min_args; ++i) {
        // Arguments of kind r or l are given a range; every other kind is given the number 1.
        char kind = d->KindOf(i);
        text += i ? "," : "";
        text += kind == 'r' || kind == 'l' ? "A1..B2" : "1";
      }
      text += ")";
    }
    SCOPED_TRACE(text);
    CompileResult r = s.engine.Compile(text);
    ASSERT_TRUE(r.ok()) << CompileErrorText(r.error);
    // A function with a variable number of arguments has a count byte after its opcode, which puts
    // the opcode two bytes before the end instead of one. For @PI the opcode is at 2 and the end
    // at 3.
    int call_at = r.code.end_index() - (d->variable() ? 2 : 1);
    EXPECT_EQ(r.code[call_at], op);
    EXPECT_EQ(s.engine.Render(r.code), text);
  }
  // The range spans 110 opcodes, three of them without a function. Moving either end of the range
  // changes this count, so it must be updated together with the table.
  EXPECT_EQ(named, 107);
}

TEST(Compiler, ReferenceToEmptyCellMakesProtectedPlaceholder) {
  Sheet s;
  // FindCell gives 0 where there is no record, which shows that the record found below was made by
  // the compiler.
  ASSERT_EQ(s.store.FindCell(Sheet::At("Z99")), 0u);
  // Compiling alone creates the record, although the code is thrown away and no formula is stored
  // or evaluated. Callers must expect Compile to change the store.
  ASSERT_TRUE(s.engine.Compile("+Z99*2").ok());
  BlockHandle rec = s.store.FindCell(Sheet::At("Z99"));
  ASSERT_NE(rec, 0u);
  EXPECT_EQ(s.store.KindOfRecord(rec), CellKind::kBlank);
  EXPECT_EQ(s.store.FormatOf(rec), kDefaultFormat);
}

TEST(Compiler, StatusAndCursorWords) {
  Sheet s;
  // Both words are resolved while compiling: the code holds the plain integer 7 and a reference to
  // C5, so a later change of status or cursor does not reach code already compiled.
  s.engine.settings().status_value = [] { return 7.0; };
  s.engine.settings().cursor = [] { return Sheet::At("C5"); };
  CompileResult r = s.engine.Compile("STATUS+CURSOR");
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(s.Disasm(r.code), "int 7 | cell C5 | add | end");
}

TEST(Compiler, SeparatorsComeFromTheSettings) {
  Sheet s;
  // The argument separator comes first, then the decimal character. From here on "1,5" is the
  // single number 1.5, and the renderer has to write it that way too.
  ASSERT_TRUE(s.engine.settings().chars.Set(';', ','));
  CompileResult r = s.engine.Compile("@SUM(1,5;A1..A2)");
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(s.Disasm(r.code), "num 1.5 | range A2 A1 | SUM/2 | end");
  EXPECT_EQ(s.engine.Render(r.code), "@SUM(1,5;A1..A2)");
  // An argument count error, not a syntax error, shows that the semicolon was read as a separator
  // and two arguments were counted.
  EXPECT_EQ(s.engine.Compile("@ABS(1;2)").error, CompileError::kArgumentCount);
  // Refused separators leave the classes as they were.
  EXPECT_FALSE(s.engine.settings().chars.Set('+', '.'));
  EXPECT_FALSE(s.engine.settings().chars.Set(';', ';'));
  EXPECT_FALSE(s.engine.settings().chars.Set('.', ','));
  EXPECT_EQ(s.engine.settings().chars.argument_separator(), ';');
}

TEST(Compiler, PageFormAddresses) {
  Sheet s;
  // With 100 rows to a page, page B starts after row 100, so B:A51 is row 100 + 51 = 151.
  // Rendering divides the row up again with the same page length.
  s.engine.settings().page_length = 100;
  CompileResult r = s.engine.Compile("+B:A51");
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(s.Disasm(r.code), "cell A151 | end");
  EXPECT_EQ(s.engine.Render(r.code), "+B:A51");
}

// Range names come through the hooks; the code keeps only references.
TEST(Compiler, RangeNamesThroughTheHooks) {
  Sheet s;
  std::map<std::string, RangeRef> names = {
      {"TOTAL", RangeRef::Of(Sheet::At("A1"), Sheet::At("A3"))},
      {"GROWTH", RangeRef::Of(Sheet::At("B1"))},
  };
  // The map is case sensitive and holds capitals only, yet "growth" is found, so the compiler
  // passes names in upper case. An empty result means that the name is unknown, which becomes
  // kUnknownName for @NONAME below.
  s.engine.settings().names.range_of_name = [&](std::string_view n) -> std::optional<RangeRef> {
    auto it = names.find(std::string(n));
    if (it == names.end()) return std::nullopt;
    return it->second;
  };
  s.engine.settings().names.name_of_range = [&](RangeRef r) -> std::optional<std::string> {
    for (auto& [name, range] : names) {
      // Both sides are normalized because the code lists the last typed corner first: TOTAL is
      // stored as A1 to A3 but comes back from the code as A3 A1.
      if (range.Normalized() == r.Normalized()) return name;
    }
    return std::nullopt;
  };
  // "shown" is the text with range names and "edited" the text with addresses, chosen by the
  // second argument of Render. A dollar sign before a name makes both column and row absolute. A
  // user call keeps its name in both forms.
  const struct {
    const char* text;
    const char* code;
    const char* shown;
    const char* edited;
  } cases[] = {
      {"+growth*2", "cell B1 | int 2 | mul | end", "+GROWTH*2", "+B1*2"},
      {"$GROWTH", "cell $B$1 | end", "+$GROWTH", "+$B$1"},
      {"@SUM(TOTAL)", "range A3 A1 | SUM/1 | end", "@SUM(TOTAL)", "@SUM(A1..A3)"},
      {"@GROWTH(1,2)", "int 1 | int 2 | usercall B1/2 | end", "@GROWTH(1,2)", "@GROWTH(1,2)"},
      {"@TOTAL", "usercall A3 A1/0 | end", "@TOTAL", "@TOTAL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CompileResult r = s.engine.Compile(c.text);
    ASSERT_TRUE(r.ok()) << CompileErrorText(r.error);
    EXPECT_EQ(s.Disasm(r.code), c.code);
    EXPECT_EQ(s.engine.Render(r.code, true), c.shown);
    EXPECT_EQ(s.engine.Render(r.code, false), c.edited);
    // The text with addresses must compile back to the same bytes, including user calls, whose
    // names go through the hook again.
    EXPECT_TRUE(s.engine.Compile(s.engine.Render(r.code, false)).code == r.code);
  }
  EXPECT_EQ(s.engine.Compile("@NONAME(1)").error, CompileError::kUnknownName);
}

// Takes a complete code, header included: byte 0 holds the index of the end opcode and the first
// opcode is at byte 2. For example, {3, 0, add, end} ends at index 3.
FormulaCode Bytes(std::initializer_list<uint8_t> bytes) {
  std::vector<uint8_t> v(bytes);
  return FormulaCode::FromBytes(v);
}

// Code that puts a weaker expression under a stronger operator without
// recording parentheses (other programs write such code; a blank inside
// parentheses leaves it too) renders with the parentheses its value needs,
// and that text is stable.
TEST(Renderer, ParenthesisesWhatTheCodeComputes) {
  using Part = std::vector<uint8_t>;
  // An integer operand is its opcode and two bytes, low byte first, so this helper covers values
  // up to 255.
  auto i = [](uint8_t v) { return Part{opcode::kInteger, v, 0}; };
  auto code = [](std::initializer_list<Part> parts) {
    std::vector<uint8_t> body;
    for (const Part& p : parts) body.insert(body.end(), p.begin(), p.end());
    body.push_back(opcode::kEnd);
    // Two header bytes come before the body, so its last byte, the end opcode, lands at
    // body.size() + 1. For 1+2 the body is 3 + 3 + 1 + 1 = 8 bytes and byte 0 is 9.
    std::vector<uint8_t> all{static_cast<uint8_t>(body.size() + 1), 0};
    all.insert(all.end(), body.begin(), body.end());
    return FormulaCode::FromBytes(all);
  };
  // Parentheses appear only where reading the text back would group it differently. 1-(2-3) needs
  // them because equal operators group to the left; 1+2-3 does not, although the subtraction runs
  // first, because minus binds more tightly than plus. A minus on the left of & needs them, as &
  // would otherwise take the operand first.
  const struct {
    FormulaCode code;
    const char* text;
  } cases[] = {
      {code({i(1), i(2), i(3), {opcode::kAdd}, {opcode::kMultiply}}), "1*(2+3)"},
      {code({i(1), i(2), {opcode::kAdd}, i(3), {opcode::kMultiply}}), "(1+2)*3"},
      {code({i(1), i(2), {opcode::kSubtract}, i(3), {opcode::kSubtract}}), "1-2-3"},
      {code({i(1), i(2), i(3), {opcode::kSubtract}, {opcode::kSubtract}}), "1-(2-3)"},
      {code({i(1), i(2), i(3), {opcode::kSubtract}, {opcode::kAdd}}), "1+2-3"},
      {code({i(2), i(2), {opcode::kPower}, {opcode::kNegate}}), "-(2^2)"},
      {code({i(2), {opcode::kNegate}, i(2), {opcode::kPower}}), "-2^2"},
      {code({i(2), {opcode::kPlus}, {opcode::kNegate}}), "-+2"},
      {code({i(1), i(2), {opcode::kAdd}, {opcode::kPercent}}), "(1+2)%"},
      {code({i(1), {opcode::kNegate}, i(2), {opcode::kConcat}}), "(-1)&2"},
      {code({i(5), i(0), {opcode::kNegate}, {opcode::kConcat}}), "5&-0"},
      // The "-" left open at the end of 5&-0 would take the next & too.
      {code({i(5), i(0), {opcode::kNegate}, {opcode::kConcat}, i(1), {opcode::kConcat}}),
       "(5&-0)&1"},
  };
  Sheet s;
  for (const auto& c : cases) {
    SCOPED_TRACE(s.Disasm(c.code));
    std::string text = s.engine.Render(c.code);
    EXPECT_EQ(text, c.text);
    CompileResult again = s.engine.Compile(text);
    ASSERT_TRUE(again.ok());
    // Only the text is compared here. The text now has parentheses, which the compiler records as
    // opcodes that the hand-built code lacked, so the bytes may differ.
    EXPECT_EQ(s.engine.Render(again.code), text);
  }
  // "1*(7+6 5)": the parentheses hold 5 alone, the product is 13*5.
  s.Formula("A1", "1*(7+6 5)");
  EXPECT_EQ(s.Value("A1"), "65");
  std::string text = s.engine.Render(s.engine.Compile("1*(7+6 5)").code);
  // The 1 stays below as a value of its own and is written in front. The multiplication takes 7+6
  // and the parenthesized 5, and the sum needs parentheses of its own because plus is weaker than
  // *.
  EXPECT_EQ(text, "1 (7+6)*(5)");
  s.Formula("A2", text);
  EXPECT_EQ(s.Value("A2"), "65");
}

TEST(Renderer, MarksCodeItCannotWriteBack) {
  Sheet s;
  // Each argument takes 9 bytes of code but 16 characters of text. The 25 of them fit in the code,
  // which ends at index 2 + 225 + 2 = 229, while the text would be 430 characters long, so it is
  // the rendering that overflows.
  std::string long_args = "@SUM(";
  for (int i = 0; i < 25; ++i) long_args += (i ? "," : "") + std::string("1.2345678901E-20");
  long_args += ")";
  CompileResult wide = s.engine.Compile(long_args);
  ASSERT_TRUE(wide.ok());
  // Render reports trouble within the text it returns. An unknown opcode gives UKW, and each
  // operand missing from the stack gives ReFN, so a lone add shows two. Where byte 0 does not lead
  // to an end opcode, as with 250 in a three-byte code, the whole text is <LERR>. Opcode 42 adds
  // nothing, and the 1 before it is rendered as usual.
  const struct {
    FormulaCode code;
    const char* text;
  } cases[] = {
      {Bytes({6, 0, opcode::kInteger, 1, 0, 200, opcode::kEnd}), "+UKW"},
      {Bytes({3, 0, opcode::kAdd, opcode::kEnd}), "+ReFN+ReFN"},
      {Bytes({4, 0, opcode::kInteger, 1, 0}), "<LERR>"},
      {Bytes({5, 0, opcode::kString, 'a', 'b', opcode::kEnd}), "<LERR>"},
      {Bytes({250, 0, opcode::kEnd}), "<LERR>"},
      {Bytes({6, 0, opcode::kInteger, 1, 0, 42, opcode::kEnd}), "1"},  // opcode without text
      {Bytes({2, 0, opcode::kEnd}), ""},
      {wide.code, "OVERFLOW"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(s.engine.Render(c.code), c.text) << s.Disasm(c.code);
  }
}

}  // namespace
}  // namespace planix
