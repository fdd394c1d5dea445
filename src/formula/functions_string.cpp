// String functions on CP437 bytes. Text arguments are text(x): a string as
// it is, a number as its read-back text. Results are cut to 240 characters.
#include <cmath>

#include "formula/fn_text.h"
#include "formula/function_call.h"
#include "formula/function_descriptor.h"
#include "formula/real_math.h"
#include "store/number_text.h"

namespace planix {
namespace {

char DecimalChar(FunctionCall& call) {
  return call.evaluator().settings().chars.decimal_char();
}
int Int(FunctionCall& call, int i) {
  return static_cast<int>(call.number(i));
}

void Length(FunctionCall& call) {
  call.SetNumber(static_cast<double>(call.text(0).size()));
}
void Val(FunctionCall& call) {
  call.SetNumber(ValOf(call.text(0), DecimalChar(call)));
}

// x with int(n) decimals and no leading blanks (a negative n counts as 0).
void Str(FunctionCall& call) {
  call.SetText(FixedText(call.number(0), Int(call, 1), DecimalChar(call)));
}

// One character of code int(n); ERR when n is not a code 0..255 (a large n
// would otherwise become the small integer 1).
void Chr(FunctionCall& call) {
  double n = call.number(0);
  if (!(std::fabs(n) < 32767.0)) return call.SetError();
  int code = SmallInteger(n);
  if (code < 0 || code > 255) return call.SetError();
  call.SetText(std::string(1, static_cast<char>(code)));
}

void Ord(FunctionCall& call) {
  std::string_view s = call.text(0);
  call.SetNumber(s.empty() ? 0 : static_cast<unsigned char>(s.front()));
}

void Mid(FunctionCall& call) {
  call.SetText(MidOf(call.text(0), Int(call, 1), Int(call, 2)));
}
void Left(FunctionCall& call) {
  call.SetText(LeftOf(call.text(0), Int(call, 1)));
}
void Right(FunctionCall& call) {
  call.SetText(RightOf(call.text(0), Int(call, 1)));
}

// The text stops growing at 240 characters, however large n is.
void Repeat(FunctionCall& call) {
  call.SetText(RepeatOf(call.text(0), Int(call, 1), kMaxStringLength));
}

void Find(FunctionCall& call) {
  call.SetNumber(FindOf(call.text(0), call.text(1), Int(call, 2)));
}
void Exact(FunctionCall& call) {
  call.SetNumber(call.text(0) == call.text(1) ? 1 : 0);
}
void Upper(FunctionCall& call) {
  call.SetText(UpperOf(call.text(0)));
}
void Lower(FunctionCall& call) {
  call.SetText(LowerOf(call.text(0)));
}
void Proper(FunctionCall& call) {
  call.SetText(ProperOf(call.text(0)));
}
void Trim(FunctionCall& call) {
  call.SetText(TrimOf(call.text(0)));
}
void Replace(FunctionCall& call) {
  call.SetText(call.text(0));
}

constexpr FunctionDescriptor kString[] = {
    {"LENGTH", 70, 1, 1, "s", Length},    {"VAL", 71, 1, 1, "s", Val},
    {"STR", 72, 2, 2, "ni", Str},         {"MID", 73, 3, 3, "sii", Mid},
    {"CHR", 74, 1, 1, "n", Chr},          {"ORD", 75, 1, 1, "s", Ord},
    {"FIND", 76, 3, 3, "ssi", Find},      {"REPEAT", 101, 2, 2, "si", Repeat},
    {"UPPER", 102, 1, 1, "s", Upper},     {"LOWER", 103, 1, 1, "s", Lower},
    {"LEFT", 104, 2, 2, "si", Left},      {"RIGHT", 105, 2, 2, "si", Right},
    {"REPLACE", 106, 1, 1, "s", Replace}, {"PROPER", 107, 1, 1, "s", Proper},
    {"TRIM", 109, 1, 1, "s", Trim},       {"EXACT", 113, 2, 2, "ss", Exact},
};

}  // namespace

std::span<const FunctionDescriptor> StringFunctions() {
  return kString;
}

}  // namespace planix
