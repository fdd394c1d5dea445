// Print commands against a real store, a DOS file layer over a temporary
// directory and printer ports mapped to files there; the session's output
// read back byte for byte.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "../commands/command_fixture.h"
#include "commands/config_block.h"
#include "platform/dos_files.h"
#include "platform/printer_ports.h"
#include "print/print_commands.h"
#include "print/print_job.h"
#include "print/print_session.h"
#include "print/print_settings.h"

namespace planix {

inline std::string ReadHostFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct PrintFixture : CommandFixture {
  std::filesystem::path dir;
  std::unique_ptr<DosFiles> files;
  std::unique_ptr<PrinterPorts> ports;
  std::unique_ptr<PrintSession> session;
  ConfigBlock config;

  PrintFixture() {
    char pattern[] = "/tmp/planix_print_XXXXXX";
    dir = ::mkdtemp(pattern);
    files = std::make_unique<DosFiles>(DosFiles::DriveMap{}, dir.string());
    MakePorts("file:" + (dir / "lpt1.out").string());
    session = std::make_unique<PrintSession>(store, *files, *ports);
    session->NewWorksheet(&config);
    context.print = session.get();
    context.config = &config;
  }
  ~PrintFixture() override {
    session.reset();
    ports.reset();
    std::filesystem::remove_all(dir);
  }
  void MakePorts(const std::string& lpt1) {
    session.reset();
    ports = std::make_unique<PrinterPorts>(lpt1, "");
  }

  PrintSettings& settings() { return session->settings(); }
  std::string Host(const std::string& name) { return ReadHostFile(dir / name); }

  // Runs a routine by its menu number.
  MenuAfter Run(int number) {
    for (const CommandBinding& b : PrintCommandBindings()) {
      if (b.number == number) return b.routine(context);
    }
    ADD_FAILURE() << "no print command " << number;
    return MenuAfter::kClose;
  }
  // The print file NAME chosen (65) or appended to (66), Go, Close.
  void PrintToFile(const std::string& name, bool append = false) {
    dialogue.texts.push_back(name);
    Run(append ? 66 : 65);
    Run(73);
    Run(74);
  }
};

}  // namespace planix
