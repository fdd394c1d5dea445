/*
 * ESC answers 3, one past the two words, so like No it leaves quitting unrequested.
 */
#include "commands/quit_command.h"

#include "commands/questions.h"

namespace planix {

MenuAfter QuitCommand(CommandContext& context) {
  if (AskQuestion(context.dialogue, OptionQuestion::kQuit, kNoYesText, 1) == 2) {
    context.state.quit_requested = true;
  }
  return MenuAfter::kClose;
}

}  // namespace planix
