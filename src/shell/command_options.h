// OptionString, the command-line options as one upper-cased text, and the
// three queries every option goes through. Options are matched as substrings
// anywhere in the text, so "/EVM" also satisfies "/E" and "/EV", "/ATT2" also
// satisfies "/ATT" and "/H2" also satisfies "/H".
//
// Only the first kMatchLimit characters are searched for option names: an
// option whose name does not lie wholly within them has no effect. The values
// after a name are read from the whole text, so a long path given with
// "/DIR=" or "/CFG=" is never cut short.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace planix {

class CommandOptions {
 public:
  static constexpr size_t kMatchLimit = 40;

  CommandOptions() = default;
  // `text` is upper-cased as DOS upper-cases names (DosUpper).
  explicit CommandOptions(std::string_view text);
  // Every parameter followed by one blank, concatenated.
  static CommandOptions FromArgs(std::span<const std::string> args);

  const std::string& text() const { return text_; }

  // 1-based position of `option` (upper case) in the text, 0 when absent.
  size_t HasOption(std::string_view option) const;
  // The characters after the option up to a blank, "/", ";" or the end;
  // empty when the option is absent.
  std::string OptionValue(std::string_view option) const;
  // The decimal number after the option: a three-character option ("/VM")
  // skips one separator character first, so "/VM=300" and "/VM:300" both give
  // 300. 0 when there are no digits or the option is absent; numbers above
  // 32767 give 32767.
  int OptionNumber(std::string_view option) const;

 private:
  std::string text_;
};

}  // namespace planix
