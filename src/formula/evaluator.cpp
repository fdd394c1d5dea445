/*
 * Runs formula code on a stack of slots. EvaluateCell runs a cell's stored code and hands the
 * result to the sheet, while EvaluateCode runs a caller's code and returns the value. Run pushes
 * operands and lets Binary and Call replace them with results. The text of string slots lies in
 * the frame's arena in stack order, so popping slots also cuts the text back. A function body may
 * start another evaluation, which takes the frame of the next depth. In batch mode range readings
 * are kept between formulas, and must be dropped once a cell in them may have changed.
 */
#include "formula/evaluator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <span>

#include "formula/function_call.h"
#include "formula/real_math.h"
#include "formula/store_sheet.h"
#include "store/number_text.h"
#include "store/real_number.h"

namespace planix {

// The working memory of one evaluation. A frame belongs to a depth and serves later evaluations
// there too; AcquireFrame clears only the slots and the arena, so the other members hold old
// contents until they are set.
struct Evaluator::Frame {
  // The value stack of one frame. Its bound holds because every opcode
  // pushes at most one slot (an operator or a call pops its operands first)
  // and code has at most kMaxCodeBytes bytes.
  class SlotStack {
   public:
    static constexpr size_t kCapacity = kMaxCodeBytes;

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    void clear() { size_ = 0; }
    // There is no bound check: an opcode that pushed more than one slot net would break the limit
    // explained above.
    void push_back(const Slot& s) { slots_[size_++] = s; }
    void resize(size_t n) { size_ = n; }
    Slot& back() { return slots_[size_ - 1]; }
    const Slot& back() const { return slots_[size_ - 1]; }
    Slot& operator[](size_t i) { return slots_[i]; }
    const Slot& operator[](size_t i) const { return slots_[i]; }

   private:
    std::array<Slot, kCapacity> slots_;
    size_t size_ = 0;
  };

  // The running code: the stored bytes of a cell, the caller's code, or
  // `copy` once a body that may store cells is about to run.
  const uint8_t* code = nullptr;
  FormulaCode copy;
  SlotStack slots;
  // Text of the string slots, end to end in stack order; a slot holds its start and length.
  std::string arena;
  std::string scratch;
  std::vector<FunctionArg> args;
  // Text made from number arguments for functions that want strings; the arguments hold views into
  // it.
  std::vector<std::string> arg_texts;
};

namespace {

// A number result: tidied, so a fault of the real arithmetic is ERR.
struct Tidied {
  double value;
  bool error;
};
Tidied Tidy(double v) {
  TidyResult t = TidyNumber(v);
  return {t.value, t.error};
}

// The first differing byte decides. If one text begins the other, the shorter comes first, so "ab"
// is less than "abc".
int CompareTexts(std::string_view a, std::string_view b) {
  size_t n = std::min(a.size(), b.size());
  // An empty view may have a null pointer, which memcmp must not be given even for zero bytes.
  int c = n ? std::memcmp(a.data(), b.data(), n) : 0;  // bytes compare as unsigned
  if (c != 0) return c;
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

}  // namespace

// Tidied like an operator's result, so a body can pass on the raw outcome of its arithmetic.
void FunctionCall::SetNumber(double value) {
  TidyResult t = TidyNumber(value);
  result_ = t.error ? EvalValue::Error() : EvalValue::Number(t.value);
}

// A text that is too long is cut, not turned into an error.
void FunctionCall::SetText(std::string_view text) {
  result_ = EvalValue::Text(text.substr(0, kMaxStringLength));
}

// The error test comes first because an argument in error still has a type and a number, which
// would otherwise pass as a plain value.
void FunctionCall::SetValue(const FunctionArg& a) {
  if (a.error) {
    SetError();
  } else if (a.is_string()) {
    SetText(a.text);
  } else {
    SetNumber(a.number);
  }
}

// The cast is done once here. store_sheet_ is null for any other kind of sheet, and the code then
// goes through the SheetView interface.
Evaluator::Evaluator(const OpcodeTable& table, const FormulaSettings& settings, SheetView& sheet)
    : table_(table),
      settings_(settings),
      sheet_(sheet),
      store_sheet_(dynamic_cast<StoreSheet*>(&sheet)) {}

Evaluator::~Evaluator() = default;

std::string Evaluator::NumberText(double value) const {
  return ReadBackText(value, settings_.chars.decimal_char());
}

// The returned reference is good only until the next call: outside batch mode all ranges share one
// buffer, and in batch mode a reading may be given to another range.
const std::vector<double>& Evaluator::RangeNumbers(const RangeRef& range, bool& ok) {
  if (!batch_) {
    range_scratch_.clear();
    ok = sheet_.ReadNumbers(range, range_scratch_);
    return range_scratch_;
  }
  // The search also picks the reading to replace: an invalid one if there is one, otherwise the
  // one used longest ago.
  RangeReading* slot = &ranges_[0];
  for (RangeReading& r : ranges_) {
    if (r.valid && r.range == range) {
      r.used = ++range_clock_;
      ok = r.ok;
      return r.numbers;
    }
    if (!r.valid || (slot->valid && r.used < slot->used)) slot = &r;
  }
  // Running totals read ranges that grow row by row from the same top: a
  // kept reading of the same columns and first row is extended by the rows
  // it lacks instead of read again.
  const RangeRef want = range.Normalized();
  for (RangeReading& r : ranges_) {
    if (!r.valid || !r.ok) continue;
    const RangeRef have = r.range.Normalized();
    if (have.first_column == want.first_column && have.last_column == want.last_column &&
        have.first_row == want.first_row && have.last_row < want.last_row) {
      // With A1:A10 kept and A1:A12 wanted, only A11:A12 is read. This relies on ReadNumbers
      // adding to the end of the vector; summed and sum stay as they are, since the numbers they
      // cover have not moved.
      RangeRef rest = want;
      rest.first_row = static_cast<int16_t>(have.last_row + 1);
      r.ok = sheet_.ReadNumbers(rest, r.numbers);
      r.range = range;
      r.used = ++range_clock_;
      ok = r.ok;
      return r.numbers;
    }
  }
  // kept_ranges_ counts the valid readings, so replacing a valid one leaves it unchanged.
  if (!slot->valid) ++kept_ranges_;
  slot->range = range;
  slot->numbers.clear();
  slot->summed = 0;
  slot->sum = 0;
  slot->ok = sheet_.ReadNumbers(range, slot->numbers);
  slot->valid = true;
  slot->used = ++range_clock_;
  ok = slot->ok;
  return slot->numbers;
}

bool Evaluator::RangeSum(const RangeRef& range, double& sum) {
  bool ok = false;
  const std::vector<double>& numbers = RangeNumbers(range, ok);
  if (!ok) return false;
  // The reading is found by the address of its vector. Its sum covers the first `summed` numbers,
  // so when a reading grows from 10 numbers to 12, only two are added.
  for (RangeReading& r : ranges_) {
    if (!r.valid || &r.numbers != &numbers) continue;
    for (size_t i = r.summed; i < numbers.size(); ++i) r.sum += numbers[i];
    r.summed = numbers.size();
    sum = r.sum;
    return true;
  }
  // Outside batch mode the numbers are in range_scratch_, which belongs to no reading, so all are
  // added up.
  sum = 0;
  for (double v : numbers) sum += v;
  return true;
}

void Evaluator::ForgetRanges() {
  for (RangeReading& r : ranges_) r.valid = false;
  kept_ranges_ = 0;
}

// A node without a position cannot be ruled out of any range, so in that case every kept reading
// is dropped.
void Evaluator::ForgetRangesHolding(NodeHandle node) {
  if (kept_ranges_ == 0) return;
  std::optional<CellRef> cell = sheet_.PositionOf(node);
  for (RangeReading& r : ranges_) {
    if (r.valid && (!cell || r.range.Contains(*cell))) {
      r.valid = false;
      --kept_ranges_;
    }
  }
}

// Frames are held by pointer, so adding one for a deeper evaluation does not move those still
// running. Call this before raising depth_, which is the index of the frame.
Evaluator::Frame& Evaluator::AcquireFrame() {
  if (static_cast<size_t>(depth_) >= frames_.size()) frames_.push_back(std::make_unique<Frame>());
  Frame& f = *frames_[static_cast<size_t>(depth_)];
  f.slots.clear();
  f.arena.clear();
  return f;
}

// --- Slots ----------------------------------------------------------------------

void Evaluator::PushNumber(Frame& f, double value, bool error, int origin) {
  Slot s;
  s.number = error ? 0 : value;
  // A slot without text records the arena's end as well, because Pop cuts the arena at the
  // text_begin of the lowest slot it removes.
  s.text_begin = static_cast<uint32_t>(f.arena.size());
  s.error = error;
  // The origin is the index of the slot's opcode. It fits in a byte because the code's end index
  // is itself stored in one.
  s.origin = static_cast<uint8_t>(origin);
  f.slots.push_back(s);
}

void Evaluator::PushText(Frame& f, std::string_view text, bool error, int origin) {
  // Cut before the size is stored in 16 bits.
  text = text.substr(0, kMaxStringLength);
  Slot s;
  s.text_begin = static_cast<uint32_t>(f.arena.size());
  s.text_size = static_cast<uint16_t>(text.size());
  s.type = ValueType::kString;
  s.error = error;
  s.origin = static_cast<uint8_t>(origin);
  f.arena.append(text);
  f.slots.push_back(s);
}

// Needs at least `count` slots. For the slots "ab", 5, "cde" the text begins are 0, 2 and 2, so
// popping two cuts the arena to 2 bytes and leaves "ab". Views of the popped text are dead
// afterwards.
void Evaluator::Pop(Frame& f, size_t count) {
  if (count == 0) return;
  size_t keep = f.slots.size() - count;
  const uint32_t text_end = f.slots[keep].text_begin;
  if (text_end != f.arena.size()) f.arena.resize(text_end);
  f.slots.resize(keep);
}

std::string_view Evaluator::TextOf(const Frame& f, const Slot& s) const {
  return std::string_view(f.arena).substr(s.text_begin, s.text_size);
}

void Evaluator::AppendText(const Frame& f, const Slot& s, std::string& out) const {
  if (s.type == ValueType::kString) {
    out.append(TextOf(f, s));
  } else if (s.type == ValueType::kNumber) {
    AppendReadBack(out, s.number, settings_.chars.decimal_char());
  }
}

// Node 0 and a node that does not exist give the same slot: type kNoCell with the error flag,
// which stays distinct from an existing cell whose value is ERR.
void Evaluator::PushCell(Frame& f, NodeHandle node, int origin) {
  if (node == 0) {
    last_cell_kind_.reset();
    Slot s;
    s.text_begin = static_cast<uint32_t>(f.arena.size());
    s.type = ValueType::kNoCell;
    s.error = true;
    s.origin = static_cast<uint8_t>(origin);
    f.slots.push_back(s);
    return;
  }
  CellReading c = store_sheet_ != nullptr ? store_sheet_->Read(node) : sheet_.Read(node);
  if (!c.exists) {
    PushCell(f, 0, origin);
    return;
  }
  last_cell_kind_ = c.kind;
  switch (c.kind) {
    case CellKind::kStringFormula:
      PushText(f, c.text, c.error, origin);
      break;
    case CellKind::kLabel:
    case CellKind::kBlank:
      PushText(f, c.text, false, origin);
      break;
    default:
      PushNumber(f, c.number, c.error, origin);
      break;
  }
}

// The slot holds only a value, so the reference is read again from the code at its origin. An
// operator gives its result its own origin: A1 alone can pass as a range, but A1+1 cannot.
bool Evaluator::RangeOfSlot(const Frame& f, const Slot& s, bool allow_cell, RangeRef& range) {
  const uint8_t* at = f.code + s.origin;
  if (at[0] == opcode::kRange) {
    std::optional<CellRef> second = sheet_.PositionOf(ReadReference(at + 1).node);
    std::optional<CellRef> first = sheet_.PositionOf(ReadReference(at + 1 + kReferenceBytes).node);
    if (!first || !second) return false;
    range = RangeRef::Of(*first, *second).Normalized();
    return true;
  }
  if (allow_cell && at[0] == opcode::kCell) {
    std::optional<CellRef> cell = sheet_.PositionOf(ReadReference(at + 1).node);
    if (!cell) return false;
    range = RangeRef::Of(*cell);
    return true;
  }
  return false;
}

// --- Operators ------------------------------------------------------------------

bool Evaluator::Binary(Frame& f, uint8_t op, int origin) {
  // Too few operands means malformed code and ends the run; a bad value only marks the result as
  // an error.
  if (f.slots.size() < 2) return false;
  Slot& a = f.slots[f.slots.size() - 2];
  const Slot& b = f.slots.back();
  const bool error = a.error || b.error;
  if (op == opcode::kConcat) {
    // The text is joined outside the arena because Pop cuts the operands' text off before the
    // result is pushed.
    f.scratch.clear();
    AppendText(f, a, f.scratch);
    AppendText(f, b, f.scratch);
    Pop(f, 2);
    PushText(f, f.scratch, error, origin);
    return true;
  }
  double x = a.number, y = b.number;
  double r = 0;
  bool fault = false;
  switch (op) {
    case opcode::kAdd:
      r = x + y;
      break;
    case opcode::kSubtract:
      r = x - y;
      break;
    case opcode::kMultiply:
      r = x * y;
      break;
    case opcode::kDivide:
      // A zero divisor is not tested here; the quotient goes through Tidy below like the other
      // results.
      r = x / y;
      break;
    case opcode::kPower:
      r = Power(x, y);
      break;
    case opcode::kAnd:
      // Bitwise on 16-bit integers, not logical: 6 and 3 give 2.
      r = static_cast<int16_t>(SmallInteger(x) & SmallInteger(y));
      break;
    case opcode::kOr:
      r = static_cast<int16_t>(SmallInteger(x) | SmallInteger(y));
      break;
    default: {
      int c = 0;
      // Bytes are compared only when both sides are text; otherwise the number fields decide.
      if (a.type == ValueType::kString && b.type == ValueType::kString) {
        c = CompareTexts(TextOf(f, a), TextOf(f, b));
      } else {
        c = x < y ? -1 : x > y ? 1 : 0;
      }
      bool truth = false;
      switch (op) {
        case opcode::kEqual:
          truth = c == 0;
          break;
        case opcode::kNotEqual:
          truth = c != 0;
          break;
        case opcode::kLessEqual:
          truth = c <= 0;
          break;
        case opcode::kGreaterEqual:
          truth = c >= 0;
          break;
        case opcode::kLess:
          truth = c < 0;
          break;
        case opcode::kGreater:
          truth = c > 0;
          break;
        default:
          // An infix opcode that matches no case gives ERR but does not stop the run.
          fault = true;
          break;
      }
      r = truth ? 1 : 0;
      break;
    }
  }
  // The result takes the place of the first operand (as popping both and
  // pushing it would), dropping any text the operands had in the arena.
  Tidied t = Tidy(r);
  const bool result_error = error || fault || t.error;
  if (a.text_begin != f.arena.size()) f.arena.resize(a.text_begin);
  a.number = result_error ? 0 : t.value;
  a.text_size = 0;
  a.type = ValueType::kNumber;
  a.error = result_error;
  a.origin = static_cast<uint8_t>(origin);
  f.slots.resize(f.slots.size() - 1);
  return true;
}

// Replaces the top argc slots with one result. The kinds in the descriptor say how each argument
// is prepared; without one, as in a user call, all are kind 'n'. The first argument that fails
// ends the preparation, the body is skipped and the result is ERR. False is returned only when the
// stack holds too few slots.
bool Evaluator::Call(Frame& f, uint8_t op, int argc, int origin, const FunctionDescriptor* d) {
  if (f.slots.size() < static_cast<size_t>(argc)) return false;
  const size_t base = f.slots.size() - static_cast<size_t>(argc);
  f.args.assign(static_cast<size_t>(argc), FunctionArg{});
  // Sized before the loop, since growing it later could move strings that earlier arguments
  // already view.
  if (f.arg_texts.size() < static_cast<size_t>(argc)) f.arg_texts.resize(static_cast<size_t>(argc));
  bool error = false;
  for (int i = 0; i < argc && !error; ++i) {
    const Slot& s = f.slots[base + static_cast<size_t>(i)];
    FunctionArg& a = f.args[static_cast<size_t>(i)];
    char kind = d ? d->KindOf(i) : 'n';
    a.type = s.type;
    a.number = s.number;
    if (s.type == ValueType::kString) a.text = TextOf(f, s);
    switch (kind) {
      // Takes a range or a single cell and ignores the slot's own value and error, so a corner
      // cell holding ERR does not stop the call.
      case 'r':
        a.is_range = true;
        error = !RangeOfSlot(f, s, true, a.range);
        break;
      // Only a written range is passed as a range here; a single cell goes by value, and then its
      // error counts.
      case 'l':
        if (f.code[s.origin] == opcode::kRange) {
          a.is_range = true;
          error = !RangeOfSlot(f, s, false, a.range);  // a corner without a cell: ERR
        } else {
          error = s.error;
        }
        break;
      // The one kind that hands an error to the body instead of skipping the call.
      case 'e':
        a.error = s.error;
        break;
      case 'i':
        error = s.error;
        a.number = SmallInteger(s.number);
        break;
      case 's':
        error = s.error;
        if (s.type != ValueType::kString) {
          // One string per argument, so two converted numbers do not overwrite each other.
          std::string& t = f.arg_texts[static_cast<size_t>(i)];
          t.clear();
          AppendText(f, s, t);
          a.text = t;
        }
        break;
      default:
        error = s.error;
        break;  // n, v
    }
  }
  FunctionCall call(*this, op, f.args);
  if (op == opcode::kUserCall) {
    // The code after the opcode: count of references, the references.
    const uint8_t* at = f.code + origin + 1;
    // The range spans the first and the last stored reference; with a count of 1 both reads give
    // the same cell.
    std::optional<CellRef> second = sheet_.PositionOf(ReadReference(at + 1).node);
    std::optional<CellRef> first =
        sheet_.PositionOf(ReadReference(at + 1 + (at[0] - 1) * kReferenceBytes).node);
    if (first && second) call.user_range_ = RangeRef::Of(*first, *second).Normalized();
    if (!first || !second) error = true;
  }
  // A function without a body is not malformed code: its result is ERR.
  FunctionBody body = d ? d->body : (op == opcode::kUserCall ? user_call_ : nullptr);
  if (!error && body != nullptr) {
    // The body may run nested evaluations: they use the next frame, so the
    // views into this one stay valid. User functions and add-ins may store
    // cells, so kept range readings do not survive them.
    bool may_store = op == opcode::kUserCall || op > opcode::kLastBuiltin;
    if (may_store) {
      KeepCopy(f);
      ForgetRanges();
    }
    body(call);
    // Done again because evaluations inside the body may have kept readings before it stored a
    // cell.
    if (may_store) ForgetRanges();
  }
  EvalValue& r = call.result_;
  bool result_error = error || body == nullptr || r.error;
  Pop(f, static_cast<size_t>(argc));
  if (!result_error && r.is_string()) {
    PushText(f, r.text, false, origin);
  } else {
    PushNumber(f, r.number, result_error, origin);
  }
  return true;
}

// --- Running ----------------------------------------------------------------------

void Evaluator::KeepCopy(Frame& f) {
  // Already on the copy, so a second call in the same run costs nothing and never assigns the copy
  // to itself.
  if (f.code == f.copy.data()) return;
  // Byte 0 is the index of the end opcode, so the code is one byte longer: 7 means 8 bytes.
  f.copy.Assign(std::span<const uint8_t>(f.code, static_cast<size_t>(f.code[0]) + 1));
  f.code = f.copy.data();
}

// Runs from index 2 to n, the index of the end opcode. False means malformed code: an early end,
// an operand that runs past n, too few slots or an empty stack at the end. Errors in values do not
// stop it; they travel in the slots. On success the top slot is the result.
bool Evaluator::Run(Frame& f) {
  const int n = f.code[0];
  // A second pointer to f.code, to be loaded again after anything that may call KeepCopy, or it
  // would still point to the stored bytes.
  const uint8_t* p = f.code;
  int pos = 2;
  while (pos < n) {
    const int at = pos;
    const uint8_t op = p[pos++];
    const OpClass cls = table_.ClassOf(op);
    switch (cls) {
      case OpClass::kEnd:
        return false;  // an end opcode before index n
      case OpClass::kNumber:
        if (pos + 8 > n) return false;
        {
          Tidied t = Tidy(ReadDouble(p + pos));
          PushNumber(f, t.value, t.error, at);
        }
        pos += 8;
        break;
      case OpClass::kInteger:
        if (pos + 2 > n) return false;
        PushNumber(f, static_cast<int16_t>(ReadU16(p + pos)), false, at);
        pos += 2;
        break;
      case OpClass::kString: {
        // The search is limited to n, so a string without its zero byte is malformed and nothing
        // beyond the code is read. "ab" takes 3 bytes, zero included.
        const uint8_t* end =
            static_cast<const uint8_t*>(std::memchr(p + pos, 0, static_cast<size_t>(n - pos)));
        if (end == nullptr) return false;
        size_t len = static_cast<size_t>(end - (p + pos));
        PushText(f, std::string_view(reinterpret_cast<const char*>(p + pos), len), false, at);
        pos += static_cast<int>(len) + 1;
        break;
      }
      case OpClass::kCell:
        if (pos + kReferenceBytes > n) return false;
        PushCell(f, ReadReference(p + pos).node, at);
        pos += kReferenceBytes;
        break;
      case OpClass::kRange:
        // The value of the corner written after the dots; functions read
        // the range back from the code at the slot's origin.
        if (pos + 2 * kReferenceBytes > n) return false;
        PushCell(f, ReadReference(p + pos).node, at);
        // As a plain value a range counts as a number even when its corner holds text; only a
        // missing cell keeps its own type.
        if (f.slots.back().type != ValueType::kNoCell) f.slots.back().type = ValueType::kNumber;
        pos += 2 * kReferenceBytes;
        break;
      // The slot keeps its origin, so a cell in parentheses can still be taken as a range.
      case OpClass::kParens:
        break;
      case OpClass::kPrefix: {
        if (f.slots.empty()) return false;
        if (op == opcode::kNegate) {
          Slot& s = f.slots.back();
          // Zero is kept apart because negating it would give the floating-point -0.
          double v = s.number == 0 ? 0 : -s.number;
          bool error = s.error;
          Pop(f, 1);
          PushNumber(f, v, error, at);
        }
        break;  // prefix plus changes nothing
      }
      case OpClass::kPostfix: {
        if (f.slots.empty()) return false;
        Slot& s = f.slots.back();
        // Any postfix opcode but percent is taken as factorial: 5 percent gives 0.05, 4 factorial
        // gives 24.
        double r = op == opcode::kPercent ? s.number / 100 : Factorial(SmallInteger(s.number));
        Tidied t = Tidy(r);
        bool error = s.error || t.error;
        Pop(f, 1);
        PushNumber(f, t.value, error, at);
        break;
      }
      case OpClass::kInfix:
        if (!Binary(f, op, at)) return false;
        break;
      case OpClass::kFunctionVar: {
        if (pos + 1 > n) return false;
        int argc = p[pos++];
        // A function with a variable count must have at least one argument, or the code is
        // malformed.
        if (argc == 0 || !Call(f, op, argc, at, table_.FunctionOf(op))) return false;
        p = f.code;  // the body may have had the code copied
        break;
      }
      case OpClass::kUserCall: {
        KeepCopy(f);  // the call stores cells
        p = f.code;
        // OperandSize works on the FormulaCode in f.copy, so KeepCopy has to come first.
        int size = OperandSize(f.copy, at, cls);
        if (size < 0) return false;
        // The last operand byte is the argument count. The references before it take no slots on
        // the stack.
        int argc = p[pos + size - 1];
        if (!Call(f, op, argc, at, nullptr)) return false;
        pos += size;
        break;
      }
      default: {  // functions of a fixed count
        int argc = FixedArgumentCount(cls);
        const FunctionDescriptor* d = table_.FunctionOf(op);
        if (d == nullptr) {
          // Opcodes without a function do nothing, but stand for an argument.
          if (f.slots.size() < static_cast<size_t>(argc)) return false;
          break;
        }
        if (!Call(f, op, argc, at, d)) return false;
        p = f.code;
        break;
      }
    }
  }
  return pos == n && !f.slots.empty();
}

// Call only after Run returned true, which guarantees a slot.
EvalValue Evaluator::TopValue(const Frame& f) const {
  const Slot& s = f.slots.back();
  if (s.error) return EvalValue::Error();
  if (s.type == ValueType::kString) return EvalValue::Text(TextOf(f, s));
  return EvalValue::Number(s.number);
}

// The code belongs to no cell, so current_cell_ is 0 while it runs. The outer cell is put back
// afterwards, because a function body may call this in the middle of a cell's evaluation. Nesting
// too deep or a missing end gives ERR without counting as malformed.
EvalValue Evaluator::EvaluateCode(const FormulaCode& code) {
  if (depth_ >= kMaxNesting || !code.HasEnd()) return EvalValue::Error();
  Frame& f = AcquireFrame();
  f.code = code.data();
  NodeHandle outer_cell = current_cell_;
  current_cell_ = 0;
  ++depth_;
  bool ok = Run(f);
  --depth_;
  current_cell_ = outer_cell;
  if (!ok) {
    ++malformed_;
    return EvalValue::Error();
  }
  // The frame's slots stay intact until the next evaluation at this depth, so they can still be
  // read after depth_ is lowered.
  return TopValue(f);
}

bool Evaluator::EvaluateCell(NodeHandle node) {
  if (depth_ >= kMaxNesting) return false;
  if (store_sheet_ != nullptr && EvaluateNumberCell(node)) return true;
  return EvaluateInFrame(node);
}

// False means that nothing was stored: the node has no code, or its end opcode is not where byte 0
// says. A run that fails later stores ERR and returns true.
bool Evaluator::EvaluateInFrame(NodeHandle node) {
  const uint8_t* code = store_sheet_ != nullptr ? store_sheet_->FormulaCodeBytes(node)
                                                : sheet_.FormulaCodeBytes(node);
  Frame& f = AcquireFrame();
  f.code = code;
  // With no stored bytes to run from directly, the code is fetched into the frame's copy.
  if (f.code == nullptr) {
    if (!sheet_.FormulaCodeOf(node, f.copy)) return false;
    f.code = f.copy.data();
  }
  // The bounds of byte 0 are checked before it is used as an index.
  if (f.code[0] < 2 || f.code[0] > kMaxEndIndex || f.code[f.code[0]] != opcode::kEnd) return false;
  NodeHandle outer_cell = current_cell_;
  current_cell_ = node;
  ++depth_;
  bool ok = Run(f);
  --depth_;
  current_cell_ = outer_cell;
  if (!ok) ++malformed_;
  // The cell is about to get a new value, so kept readings that include it would be out of date.
  ForgetRangesHolding(node);
  // The test of ok must come first: a failed run may leave the stack empty, and back() needs a
  // slot.
  if (store_sheet_ != nullptr && (!ok || f.slots.back().type != ValueType::kString)) {
    // A number (or an error) needs no EvalValue on the way.
    const bool error = !ok || f.slots.back().error;
    store_sheet_->StoreNumberResult(node, error ? 0 : f.slots.back().number, error);
  } else {
    sheet_.StoreResult(node, ok ? TopValue(f) : EvalValue::Error());
  }
  return true;
}

}  // namespace planix
