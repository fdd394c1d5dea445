// Built-in functions whose bodies are not written yet. Their names, counts
// and argument kinds are final (the compiler, renderer and files rely on
// them); a call evaluates to ERR until a group file takes the descriptor over
// with its body and the line here is removed.
#include "formula/function_descriptor.h"

namespace planix {
namespace {

constexpr uint8_t kVar = 255;

constexpr FunctionDescriptor kPending[] = {
    // Arithmetic and trigonometry.
    {"ABS", 33, 1, 1, "n"},
    {"INT", 34, 1, 1, "n"},
    {"SQRT", 35, 1, 1, "n"},
    {"LOG", 36, 1, 1, "n"},
    {"LN", 37, 1, 1, "n"},
    {"PI", 38, 0, 0, ""},
    {"SIN", 39, 1, 1, "n"},
    {"COS", 40, 1, 1, "n"},
    {"TAN", 41, 1, 1, "n"},
    {"ATAN", 43, 1, 1, "n"},
    {"ASIN", 44, 1, 1, "n"},
    {"ACOS", 45, 1, 1, "n"},
    {"EXP", 46, 1, 1, "n"},
    {"MOD", 47, 2, 2, "nn"},
    {"ROUND", 63, 2, 2, "nn"},
    {"FACT", 122, 1, 1, "n"},
    {"CSC", 126, 1, 1, "n"},
    {"CTN", 127, 1, 1, "n"},
    {"SEC", 128, 1, 1, "n"},
    {"COSH", 129, 1, 1, "n"},
    {"SINH", 130, 1, 1, "n"},
    {"TANH", 131, 1, 1, "n"},
    {"ASINH", 132, 1, 1, "n"},
    {"ACOSH", 133, 1, 1, "n"},
    {"ATANH", 134, 1, 1, "n"},
    {"COMB", 135, 2, 2, "nn"},
    {"PERM", 136, 2, 2, "nn"},
    {"GAMMALN", 137, 1, 1, "n"},
    {"PSUM", 140, 2, 2, "rr"},
    // Constants, flags and tests.
    {"CASE", 48, 1, kVar, "ie"},
    {"ISNA", 49, 1, 1, "e"},
    {"ISERR", 50, 1, 1, "e"},
    {"FALSE", 51, 0, 0, ""},
    {"TRUE", 52, 0, 0, ""},
    {"RAND", 53, 0, 0, ""},
    {"ISNUM", 68, 1, 1, "e"},
    {"ISSTR", 69, 1, 1, "e"},
    {"MEMAVAIL", 139, 1, 1, "i"},
    {"X", 138, 0, 0, ""},
    // Financial.
    {"PMT", 56, 3, 3, "nnn"},
    {"PV", 57, 3, 3, "nnn"},
    {"FV", 58, 3, 3, "nnn"},
    {"NPV", 86, 2, 2, "nr"},
    {"IRR", 89, 2, 2, "nr"},
    {"RATE", 116, 3, 3, "nnn"},
    {"TERM", 117, 3, 3, "nnn"},
    {"CTERM", 118, 3, 3, "nnn"},
    {"SLN", 119, 3, 3, "nnn"},
    {"SYD", 120, 4, 4, "nnnn"},
    {"DDB", 121, 4, 4, "nnnn"},
    // Dates and times.
    {"DATE", 54, 3, 3, "nnn"},
    {"TODAY", 55, 0, 0, ""},
    {"DAY", 60, 1, 1, "n"},
    {"MONTH", 61, 1, 1, "n"},
    {"YEAR", 62, 1, 1, "n"},
    {"TIME", 64, 3, 3, "nnn"},
    {"HOUR", 65, 1, 1, "n"},
    {"MINUTE", 66, 1, 1, "n"},
    {"SECOND", 67, 1, 1, "n"},
    {"DATEVAL", 77, 1, 1, "s"},
    {"TIMEVAL", 78, 1, 1, "s"},
    // Strings.
    {"LENGTH", 70, 1, 1, "s"},
    {"VAL", 71, 1, 1, "s"},
    {"STR", 72, 2, 2, "ni"},
    {"MID", 73, 3, 3, "sii"},
    {"CHR", 74, 1, 1, "i"},
    {"ORD", 75, 1, 1, "s"},
    {"FIND", 76, 3, 3, "ssi"},
    {"REPEAT", 101, 2, 2, "si"},
    {"UPPER", 102, 1, 1, "s"},
    {"LOWER", 103, 1, 1, "s"},
    {"LEFT", 104, 2, 2, "si"},
    {"RIGHT", 105, 2, 2, "si"},
    {"REPLACE", 106, 1, 1, "s"},
    {"PROPER", 107, 1, 1, "s"},
    {"TRIM", 109, 1, 1, "s"},
    {"EXACT", 113, 2, 2, "ss"},
    // Aggregates over lists.
    {"AVG", 81, 1, kVar, "l"},
    {"COUNT", 82, 1, kVar, "l"},
    {"MIN", 83, 1, kVar, "l"},
    {"MAX", 84, 1, kVar, "l"},
    {"VAR", 87, 1, kVar, "l"},
    {"STD", 88, 1, kVar, "l"},
    // Database aggregates: criterion text, range, offset.
    {"QSUM", 91, 3, 3, "sri"},
    {"QAVG", 92, 3, 3, "sri"},
    {"QCOUNT", 93, 3, 3, "sri"},
    {"QMIN", 94, 3, 3, "sri"},
    {"QMAX", 95, 3, 3, "sri"},
    {"QVAR", 96, 3, 3, "sri"},
    {"QSTD", 97, 3, 3, "sri"},
    // Lookups, selection and reference.
    {"VTABLE", 85, 3, 3, "vri"},
    {"HTABLE", 90, 3, 3, "vri"},
    {"HTERP", 124, 3, 3, "nri"},
    {"VTERP", 125, 3, 3, "nri"},
    {"INDEX", 98, 3, 3, "rii"},
    {"COLS", 99, 1, 1, "r"},
    {"ROWS", 100, 1, 1, "r"},
    {"S", 111, 1, 1, "r"},
    {"N", 112, 1, 1, "r"},
    {"@", 115, 1, 1, "s"},
    {"CELL", 108, 2, 2, "sr"},
    {"CELLPT", 79, 1, 1, "s"},
    {"LINK", 123, 1, 1, "s"},
};

}  // namespace

std::span<const FunctionDescriptor> PendingFunctions() { return kPending; }

}  // namespace planix
