/*
 * Translates formula text into postfix byte code in one pass with an operator stack. Run takes
 * tokens from the Tokenizer; operands are written as soon as they are read, while operators,
 * parentheses and calls wait on the stack until an operator of equal or lower strength, a closing
 * parenthesis or the end of the text releases them. Word and Function resolve names through the
 * settings and may have the sheet supply nodes for referenced cells. The first failure is recorded
 * with its text position and ends the parse; without one, Run fills in the leading bytes and the
 * end opcode.
 */
#include "formula/compiler.h"

#include <cmath>
#include <optional>
#include <vector>

#include "formula/number_syntax.h"
#include "formula/operator_opcodes.h"
#include "formula/tokenizer.h"

namespace planix {
namespace {

// One reference of a range or cell operand, before its node is known.
struct PendingRef {
  CellRef cell;
  bool column_absolute = false;
  bool row_absolute = false;
  bool invalid = false;  // the word ERR
};

// An operator waiting for its right operand, or a marker for an open parenthesis or call. Markers
// stop PopWhileAtLeast by their kind, so operators outside a group stay put until the group is
// closed.
struct StackEntry {
  enum class Kind : uint8_t { kOperator, kParen, kCall } kind = Kind::kOperator;
  Operator op = Operator::kBlank;
  int strength = 0;  // markers 0: never popped by an operator
  // kCall:
  int function = -1;  // opcode, or -1 for a user call
  // Argument separators seen directly inside this call; CloseGroup derives the argument count from
  // it.
  int separators = 0;
  RangeRef user_range;
  bool user_absolute = false;
  int position = 0;
};

// State of one compilation, good for a single Run: the code, the stack and the placeholder list
// are never reset.
class Parse {
 public:
  Parse(const OpcodeTable& table, const FormulaSettings& settings, SheetView& sheet)
      : table_(table), settings_(settings), sheet_(sheet) {}

  CompileResult Run(std::string_view text);

 private:
  // Keeps the first error only, so a later failure on the way out cannot replace the real cause.
  // Returns false in every case, which lets callers return it directly.
  bool Fail(CompileError e, int position) {
    if (error_ == CompileError::kNone) error_ = e, error_position_ = position;
    return false;
  }
  // pos_ itself may reach kMaxEndIndex but not pass it, because Run still writes the end opcode at
  // pos_ without another check.
  bool Room(int bytes) const { return pos_ + bytes <= kMaxEndIndex; }
  bool Emit(uint8_t b, int position) {
    if (!Room(1)) return Fail(CompileError::kTooLong, position);
    code_[pos_++] = b;
    return true;
  }
  // Checks the space for the whole run of bytes first, so a constant or reference is never written
  // in part.
  bool EmitBytes(const uint8_t* p, int k, int position) {
    if (!Room(k)) return Fail(CompileError::kTooLong, position);
    for (int i = 0; i < k; ++i) code_[pos_++] = p[i];
    return true;
  }
  // The limit covers waiting operators and markers together, so deep nesting and long chains of
  // prefix signs both count against it.
  bool Push(const StackEntry& e) {
    if (static_cast<int>(stack_.size()) >= Compiler::kMaxOperatorStack) {
      return Fail(CompileError::kOperatorStack, e.position);
    }
    stack_.push_back(e);
    return true;
  }
  // Operators without an opcode (negative OpcodeOf) leave the stack without writing anything, and
  // that counts as success.
  bool EmitOperator(const StackEntry& e) {
    int op = OpcodeOf(e.op);
    return op < 0 || Emit(static_cast<uint8_t>(op), e.position);
  }
  bool PopWhileAtLeast(int strength);
  StackEntry* InnermostMarker();

  bool Number(const Token& t);
  bool Word(const Token& t);
  bool Function(const Token& t, Tokenizer& tokens);
  bool CloseGroup(const Token& t);
  bool Postfix(std::string_view chars, int position);
  bool EmitConstant(double value, int position);
  bool EmitReference(const PendingRef& r, int position);
  bool EmitOperand(const PendingRef& first, const PendingRef* second, int position);
  bool EmitUserCall(const StackEntry& call, int argc);
  bool RangeOfName(std::string_view word, RangeRef& range, bool& absolute);

  const OpcodeTable& table_;
  const FormulaSettings& settings_;
  SheetView& sheet_;
  FormulaCode result_;
  // Points into this object's own result_, so a copied Parse would write into the buffer of the
  // one it was copied from.
  uint8_t* code_ = result_.data();
  // Code starts at index 2; the first two bytes are filled in at the end of Run, when the length
  // is known.
  int pos_ = 2;
  std::vector<StackEntry> stack_;
  CompileError error_ = CompileError::kNone;
  int error_position_ = 0;
  std::vector<CellRef> placeholders_;
};

CompileResult Parse::Run(std::string_view text) {
  Tokenizer tokens(text, settings_.chars);
  // True where an operand must come next: at the start, after an operator and after an opening
  // parenthesis. It is what tells a sign from a subtraction and refuses two operands in a row.
  bool expect_operand = true;
  bool ended_by_final_blank = false;
  for (;;) {
    Token t = tokens.Next();
    if (t.kind == TokenKind::kEnd) break;
    ended_by_final_blank = false;
    bool ok = true;
    switch (t.kind) {
      case TokenKind::kError:
        ok = Fail(CompileError::kBadString, t.position);
        break;
      case TokenKind::kWord:
      case TokenKind::kNumber:
      case TokenKind::kString:
      case TokenKind::kFunction:
        if (!expect_operand) {
          ok = Fail(CompileError::kSyntax, t.position);
          break;
        }
        if (t.kind == TokenKind::kWord) {
          ok = Word(t) && Postfix(t.postfix, t.position);
        } else if (t.kind == TokenKind::kNumber) {
          ok = Number(t) && Postfix(t.postfix, t.position);
        } else if (t.kind == TokenKind::kString) {
          // The characters go in without a length and are closed by a 0 byte.
          ok = Emit(opcode::kString, t.position) &&
               EmitBytes(reinterpret_cast<const uint8_t*>(t.text.data()),
                         static_cast<int>(t.text.size()), t.position) &&
               Emit(0, t.position);
        } else {
          ok = Function(t, tokens);
          // Function has already taken the "(" and pushed the call, so the next token must begin
          // the first argument. An immediate ")" is therefore a syntax error.
          if (ok && t.args_follow) {
            expect_operand = true;  // inside the argument list
            break;
          }
        }
        expect_operand = false;
        break;
      case TokenKind::kOpen:
        if (!expect_operand) {
          ok = Fail(CompileError::kSyntax, t.position);
          break;
        }
        ok = Push({StackEntry::Kind::kParen, Operator::kBlank, 0, -1, 0, {}, false, t.position});
        break;
      case TokenKind::kClose:
        if (expect_operand) {
          ok = Fail(CompileError::kSyntax, t.position);
          break;
        }
        ok = CloseGroup(t);
        break;
      case TokenKind::kPostfix:
        if (expect_operand) {
          ok = Fail(CompileError::kSyntax, t.position);
          break;
        }
        ok = Postfix(std::string_view(&t.postfix_char, 1), t.position);
        break;
      case TokenKind::kOperator:
        if (expect_operand) {
          // Only "-" and "+" may stand where an operand belongs. A prefix
          // operator pops nothing: it has no left operand to close.
          if (t.op == Operator::kSubtract || t.op == Operator::kAdd) {
            // The sign waits on the stack until its operand is written: -A1 gives the cell
            // operand, then the negate opcode.
            Operator prefix = t.op == Operator::kSubtract ? Operator::kNegate : Operator::kPlus;
            ok = Push({StackEntry::Kind::kOperator,
                       prefix,
                       Strength(prefix),
                       -1,
                       0,
                       {},
                       false,
                       t.position});
          } else {
            ok = Fail(CompileError::kSyntax, t.position);
          }
          break;
        }
        if (t.op == Operator::kXNot) {
          ok = Fail(CompileError::kSyntax, t.position);
          break;
        }
        // Equal strength pops too, which makes operators group from the left: 1-2-3 is written as
        // 1 2 - 3 -, that is (1-2)-3.
        ok = PopWhileAtLeast(Strength(t.op));
        if (ok && t.op == Operator::kSeparator) {
          // A separator is legal only when the nearest open group is a call. Inside plain
          // parentheses, or outside any group, it is a syntax error.
          StackEntry* marker = InnermostMarker();
          if (marker == nullptr || marker->kind != StackEntry::Kind::kCall) {
            ok = Fail(CompileError::kSyntax, t.position);
            break;
          }
          ++marker->separators;
        }
        ok =
            ok &&
            Push({StackEntry::Kind::kOperator, t.op, Strength(t.op), -1, 0, {}, false, t.position});
        expect_operand = true;
        // A blank counts as an operator here, so one that ends the text leaves expect_operand
        // true. This flag lets the check after the loop accept that case; each new token clears
        // it.
        ended_by_final_blank = t.final_blank;
        break;
      case TokenKind::kEnd:
        break;
    }
    if (!ok) break;
  }
  // Catches empty text as well as a formula that stops after an operator; the error is placed at
  // the end of the text.
  if (error_ == CompileError::kNone && expect_operand && !ended_by_final_blank) {
    Fail(CompileError::kSyntax, static_cast<int>(text.size()));
  }
  if (error_ == CompileError::kNone) {
    while (!stack_.empty()) {
      StackEntry e = stack_.back();
      stack_.pop_back();
      // A marker still on the stack is a parenthesis or call that was never closed; its own
      // position is reported.
      if (e.kind != StackEntry::Kind::kOperator) {
        Fail(CompileError::kParentheses, e.position);
        break;
      }
      if (!EmitOperator(e)) break;
    }
  }
  CompileResult r;
  // Handed over before the error check, so the caller also learns of cells brought into being by a
  // formula that then failed.
  r.placeholders = std::move(placeholders_);
  if (error_ != CompileError::kNone) {
    r.error = error_;
    r.position = error_position_;
    return r;
  }
  code_[pos_] = opcode::kEnd;
  // Byte 0 holds the index of the end opcode. A lone integer constant fills indexes 2 to 4, so the
  // end opcode lands at 5 and byte 0 is 5.
  code_[0] = static_cast<uint8_t>(pos_);
  code_[1] = 0;
  r.code = result_;
  return r;
}

// Writes waiting operators, newest first, down to the first weaker one or the nearest marker.
bool Parse::PopWhileAtLeast(int strength) {
  while (!stack_.empty() && stack_.back().kind == StackEntry::Kind::kOperator &&
         stack_.back().strength >= strength) {
    StackEntry e = stack_.back();
    stack_.pop_back();
    if (!EmitOperator(e)) return false;
  }
  return true;
}

// Looks past waiting operators for the nearest open group. The pointer goes into stack_, so it
// must not be used after a Push.
StackEntry* Parse::InnermostMarker() {
  for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
    if (it->kind != StackEntry::Kind::kOperator) return &*it;
  }
  return nullptr;
}

// Completes the innermost group. Its remaining operators are written first, so the opcode for the
// parentheses or the call follows the code of everything inside.
bool Parse::CloseGroup(const Token& t) {
  if (!PopWhileAtLeast(0)) return false;
  if (stack_.empty()) return Fail(CompileError::kParentheses, t.position);
  StackEntry marker = stack_.back();
  stack_.pop_back();
  if (marker.kind == StackEntry::Kind::kParen) return Emit(opcode::kParens, t.position);
  // Two separators mean three arguments. Run refuses ")" where an operand is due, so at least one
  // argument is present here.
  int argc = marker.separators + 1;
  if (marker.function < 0) return EmitUserCall(marker, argc);
  const FunctionDescriptor* d = table_.FunctionOf(static_cast<uint8_t>(marker.function));
  if (argc < d->min_args || argc > d->max_args) {
    return Fail(CompileError::kArgumentCount, marker.position);
  }
  if (!Emit(static_cast<uint8_t>(marker.function), marker.position)) return false;
  // The count byte follows the opcode only for functions that take a varying number of arguments.
  return !d->variable() || Emit(static_cast<uint8_t>(argc), marker.position);
}

bool Parse::Postfix(std::string_view chars, int position) {
  for (char c : chars) {
    if (!Emit(c == '%' ? opcode::kPercent : opcode::kFactorial, position)) return false;
  }
  return true;
}

bool Parse::EmitConstant(double value, int position) {
  // Whole numbers from -32766 to 32766 take 3 bytes, everything else 9. Thus 32766 is stored as an
  // integer, while 32767 and 1.5 are stored as doubles.
  if (value > -32767.0 && value < 32767.0 && value == std::trunc(value)) {
    uint8_t b[3] = {opcode::kInteger, 0, 0};
    WriteU16(b + 1, static_cast<uint16_t>(static_cast<int16_t>(value)));
    return EmitBytes(b, 3, position);
  }
  uint8_t b[9] = {opcode::kNumber};
  WriteDouble(b + 1, value);
  return EmitBytes(b, 9, position);
}

bool Parse::Number(const Token& t) {
  std::optional<double> v = ParseNumberSyntax(t.text, settings_.chars.decimal_char());
  if (!v) return Fail(CompileError::kBadNumber, t.position);
  std::optional<double> c = FormulaConstant(*v);
  if (!c) return Fail(CompileError::kBadNumber, t.position);
  return EmitConstant(*c, t.position);
}

// Asks the sheet for the cell's node and writes the encoded reference. An invalid reference leaves
// the sheet alone and encodes a default CodeReference.
bool Parse::EmitReference(const PendingRef& r, int position) {
  CodeReference ref;
  if (!r.invalid) {
    // The cell's state must be read before NodeForReference, which may bring it into existence.
    // Only cells that newly exist are listed, so a second reference to the same cell adds no
    // second entry.
    const NodeHandle before = sheet_.FindNode(r.cell);
    const bool empty = before == 0 || !sheet_.Read(before).exists;
    ref.node = sheet_.NodeForReference(r.cell);
    if (ref.node == 0) return Fail(CompileError::kNoCell, position);
    if (empty && sheet_.Read(ref.node).exists) placeholders_.push_back(r.cell);
    ref.column_absolute = r.column_absolute;
    ref.row_absolute = r.row_absolute;
  }
  uint8_t b[kReferenceBytes];
  WriteU32(b, ref.Encode());
  return EmitBytes(b, kReferenceBytes, position);
}

// One reference (second == nullptr) or a range: the corner written after
// the dots is stored first.
bool Parse::EmitOperand(const PendingRef& first, const PendingRef* second, int position) {
  if (second == nullptr) {
    // Space for the whole operand is checked before EmitReference runs, so an operand that cannot
    // fit makes no cells in the sheet.
    return Room(1 + kReferenceBytes)
               ? Emit(opcode::kCell, position) && EmitReference(first, position)
               : Fail(CompileError::kTooLong, position);
  }
  if (!Room(1 + 2 * kReferenceBytes)) return Fail(CompileError::kTooLong, position);
  return Emit(opcode::kRange, position) && EmitReference(*second, position) &&
         EmitReference(first, position);
}

// Looks a word up as a range name; a leading "$" is removed first and makes the reference
// absolute. An unset hook, an unknown name or an invalid range all give false.
bool Parse::RangeOfName(std::string_view word, RangeRef& range, bool& absolute) {
  if (!settings_.names.range_of_name) return false;
  absolute = !word.empty() && word.front() == '$';
  if (absolute) word.remove_prefix(1);
  if (word.empty()) return false;
  std::optional<RangeRef> r = settings_.names.range_of_name(word);
  if (!r || !r->IsValid()) return false;
  range = *r;
  return true;
}

// Tries the meanings of a word in a fixed order: STATUS, address, CURSOR, ERR, range name, "$"
// number. An earlier meaning hides a later one, so a range name that reads as an address is never
// looked up.
bool Parse::Word(const Token& t) {
  std::string_view w = t.text;
  if (w == "STATUS") {
    double status = settings_.status_value ? settings_.status_value() : 0.0;
    std::optional<double> c = FormulaConstant(status);
    return c ? EmitConstant(*c, t.position) : Fail(CompileError::kBadNumber, t.position);
  }
  ParsedRange parsed = ParseRangeAddress(w, settings_.page_length);
  // An address beyond the sheet is an error at once and is not tried as a name.
  if (parsed.status == AddressStatus::kOutOfRange) {
    return Fail(CompileError::kOutOfRange, t.position);
  }
  auto pending = [](const ParsedAddress& a) {
    return PendingRef{a.cell, a.column_absolute, a.row_absolute, false};
  };
  if (parsed.status == AddressStatus::kOk) {
    PendingRef first = pending(parsed.first);
    if (!parsed.has_dots) return EmitOperand(first, nullptr, t.position);
    PendingRef second = pending(parsed.second);
    return EmitOperand(first, &second, t.position);
  }
  if (w == "CURSOR") {
    CellRef cursor = settings_.cursor ? settings_.cursor() : CellRef{};
    if (!cursor.IsValid()) return Fail(CompileError::kOutOfRange, t.position);
    return EmitOperand(PendingRef{cursor}, nullptr, t.position);
  }
  // ERR is what a deleted reference renders as; reading it back keeps the
  // formula as it was, invalid reference included.
  const PendingRef invalid{{}, false, false, true};
  if (w == "ERR") return EmitOperand(invalid, nullptr, t.position);
  size_t dots = w.find("..");
  if (dots != std::string_view::npos) {
    std::string_view a = w.substr(0, dots), b = w.substr(dots + 2);
    if (a == "ERR" || b == "ERR") {
      // Each corner may be ERR or a plain cell address, as in ERR..B5. If either is neither, the
      // word goes on to the name lookup.
      auto corner = [&](std::string_view s, PendingRef& out) {
        if (s == "ERR") return out = invalid, true;
        ParsedAddress p = ParseCellAddress(s, settings_.page_length);
        if (p.status != AddressStatus::kOk) return false;
        out = pending(p);
        return true;
      };
      PendingRef first, second;
      if (corner(a, first) && corner(b, second)) return EmitOperand(first, &second, t.position);
    }
  }
  RangeRef range;
  bool absolute = false;
  if (RangeOfName(w, range, absolute)) {
    PendingRef first{range.First(), absolute, absolute, false};
    // A name for a single cell compiles to a cell operand, not to a range of one cell.
    if (range.First() == range.Last()) return EmitOperand(first, nullptr, t.position);
    PendingRef second{range.Last(), absolute, absolute, false};
    return EmitOperand(first, &second, t.position);
  }
  // "$" and hexadecimal digits, when the text is neither address nor name.
  if (w.size() >= 2 && w.front() == '$' && w.size() <= 9) {
    uint32_t value = 0;
    bool hex = true;
    for (char c : w.substr(1)) {
      uint8_t u = static_cast<uint8_t>(c);
      if (!settings_.chars.IsHexDigit(u)) {
        hex = false;
        break;
      }
      value = value * 16 + static_cast<uint32_t>(u <= '9' ? u - '0' : u - 'A' + 10);
    }
    if (hex) {
      std::optional<double> c = FormulaConstant(static_cast<double>(value));
      return c ? EmitConstant(*c, t.position) : Fail(CompileError::kBadNumber, t.position);
    }
  }
  return Fail(CompileError::kUnknownName, t.position);
}

// Resolves the name and either opens a call for CloseGroup to finish or, without an argument list,
// writes the call at once. A function opcode takes precedence over a range name.
bool Parse::Function(const Token& t, Tokenizer& tokens) {
  int op = table_.FindFunction(t.text);
  StackEntry call{StackEntry::Kind::kCall, Operator::kBlank, 0, op, 0, {}, false, t.position};
  if (op < 0) {
    // A range name that is no function calls the user function of its range.
    RangeRef range;
    bool absolute = false;
    if (t.text.empty() || t.text.front() == '$' || !RangeOfName(t.text, range, absolute)) {
      return Fail(CompileError::kUnknownName, t.position);
    }
    call.user_range = range;
  }
  if (t.args_follow) {
    // Consumed here so that Run does not also push it as a plain parenthesis, which would need a
    // second ")".
    Token open = tokens.Next();  // the "(" right after the name
    (void)open;
    return Push(call);
  }
  if (op < 0) return EmitUserCall(call, 0) && Postfix(t.postfix, t.position);
  const FunctionDescriptor* d = table_.FunctionOf(static_cast<uint8_t>(op));
  // Written without parentheses, a function must accept zero arguments.
  if (d->min_args != 0) return Fail(CompileError::kArgumentCount, t.position);
  return Emit(static_cast<uint8_t>(op), t.position) && Postfix(t.postfix, t.position);
}

// Writes the opcode, the number of references (1 or 2), the references with the last corner first,
// and the argument count. The arguments' own code already stands before it.
bool Parse::EmitUserCall(const StackEntry& call, int argc) {
  const RangeRef& r = call.user_range;
  bool single = r.First() == r.Last();
  int bytes = 2 + (single ? 1 : 2) * kReferenceBytes + 1;
  // Covers the whole call, which is why the results of the next two Emit calls can be ignored.
  if (!Room(bytes)) return Fail(CompileError::kTooLong, call.position);
  // The count is stored in a single byte.
  if (argc > 255) return Fail(CompileError::kArgumentCount, call.position);
  Emit(opcode::kUserCall, call.position);
  Emit(single ? 1 : 2, call.position);
  PendingRef first{r.First()};
  if (single) {
    if (!EmitReference(first, call.position)) return false;
  } else {
    PendingRef second{r.Last()};
    if (!EmitReference(second, call.position) || !EmitReference(first, call.position)) return false;
  }
  return Emit(static_cast<uint8_t>(argc), call.position);
}

}  // namespace

std::string_view CompileErrorText(CompileError error) {
  switch (error) {
    case CompileError::kNone:
      return "";
    case CompileError::kSyntax:
      return "Syntax error";
    case CompileError::kUnknownName:
      return "Unknown name";
    case CompileError::kArgumentCount:
      return "Wrong number of arguments";
    case CompileError::kParentheses:
      return "Unbalanced parentheses";
    case CompileError::kOperatorStack:
      return "Formula too complex";
    case CompileError::kTooLong:
      return "Formula too long";
    case CompileError::kBadNumber:
      return "Bad number";
    case CompileError::kBadString:
      return "Bad string";
    case CompileError::kOutOfRange:
      return "Out of Range";
    case CompileError::kNoCell:
      return "Unable to Allocate Cell";
  }
  return "";
}

// Each call builds a new Parse, so no code, stack or error carries over from one formula to the
// next.
CompileResult Compiler::Compile(std::string_view text) {
  Parse parse(table_, settings_, sheet_);
  return parse.Run(text);
}

}  // namespace planix
