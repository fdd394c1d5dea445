#include "commands/word_editor.h"

#include "commands/job_services.h"

namespace planix {

WordEditorText::WordEditorText() : lines(kEditorLines) {}

void RunWordEditor(CommandContext& context) { context.jobs.Beep(); }

}  // namespace planix
