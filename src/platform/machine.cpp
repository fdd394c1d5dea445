/*
 * Ties the devices to the front end and decides when the program has to wait. Input is looked for
 * first in pending_scan_, then in the keyboard queue, and only then at the front end, which pushes
 * keys and mouse changes back into this object. Tests for input use Poll; blocking reads use
 * WaitForInput.
 */
#include "platform/machine.h"

#include <algorithm>
#include <string>

#include "platform/dos_files.h"
#include "platform/printer_ports.h"
#include "platform/process_runner.h"
#include "platform/serial_ports.h"

namespace planix {

namespace {

Clock MakeClock(const MachineOptions& options) {
  return options.time ? Clock(*options.time) : Clock();
}

}  // namespace

// The initialisers read options_ rather than the parameter, which has been moved from; options_
// must therefore stay declared before clock_ and events_.
Machine::Machine(MachineOptions options, std::unique_ptr<FrontEnd> front_end)
    : options_(std::move(options)),
      front_end_(std::move(front_end)),
      clock_(MakeClock(options_)),
      events_(options_.events_file) {
  hardware_.kind = options_.video;
  // Made before the process runner, which is given a reference to it.
  files_ = std::make_unique<DosFiles>(options_.drives);
  processes_ = std::make_unique<ProcessRunner>(*files_, events_, front_end_.get(), options_.headless);
  printers_ = std::make_unique<PrinterPorts>(options_.lpt[0], options_.lpt[1]);
  serial_ = std::make_unique<SerialPorts>(options_.com[0], options_.com[1]);
  // vorda started from here sees the same display and bell settings.
  std::vector<std::string> vorda_options{"--video=" + std::string(VideoKindName(options_.video))};
  if (options_.quiet) vorda_options.emplace_back("--quiet");
  if (options_.window && !options_.headless) vorda_options.emplace_back("--window");
  processes_->SetVordaOptions(vorda_options);
}

// Defined here, where the types that the header only declares are complete, as the unique_ptr
// members need.
Machine::~Machine() = default;

uint8_t Machine::ReadRawKey() {
  // The second half of an extended key goes out before anything in the queue; otherwise the caller
  // would take the next key for the scan code.
  if (pending_scan_ >= 0) {
    auto scan_code = static_cast<uint8_t>(pending_scan_);
    pending_scan_ = -1;
    return scan_code;
  }
  // A loop because a wait can end without a key, for example after a mouse press or a clock step.
  while (!keyboard_.HasKey()) {
    if (front_end_ == nullptr) throw SessionEnd{3};
    front_end_->WaitForInput(*this, -1);
  }
  uint16_t word = keyboard_.Pop();
  auto ascii = static_cast<uint8_t>(word & 0xFF);
  if (ascii == 0) pending_scan_ = word >> 8;
  return ascii;
}

bool Machine::KeyWaiting() {
  if (pending_scan_ >= 0 || keyboard_.HasKey()) return true;
  if (front_end_ != nullptr) front_end_->Poll(*this);
  return keyboard_.HasKey();
}

bool Machine::TakeWaitingEsc() {
  // While a scan code is pending, the next read belongs to the earlier key, so an ESC queued
  // behind it must not jump ahead.
  if (pending_scan_ >= 0 || !KeyWaiting()) return false;
  if ((keyboard_.Peek() & 0xFF) != 27) return false;
  keyboard_.Pop();
  return true;
}

bool Machine::ButtonDown() {
  if (front_end_ != nullptr) front_end_->Poll(*this);
  return mouse_.Buttons() != 0;
}

void Machine::IdleWait(int timeout_ms) {
  if (front_end_ == nullptr) throw SessionEnd{3};
  front_end_->WaitForInput(*this, timeout_ms);
}

void Machine::WaitTicks(uint32_t ticks) {
  if (clock_.IsVirtual()) {
    // One tick more, because the wait ends only when more than `ticks` have passed.
    clock_.Advance(ticks + 1);
    return;
  }
  uint32_t start = clock_.Ticks();
  // The unsigned difference stays right when the tick counter wraps.
  while (clock_.Ticks() - start <= ticks && !KeyWaiting() && !ButtonDown()) {
    uint32_t left = ticks + 1 - (clock_.Ticks() - start);
    int ms = static_cast<int>(left * 1000.0 / Clock::kTicksPerSecond) + 1;
    if (front_end_ == nullptr) return;
    // Slices of at most 50 ms let the loop look at keys and buttons again; the 1 added above keeps
    // a slice from rounding to 0.
    front_end_->WaitForInput(*this, std::min(ms, 50));
  }
}

void Machine::Beep() {
  // Logged even when quiet, so the events file does not depend on that setting.
  events_.Add("beep");
  if (front_end_ != nullptr && !options_.quiet) front_end_->Bell();
}

void Machine::Tone(int frequency_hz, int duration_ms) {
  events_.Add("tone " + std::to_string(frequency_hz) + " " + std::to_string(duration_ms));
  // The bell takes no pitch or length; those appear only in the log.
  if (front_end_ != nullptr && !options_.quiet) front_end_->Bell();
}

void Machine::Present() {
  if (front_end_ != nullptr) front_end_->Present(*this);
}

void Machine::BeforeShutdown() {
  if (front_end_ != nullptr) front_end_->BeforeShutdown(*this);
}

}  // namespace planix
