// The audit menu "Trace CrossRef OverView Quit " (command 22).
//
// Trace: the top line reads kTraceTopLine; movement keys move the cell
//   pointer, Enter on a cell that exists highlights it and the cells that
//   depend on it (audit_marks.h) and shows "Found:" and their number at
//   column 68 of the top line; ESC removes the highlight and puts the window
//   back as it was.
// CrossRef: a printed report of a range (audit_report.h) on the printer;
//   "Printer Not Ready" when the printer cannot take it, "Printer I/O
//   Error" when the job did not go out whole.
// OverView: a one-screen map of the sheet (audit_overview.h) until a key;
//   a key other than ESC is then read as the next command key.
//
// The commands sit below the screen layer and draw through AuditScreen,
// which the screen layer implements; the printer is a ReportPrinter.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "commands/command_context.h"

namespace planix {

class PrinterPorts;

inline constexpr std::string_view kTraceTopLine =
    " TRACE: Press ENTER to HighLight cell references, ESC to Quit :";
inline constexpr int kTraceFoundColumn = 68;
inline constexpr std::string_view kCrossRefPrompt = "Range to Cross Reference: ";
inline constexpr std::string_view kPrinterNotReady = "Printer Not Ready";
inline constexpr std::string_view kPrinterIoError = "Printer I/O Error";

class AuditScreen {
 public:
  virtual ~AuditScreen() = default;

  // ScreenRows and ScreenCols.
  virtual int Rows() const = 0;
  virtual int Columns() const = 0;
  // The next key (ReadKeyCode).
  virtual uint8_t ReadKey() = 0;
  // A movement key moves the cell pointer as in READY mode and gives true;
  // any other key gives false and does nothing.
  virtual bool MovePointer(uint8_t key) = 0;
  // The window state (pointer, scrolling) kept and put back.
  virtual void SaveWindowState() = 0;
  virtual void RestoreWindowState() = 0;
  // CP437 text on the top line of the screen from `column`.
  virtual void WriteTopLine(int column, std::string_view text) = 0;
  // The whole screen drawn again; traced cells show highlighted.
  virtual void RedrawScreen() = 0;
  // The whole screen replaced by these CP437 lines, one per row from the top.
  virtual void ShowLines(std::span<const std::string> lines) = 0;
  // The ready loop takes `key` as the next command key.
  virtual void PassKey(uint8_t key) = 0;
};

// Where a printed report goes.
class ReportPrinter {
 public:
  virtual ~ReportPrinter() = default;
  // Whether a job can start now.
  virtual bool Ready() = 0;
  virtual void Write(std::string_view bytes) = 0;
  // Ends the job; false when not every byte went out.
  virtual bool EndJob() = 0;
};

// A report on LPT1 or LPT2 of the machine (0 or 1; each maps to a host file
// or a spooler by setting). The port is asked for at the start of each job.
class PortReportPrinter : public ReportPrinter {
 public:
  PortReportPrinter(PrinterPorts& ports, std::function<int()> port)
      : ports_(ports), port_(std::move(port)) {}

  bool Ready() override;
  void Write(std::string_view bytes) override;
  bool EndJob() override;

 private:
  PrinterPorts& ports_;
  std::function<int()> port_;
  int job_port_ = 0;
  bool failed_ = false;
};

struct AuditServices {
  AuditScreen* screen = nullptr;     // null: Trace and OverView do nothing
  ReportPrinter* printer = nullptr;  // null: the printer is never ready
  // The print settings' left margin (0 when unset).
  std::function<int()> left_margin;
  // The worksheet's current file name ("" when unset).
  std::function<std::string()> file_name;
};

MenuAfter TraceCommand(CommandContext& context);
MenuAfter CrossRefCommand(CommandContext& context);
MenuAfter OverviewCommand(CommandContext& context);
// Command 22: the menu, then the chosen item.
MenuAfter AuditCommand(CommandContext& context);

}  // namespace planix
