// Multiple-choice questions of the commands with the descriptions of their
// words, which are consecutive entries of the message table (the table of
// entries per question is shared by every layer).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "commands/dialogue.h"
#include "commands/message_questions.h"

namespace planix {

inline std::vector<std::string> QuestionDescriptions(Dialogue& dialogue, OptionQuestion question) {
  const OptionQuestionEntry& entry = FindOptionQuestion(question);
  return dialogue.MessageEntries(entry.first_entry, entry.word_count);
}

// The chosen word 1..count, or count + 1 after ESC.
inline int AskQuestion(Dialogue& dialogue, OptionQuestion question, std::string_view option_text,
                       int choice) {
  const std::vector<std::string> descriptions = QuestionDescriptions(dialogue, question);
  return dialogue.ChooseOption(option_text, descriptions, choice);
}

inline constexpr std::string_view kNoYesText = "No Yes ";

}  // namespace planix
