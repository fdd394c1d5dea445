#include "formula/renderer.h"

#include <algorithm>
#include <vector>

#include "formula/operator_opcodes.h"
#include "store/number_text.h"

namespace planix {
namespace {

constexpr std::string_view kMissing = "ReFN";
constexpr std::string_view kOverflow = "OVERFLOW";
constexpr std::string_view kBadCode = "<LERR>";
constexpr std::string_view kUnknown = "UKW";

bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

constexpr int kAtomStrength = 1000;

// One rendered operand: the binding strength of the operator at its top
// (kAtomStrength for operands, calls and parenthesised texts), and the
// weakest prefix operator still open at its right end ("a&-b" ends in an
// open "-": an operator written after it that binds more tightly than "-"
// would be taken into the "-" operand).
struct RenderedPart {
  std::string text;
  int strength = kAtomStrength;
  int open_prefix = kAtomStrength;
};

bool IsPrefixStrength(int strength) {
  return strength >= Strength(Operator::kNegate) && strength <= Strength(Operator::kPlus);
}

std::string Parenthesised(const std::string& text) {
  return "(" + text + ")";
}

}  // namespace

std::string Renderer::ReferenceText(const CodeReference& ref) {
  return CellText(ref, false);
}

std::string Renderer::CellText(const CodeReference& ref, bool show_names) {
  std::optional<CellRef> cell = sheet_.PositionOf(ref.node);
  if (ref.node == 0 || !cell) return "ERR";
  if (show_names && settings_.names.name_of_range) {
    if (std::optional<std::string> name = settings_.names.name_of_range(RangeRef::Of(*cell))) {
      return ref.any_absolute() ? "$" + *name : *name;
    }
  }
  return CellAddressText(*cell, ref.column_absolute, ref.row_absolute, settings_.page_length);
}

std::string Renderer::RangeText(const CodeReference& second, const CodeReference& first,
                                bool show_names) {
  std::optional<CellRef> a = first.node ? sheet_.PositionOf(first.node) : std::nullopt;
  std::optional<CellRef> b = second.node ? sheet_.PositionOf(second.node) : std::nullopt;
  if (show_names && a && b && settings_.names.name_of_range) {
    if (std::optional<std::string> name = settings_.names.name_of_range(RangeRef::Of(*a, *b))) {
      return first.any_absolute() || second.any_absolute() ? "$" + *name : *name;
    }
  }
  return CellText(first, false) + ".." + CellText(second, false);
}

std::string Renderer::Render(const FormulaCode& code, bool show_names) {
  if (!code.HasEnd()) return std::string(kBadCode);
  // Parser-made code records every needed parenthesis (opcode 4), but code
  // from other programs, or values a blank left side by side inside
  // parentheses ("1*(7+6 5)"), can put a weaker expression under a stronger
  // operator; such an operand is parenthesised, so that the text always
  // computes what the code does.
  std::vector<RenderedPart> stack;
  auto pop_part = [&stack]() {
    if (stack.empty()) return RenderedPart{std::string(kMissing)};
    RenderedPart p = std::move(stack.back());
    stack.pop_back();
    return p;
  };
  auto pop = [&pop_part]() { return pop_part().text; };
  auto push = [&stack](std::string text, int strength = kAtomStrength,
                       int open_prefix = kAtomStrength) {
    stack.push_back(RenderedPart{std::move(text), strength, open_prefix});
  };
  auto parenthesise = [](RenderedPart& part) {
    part.text = Parenthesised(part.text);
    part.strength = kAtomStrength;
    part.open_prefix = kAtomStrength;
  };
  // The last k texts, in written order (missing ones as ReFN).
  auto pop_args = [&](int k) {
    std::vector<std::string> args(static_cast<size_t>(k));
    for (int i = k - 1; i >= 0; --i) args[static_cast<size_t>(i)] = pop();
    return args;
  };
  bool overflow = false;
  auto call_text = [&](std::string_view name, const std::vector<std::string>& args) {
    std::string s = "@";
    s += name;
    if (args.empty()) return s;
    std::string list;
    for (size_t i = 0; i < args.size(); ++i) {
      if (i > 0) list += settings_.chars.argument_separator();
      list += args[i];
    }
    if (list.size() > static_cast<size_t>(kMaxStringLength)) overflow = true;
    return s + "(" + list + ")";
  };

  const char decimal = settings_.chars.decimal_char();
  WalkStatus status = WalkCode(code, table_, [&](const CodeStep& s) {
    const uint8_t* operand = code.data() + s.operand;
    const OpcodeEntry& e = table_.entry(s.op);
    switch (s.op_class) {
      case OpClass::kEnd:
        break;
      case OpClass::kNumber:
      case OpClass::kInteger: {
        double value = s.op_class == OpClass::kNumber
                           ? ReadDouble(operand)
                           : static_cast<int16_t>(ReadU16(operand));
        // A negative constant reads back as a prefix minus and its number.
        int strength = value < 0 ? Strength(Operator::kNegate) : kAtomStrength;
        push(ReadBackText(value, decimal), strength, strength);
        break;
      }
      case OpClass::kString:
        push("\"" + std::string(reinterpret_cast<const char*>(operand)) + "\"");
        break;
      case OpClass::kCell:
        push(CellText(ReadReference(operand), show_names));
        break;
      case OpClass::kRange:
        push(RangeText(ReadReference(operand), ReadReference(operand + kReferenceBytes),
                       show_names));
        break;
      case OpClass::kParens:
        push(Parenthesised(pop()));
        break;
      case OpClass::kPrefix: {
        int strength = OpcodeStrength(s.op);
        RenderedPart operand_part = pop_part();
        // Prefix operators in a row nest without help: "-+x".
        if (operand_part.strength < strength && !IsPrefixStrength(operand_part.strength)) {
          parenthesise(operand_part);
        }
        push(std::string(e.symbol) + operand_part.text, strength,
             std::min(strength, operand_part.open_prefix));
        break;
      }
      case OpClass::kPostfix: {
        RenderedPart operand_part = pop_part();
        if (operand_part.strength < kAtomStrength) parenthesise(operand_part);
        push(operand_part.text + std::string(e.symbol));
        break;
      }
      case OpClass::kInfix: {
        int strength = OpcodeStrength(s.op);
        RenderedPart right = pop_part();
        RenderedPart left = pop_part();
        // Equal operators group to the left: a-b-c is (a-b)-c.
        if (left.strength < strength || left.open_prefix < strength) parenthesise(left);
        // A prefix expression on the right takes all that follows it: "a&-b".
        if (right.strength <= strength && !IsPrefixStrength(right.strength)) parenthesise(right);
        push(left.text + std::string(e.symbol) + right.text, strength, right.open_prefix);
        break;
      }
      case OpClass::kFunctionVar:
      case OpClass::kFunction0:
      case OpClass::kFunction1:
      case OpClass::kFunction2:
      case OpClass::kFunction3:
      case OpClass::kFunction4: {
        if (!table_.IsKnown(s.op)) {
          if (s.op_class != OpClass::kFunction0 && !stack.empty()) stack.pop_back();
          push(std::string(kUnknown));
          break;
        }
        if (e.name.empty()) break;  // opcodes without text leave their operand as it is
        int k = s.op_class == OpClass::kFunctionVar ? operand[0] : FixedArgumentCount(s.op_class);
        push(call_text(e.name, pop_args(k)));
        break;
      }
      case OpClass::kUserCall: {
        int refs = operand[0];
        CodeReference first = ReadReference(operand + 1 + (refs - 1) * kReferenceBytes);
        CodeReference second = ReadReference(operand + 1);
        std::string name;
        std::optional<CellRef> a = sheet_.PositionOf(first.node);
        std::optional<CellRef> b = sheet_.PositionOf(second.node);
        if (a && b && settings_.names.name_of_range) {
          name = settings_.names.name_of_range(RangeRef::Of(*a, *b)).value_or("");
        }
        if (name.empty()) name = kUnknown;
        int argc = operand[1 + refs * kReferenceBytes];
        push(call_text(name, pop_args(argc)));
        break;
      }
    }
    return true;
  });
  if (status != WalkStatus::kComplete) return std::string(kBadCode);
  if (overflow) return std::string(kOverflow);
  std::string text;
  for (size_t i = 0; i < stack.size(); ++i) {
    if (i > 0) text += ' ';
    text += stack[i].text;
  }
  if (!text.empty() && (text[0] == '$' || IsLetter(text[0]) || text[0] == '"' || text[0] == '+')) {
    text.insert(text.begin(), '+');
  }
  if (text.size() > static_cast<size_t>(kMaxStringLength)) return std::string(kOverflow);
  return text;
}

}  // namespace planix
