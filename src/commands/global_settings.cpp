/*
 * Runs the menu commands that change how the whole sheet calculates and looks. The commands that
 * ask a question read the present setting first, offer it as the preselected answer and write it
 * back only after a real choice, so ESC leaves that setting alone. The settings live with
 * different owners: the formula engine, the worksheet file's flags, the configuration block and
 * the optional settings hooks. Commands that need the flags or the configuration block return at
 * once when it is absent. The layout hook is called after the new value is stored.
 */
#include "commands/global_settings.h"

#include <algorithm>
#include <array>
#include <vector>

#include "commands/config_block.h"
#include "commands/dialogue.h"
#include "commands/job_services.h"
#include "commands/questions.h"
#include "commands/settings_services.h"
#include "commands/sheet_window.h"
#include "files/worksheet_files.h"
#include "formula/formula_engine.h"
#include "platform/dos_path.h"

namespace planix {

namespace {

// The hook takes no arguments, so call this only once the new setting has been stored; a context
// without the hook simply gets no redraw.
void SettingsLayoutChanged(CommandContext& context) {
  if (context.hooks.layout_changed) context.hooks.layout_changed();
}

// "No Yes": 1 No, 2 Yes, 0 after ESC.
int AskSettingsNoYes(CommandContext& context, OptionQuestion question, int current) {
  const int choice = AskQuestion(context.dialogue, question, kNoYesText, current);
  // Any result other than the two words counts as no choice, so callers need to test only for 0.
  return choice == 1 || choice == 2 ? choice : 0;
}

// The order is tied to the menu text and to kCharacterWords, because a menu choice is turned into
// an item by subtracting one. Choice 3, for example, becomes value 2, kArgument, whose prompt word
// is "ARGUMENT". A new item must go into the same place in all three.
enum class CharacterItem : uint8_t {
  kCurrency,
  kDecimal,
  kArgument,
  kThousands,
  kMenuKey,
  kSeparator,
  kDotLine,
  kBackground,
  kHScroll,
  kVScroll,
  kPoint,
  kQuit,
};
// Does not count kQuit, so choosing Quit (12) fails the range test in CharactersCommand and ends
// the menu just as ESC does.
constexpr int kCharacterItems = 11;

// The prompt word: the menu word as the menu path holds it.
constexpr std::array<std::string_view, kCharacterItems> kCharacterWords = {
    "CURRENCY", "DECIMAL", "ARGUMENT", "THOUSAND", "MENUKEY", "SEPARATOR",
    "DOTLINE",  "BACKGND", "HSCROLL",  "VSCROLL",  "POINT"};

// Currency ends in the default because it is a string and not one character; CharactersCommand
// reads it separately.
uint8_t CharacterValue(const ConfigBlock& c, CharacterItem item) {
  switch (item) {
    case CharacterItem::kDecimal: return c.DecimalChar();
    case CharacterItem::kArgument: return c.ArgumentChar();
    case CharacterItem::kThousands: return c.ThousandsChar();
    case CharacterItem::kMenuKey: return c.MenuKey();
    case CharacterItem::kSeparator: return c.SeparatorChar();
    case CharacterItem::kDotLine: return c.DotLineChar();
    case CharacterItem::kBackground: return c.BackgroundChar();
    case CharacterItem::kHScroll: return c.HScrollChar();
    case CharacterItem::kVScroll: return c.VScrollChar();
    case CharacterItem::kPoint: return c.PointChar();
    default: return 0;
  }
}

// Must have the same cases as CharacterValue. An item missing here would accept an answer and
// silently drop it.
void SetCharacterValue(ConfigBlock& c, CharacterItem item, uint8_t v) {
  switch (item) {
    case CharacterItem::kDecimal: c.SetDecimalChar(v); break;
    case CharacterItem::kArgument: c.SetArgumentChar(v); break;
    case CharacterItem::kThousands: c.SetThousandsChar(v); break;
    case CharacterItem::kMenuKey: c.SetMenuKey(v); break;
    case CharacterItem::kSeparator: c.SetSeparatorChar(v); break;
    case CharacterItem::kDotLine: c.SetDotLineChar(v); break;
    case CharacterItem::kBackground: c.SetBackgroundChar(v); break;
    case CharacterItem::kHScroll: c.SetHScrollChar(v); break;
    case CharacterItem::kVScroll: c.SetVScrollChar(v); break;
    case CharacterItem::kPoint: c.SetPointChar(v); break;
    default: break;
  }
}

// The decimal character must differ from the argument and thousands
// characters (which may share ",", as they do by default), and the menu key
// from all three, or numbers, formulas and the menu could no longer be told
// apart.
bool CharacterClashes(const ConfigBlock& c, CharacterItem item, uint8_t v) {
  // The item being changed is left out of the comparison, so only the other characters can refuse
  // the new value.
  auto clash = [&](CharacterItem other) { return other != item && CharacterValue(c, other) == v; };
  switch (item) {
    case CharacterItem::kDecimal:
      return clash(CharacterItem::kArgument) || clash(CharacterItem::kThousands) ||
             clash(CharacterItem::kMenuKey);
    // Argument and thousands are not compared with each other. While both are ",", a decimal ","
    // is refused; it is accepted once both have been moved, say to ";" and "'", provided the menu
    // key is not "," either.
    case CharacterItem::kArgument:
    case CharacterItem::kThousands:
      return clash(CharacterItem::kDecimal) || clash(CharacterItem::kMenuKey);
    case CharacterItem::kMenuKey:
      return clash(CharacterItem::kDecimal) || clash(CharacterItem::kArgument) ||
             clash(CharacterItem::kThousands);
    default:
      return false;
  }
}

// False has two causes: no settings service, which is silent, and a refused freeze, which beeps.
// The titles commands close in both cases.
bool FreezeSettingsTitles(CommandContext& context, bool rows, bool columns) {
  SettingsServices* services = context.hooks.settings;
  if (services == nullptr) return false;
  if (!services->FreezeTitles(rows, columns)) {
    context.jobs.Beep();
    return false;
  }
  return true;
}

}  // namespace

std::string MarkedOptionWord(std::string_view word, std::string_view marker) {
  std::string out(word);
  out += marker;
  // "Manual < ON >" holds three blanks; left as they are, they would split it into four words and
  // shift the numbers of the choices after it.
  for (char& c : out) {
    if (c == ' ') c = '\0';
  }
  return out;
}

MenuAfter RecalcModeCommand(CommandContext& context) {
  FormulaEngine& engine = context.engine;
  // The numbers are the positions in the option line, 1 Manual and 2 Auto, and serve for both the
  // marker and the preselected word.
  const int current = engine.manual() ? 1 : 2;
  std::string text = MarkedOptionWord("Manual", current == 1 ? kOnMarker : "") + " " +
                     MarkedOptionWord("Auto", current == 2 ? kOnMarker : "") + " ";
  const int choice = AskQuestion(context.dialogue, OptionQuestion::kRecalc, text, current);
  if (choice != 1 && choice != 2) return MenuAfter::kClose;
  // Tested only after the answer, so the menu still shows the mode in force. While it is fixed,
  // even choosing the current mode again gives the message.
  if (engine.manual_fixed()) {
    context.dialogue.ShowError(kRecalcFixed);
    return MenuAfter::kClose;
  }
  // The mode is set before any recalculation, so Recalculate runs with the engine already in
  // automatic mode.
  engine.set_manual(choice == 1);
  // Back to automatic: what waited for a recalculation is brought up to date.
  if (choice == 2 && engine.needs_recalc()) engine.Recalculate();
  SettingsLayoutChanged(context);
  return MenuAfter::kClose;
}

MenuAfter ProtectionMenuCommand(CommandContext& context) {
  // The "< ON >" beside the active item comes from the menus' item status;
  // nothing to prepare here but the redraw of the marker.
  (void)context;
  return MenuAfter::kClose;
}

MenuAfter ZeroDisplayCommand(CommandContext& context) {
  if (context.files == nullptr) return MenuAfter::kClose;
  WorksheetFlags flags = context.files->flags();
  // The flag is the opposite of the answer: zero_blank set means No (1) to displaying zeros.
  // Answering Yes (2) therefore stores false.
  const int choice = AskSettingsNoYes(context, OptionQuestion::kZeroDisplay, flags.zero_blank ? 1 : 2);
  if (choice == 0) return MenuAfter::kClose;
  flags.zero_blank = choice == 1;
  // The local flags began as the current set with one member changed, so writing the whole set
  // back keeps the other flags.
  context.files->set_flags(flags);
  context.files->MarkChanged();
  SettingsLayoutChanged(context);
  return MenuAfter::kClose;
}

MenuAfter NegativeColourCommand(CommandContext& context) {
  if (context.files == nullptr) return MenuAfter::kClose;
  WorksheetFlags flags = context.files->flags();
  // Here flag and answer agree, unlike zero display: a set flag preselects Yes (2), a clear one No
  // (1).
  const int choice =
      AskSettingsNoYes(context, OptionQuestion::kNegativeColour, flags.negative_colour ? 2 : 1);
  if (choice == 0) return MenuAfter::kClose;
  flags.negative_colour = choice == 2;
  context.files->set_flags(flags);
  context.files->MarkChanged();
  SettingsLayoutChanged(context);
  return MenuAfter::kClose;
}

// Stays in the menu until Quit or ESC there, so several characters can be changed in one visit.
// ESC at a prompt, an empty single character or a clash only leads back to the menu, and each
// accepted change takes effect before the next one is asked for.
MenuAfter CharactersCommand(CommandContext& context) {
  if (context.config == nullptr) return MenuAfter::kClose;
  ConfigBlock& config = *context.config;
  // One description for each of the eleven items, then a twelfth entry for Quit, so the list
  // matches the words of the menu text.
  std::vector<std::string> descriptions(kCharacterItems, "Redefine characters");
  descriptions.emplace_back("@");
  for (;;) {
    const int choice = context.dialogue.ChooseOption(kCharactersMenuText, descriptions,
                                                     context.state.characters_choice);
    if (choice < 1 || choice > kCharacterItems) return MenuAfter::kClose;
    // Saved before the prompt, so the menu reopens on this item even when the prompt is left with
    // ESC.
    context.state.characters_choice = choice;
    const CharacterItem item = static_cast<CharacterItem>(choice - 1);
    const std::string prompt = std::string(kCharacterWords[static_cast<size_t>(choice - 1)]) + ": ";
    std::string answer = item == CharacterItem::kCurrency
                             ? config.CurrencySymbol()
                             : std::string(1, static_cast<char>(CharacterValue(config, item)));
    TextPromptOptions options;
    options.max_length = item == CharacterItem::kCurrency ? kCurrencyMaxLength : 1;
    if (context.dialogue.AskText(prompt, answer, options) == dialogue_key::kEsc) continue;
    // The currency symbol skips the empty and clash tests that guard the single characters; an
    // empty answer is passed on as an empty symbol.
    if (item == CharacterItem::kCurrency) {
      config.SetCurrencySymbol(answer.substr(0, kCurrencyMaxLength));
    } else {
      if (answer.empty()) continue;
      const uint8_t value = static_cast<uint8_t>(answer.front());
      // Pressing Enter on the offered character ends here, before the clash test, with neither a
      // beep nor a layout change.
      if (value == CharacterValue(config, item)) continue;
      if (CharacterClashes(config, item, value)) {
        context.jobs.Beep();
        continue;
      }
      SetCharacterValue(config, item, value);
    }
    SettingsLayoutChanged(context);
  }
}

MenuAfter TitlesRowsCommand(CommandContext& context) {
  FreezeSettingsTitles(context, true, false);
  return MenuAfter::kClose;
}

MenuAfter TitlesColumnsCommand(CommandContext& context) {
  FreezeSettingsTitles(context, false, true);
  return MenuAfter::kClose;
}

MenuAfter TitlesBothCommand(CommandContext& context) {
  FreezeSettingsTitles(context, true, true);
  return MenuAfter::kClose;
}

MenuAfter ClearTitlesCommand(CommandContext& context) {
  if (context.hooks.settings) context.hooks.settings->ClearTitles();
  // Comes after the titles are cleared and also runs when there is no settings service; the target
  // is the cell the pointer is already on.
  context.window.GoTo(context.window.CurrentCell());
  return MenuAfter::kClose;
}

MenuAfter BorderCommand(CommandContext& context) {
  SettingsServices* services = context.hooks.settings;
  if (services == nullptr) return MenuAfter::kClose;
  services->SetBorder(!services->border_on());
  SettingsLayoutChanged(context);
  return MenuAfter::kClose;
}

}  // namespace planix
