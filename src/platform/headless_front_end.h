// The test harness: keys come from a script, the screen goes to text,
// attribute and PNG dumps. A scripted key is handed over only when the program
// would otherwise wait; when the script is used up the dumps are written and
// the session ends with status 3.
#pragma once

#include <cstdio>
#include <string>

#include "platform/front_end.h"
#include "platform/key_script.h"
#include "platform/machine_options.h"

namespace planix {

class HeadlessFrontEnd : public FrontEnd {
 public:
  // The script must have parsed (check ParseKeyScript's error first).
  HeadlessFrontEnd(const MachineOptions& options, KeyScript script);
  ~HeadlessFrontEnd() override;

  void WaitForInput(Machine& machine, int timeout_ms) override;
  void Poll(Machine& machine) override;
  void Present(const Machine& /*machine*/) override {}
  void Bell() override {}
  void BeforeShutdown(const Machine& machine) override;
  bool Headless() const override { return true; }

  // The text screen as UTF-8, one line per row, each exactly Cols() characters.
  static std::string ScreenText(const Machine& machine);
  static std::string AttrText(const Machine& machine);

 private:
  void WriteDumps(const Machine& machine);

  std::string screen_file_;
  std::string attrs_file_;
  std::string png_file_;
  KeyScript script_;
  size_t next_ = 0;
  std::FILE* screen_ = nullptr;  // open from the first snapshot on
  bool dumped_ = false;
};

}  // namespace planix
