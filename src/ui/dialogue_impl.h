// The screen layer's side of the commands' interfaces: DialogueImpl answers
// the commands' questions with the prompts, the menu boxes and the pick
// list; DisplaySheetWindow gives them the worksheet display. BindCommands
// puts a group's binding table into the menu command table.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "commands/command_context.h"
#include "commands/dialogue.h"
#include "commands/sheet_window.h"
#include "ui/file_browser.h"

namespace planix {

class CellStore;
class EditLine;
class KeyInput;
class MenuRunner;
class Prompts;
class TextScreen;
class WorksheetDisplay;

class DialogueImpl : public Dialogue {
 public:
  DialogueImpl(Prompts& prompts, MenuRunner& menus);

  // The message table's entries (the shell's MessageTable::Entry). Empty:
  // every description is empty.
  void set_message_entry(std::function<std::string(int index)> entry) {
    message_entry_ = std::move(entry);
  }

  // The swatch chooser (ui/colour_chooser.h) that answers ChooseColour.
  // Empty: the colour is asked for as a number.
  void set_colour_chooser(std::function<bool(uint8_t&, int, std::string_view)> chooser) {
    colour_chooser_ = std::move(chooser);
  }
  // ChooseFile through the file browser on this screen; without it a file
  // name is typed on the prompt line.
  void EnableFileBrowser(TextScreen& screen, KeyInput& keys, WorksheetDisplay& display,
                         EditLine& edit_line) {
    browser_ = std::make_unique<FileBrowser>(screen, keys, display, edit_line);
    keys_ = &keys;
    display_ = &display;
    screen_ = &screen;
  }
  FileBrowser* file_browser() { return browser_.get(); }

  uint8_t AskText(std::string_view prompt, std::string& answer,
                  const TextPromptOptions& options) override;
  uint8_t AskTextInBox(std::string_view prompt, std::string& answer,
                       const TextPromptOptions& options) override;
  uint8_t ChooseFile(std::string_view prompt, std::string& answer,
                     std::string_view mask) override;
  bool AskNumber(std::string_view prompt, double& value) override;
  bool AskInteger(int low, int high, std::string_view prompt, int& value) override;
  bool AskRange(std::string_view title, RangeRef& range) override;
  bool AskRangeWithDefault(std::string_view prompt, RangeRef& range, int column) override;
  bool PointRange(std::string_view prompt, bool anchored, RangeRef& range) override;
  const std::string& RangeText() const override;
  int ChooseOption(std::string_view option_text, std::span<const std::string> descriptions,
                   int choice) override;
  std::string MessageEntry(int index) override;
  int PickFromList(std::span<const std::string> items, int stride, std::string_view title) override;
  void ShowError(std::string_view message) override;
  void ShowMessageBox(int line, std::string_view text) override;
  int EditFieldsBox(std::string_view title, std::span<BoxField> fields, int width, int choice,
                    FieldBoxForm* form = nullptr) override;
  uint8_t ReadModeKey(std::string_view indicator) override;
  void EnterCellAtPointer(uint8_t first_key) override;
  // The cell entry of READY mode that EnterCellAtPointer runs. Empty:
  // nothing is entered.
  void set_cell_entry(std::function<void(uint8_t first_key)> entry) {
    cell_entry_ = std::move(entry);
  }
  bool AdjustColumnWidth(int column, int start_width, int max_width,
                         const std::function<void(int width)>& apply) override;
  bool CommandDone() const override;
  bool ChooseColour(uint8_t& colour, int mode, std::string_view name) override;
  uint8_t ShowLinesReadKey(std::span<const std::string> lines) override;

 private:
  Prompts& prompts_;
  std::function<bool(uint8_t&, int, std::string_view)> colour_chooser_;
  MenuRunner& menus_;
  std::function<std::string(int)> message_entry_;
  std::function<void(uint8_t)> cell_entry_;
  std::unique_ptr<FileBrowser> browser_;
  KeyInput* keys_ = nullptr;
  WorksheetDisplay* display_ = nullptr;
  TextScreen* screen_ = nullptr;
  // ChooseOption and PickFromList answer here; the prompts answer for the
  // rest.
  bool choice_done_ = true;
  bool last_was_choice_ = false;
};

class DisplaySheetWindow : public SheetWindow {
 public:
  DisplaySheetWindow(TextScreen& screen, WorksheetDisplay& display, CellStore& store);

  // Pictures over the sheet must be rebuilt (the picture layer attaches).
  void set_pictures_changed(std::function<void()> hook) { pictures_changed_ = std::move(hook); }

  CellRef CurrentCell() const override;
  void GoTo(CellRef cell) override;
  void SetPointerBounds(RangeRef bounds) override;
  uint8_t GlobalFormat() const override;
  void SetGlobalFormat(uint8_t format) override;
  int GlobalWidth() const override;
  void SetGlobalWidth(int width) override;
  int WindowWidth() const override;
  int PageLength() const override;
  void ColumnWidthsChanged() override;
  void RedrawWindow() override;
  void RedrawScreen() override;
  void ShowProgress(CellRef cell) override;
  void EndProgress() override;
  void PicturesChanged() override;
  void ResetWindows() override;
  void WindowsReloaded() override;
  void ClearControlPanel() override;
  void TakeScreen() override;
  void GiveBackScreen() override;

 private:
  TextScreen& screen_;
  WorksheetDisplay& display_;
  CellStore& store_;
  std::function<void()> pictures_changed_;
};

// Binds each (number, routine) pair into the menu command table, each run
// on `context` (which must outlive the menus); the routine's MenuAfter
// becomes the menu result: kStay 0, kParent -1, kClose leaves the chosen
// entry the menus set.
void BindCommands(MenuRunner& menus, CommandContext& context,
                  std::span<const CommandBinding> bindings);

// The go-to key of READY mode: GotoCommand, then the control panel cleared
// as after the menus, since the question stood on its second line.
void RunGotoKey(CommandContext& context, WorksheetDisplay& display);

}  // namespace planix
