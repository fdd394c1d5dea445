#include "formula/renderer.h"

#include <vector>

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
  std::vector<std::string> stack;
  auto pop = [&stack]() {
    if (stack.empty()) return std::string(kMissing);
    std::string s = std::move(stack.back());
    stack.pop_back();
    return s;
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
        stack.push_back(ReadBackText(ReadDouble(operand), decimal));
        break;
      case OpClass::kInteger:
        stack.push_back(ReadBackText(static_cast<int16_t>(ReadU16(operand)), decimal));
        break;
      case OpClass::kString:
        stack.push_back("\"" + std::string(reinterpret_cast<const char*>(operand)) + "\"");
        break;
      case OpClass::kCell:
        stack.push_back(CellText(ReadReference(operand), show_names));
        break;
      case OpClass::kRange:
        stack.push_back(RangeText(ReadReference(operand), ReadReference(operand + kReferenceBytes),
                                  show_names));
        break;
      case OpClass::kParens: {
        std::string inner = pop();
        std::string text = "(";
        text += inner;
        text += ')';
        stack.push_back(std::move(text));
        break;
      }
      case OpClass::kPrefix: {
        std::string operand_text = pop();
        std::string text(e.symbol);
        text += operand_text;
        stack.push_back(std::move(text));
        break;
      }
      case OpClass::kPostfix:
        stack.push_back(pop() + std::string(e.symbol));
        break;
      case OpClass::kInfix: {
        std::string right = pop();
        std::string left = pop();
        stack.push_back(left + std::string(e.symbol) + right);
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
          stack.push_back(std::string(kUnknown));
          break;
        }
        if (e.name.empty()) break;  // opcodes without text leave their operand as it is
        int k = s.op_class == OpClass::kFunctionVar ? operand[0] : FixedArgumentCount(s.op_class);
        stack.push_back(call_text(e.name, pop_args(k)));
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
        stack.push_back(call_text(name, pop_args(argc)));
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
    text += stack[i];
  }
  if (!text.empty() && (text[0] == '$' || IsLetter(text[0]) || text[0] == '"' || text[0] == '+')) {
    text.insert(text.begin(), '+');
  }
  if (text.size() > static_cast<size_t>(kMaxStringLength)) return std::string(kOverflow);
  return text;
}

}  // namespace planix
