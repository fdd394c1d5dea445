// The cost of showing an 80x25 screen through the terminal front end: time
// per presentation and, as the counter bytes_per_present, the bytes sent to
// the terminal (an xterm-256color pseudo-terminal, drained by a thread).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "platform/machine.h"
#include "platform/terminal_front_end.h"

namespace planix {
namespace {

class PseudoTerminal {
 public:
  PseudoTerminal() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) std::abort();
    struct winsize size {};
    size.ws_row = 25;
    size.ws_col = 80;
    ioctl(master_, TIOCSWINSZ, &size);
    slave_ = std::fopen(ptsname(master_), "r+");
    if (slave_ == nullptr) std::abort();
    drain_ = std::thread([this] {
      char buf[8192];
      while (!stop_) {
        struct pollfd p {
          master_, POLLIN, 0
        };
        if (poll(&p, 1, 20) <= 0) continue;
        ssize_t n = read(master_, buf, sizeof buf);
        if (n > 0) bytes_ += static_cast<uint64_t>(n);
      }
    });
  }
  ~PseudoTerminal() {
    stop_ = true;
    drain_.join();
    std::fclose(slave_);
    close(master_);
  }
  std::FILE* slave() { return slave_; }
  // The bytes read so far, once the terminal has been quiet for 30 ms.
  uint64_t SettledBytes() {
    uint64_t last = bytes_;
    for (;;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      uint64_t now = bytes_;
      if (now == last) return now;
      last = now;
    }
  }

 private:
  int master_ = -1;
  std::FILE* slave_ = nullptr;
  std::thread drain_;
  std::atomic<bool> stop_{false};
  std::atomic<uint64_t> bytes_{0};
};

// A worksheet-like screen: control panel, column border, cells, status line.
void DrawSheet(Video& video, int variant) {
  for (int row = 0; row < 25; ++row) {
    for (int col = 0; col < 80; ++col) {
      uint8_t attr = 0x07;
      uint8_t ch = ' ';
      if (row < 3) {
        ch = static_cast<uint8_t>('a' + (col + variant) % 26);
      } else if (row == 3 || col < 4 || row == 24) {
        attr = 0x70;
        ch = static_cast<uint8_t>(row == 3 ? 'A' + (col / 9 + variant) % 26
                                           : '0' + (row + variant) % 10);
      } else {
        ch = static_cast<uint8_t>('0' + (row * 7 + col * 3 + variant) % 10);
        attr = (col / 9) % 2 ? 0x02 : 0x07;
      }
      video.Put(col, row, ch, attr);
    }
  }
  video.Put(10, 5, 0xB3, 0x47);  // the cell pointer
}

struct Fixture {
  PseudoTerminal pty;
  Machine machine;
  std::unique_ptr<TerminalFrontEnd> front_end = std::make_unique<TerminalFrontEnd>(
      MachineOptions{}, pty.slave(), pty.slave(), "xterm-256color");
  Fixture() {
    machine.video().SetTextSize(80, 25);
    DrawSheet(machine.video(), 0);
    front_end->Present(machine);
  }
  void Report(benchmark::State& state, uint64_t before) {
    state.counters["bytes_per_present"] =
        static_cast<double>(pty.SettledBytes() - before) / static_cast<double>(state.iterations());
  }
};

// Every cell shows another character (variants 0 and 5 differ everywhere).
void BM_FullRedrawEveryCellChanged(benchmark::State& state) {
  Fixture f;
  uint64_t before = f.pty.SettledBytes();
  int variant = 0;
  for (auto _ : state) {
    DrawSheet(f.machine.video(), ++variant % 2 ? 5 : 0);
    f.front_end->Present(f.machine);
  }
  f.Report(state, before);
}
BENCHMARK(BM_FullRedrawEveryCellChanged);

// The terminal cleared and drawn from nothing, as after a child program.
void BM_FullRepaint(benchmark::State& state) {
  Fixture f;
  uint64_t before = f.pty.SettledBytes();
  for (auto _ : state) {
    f.front_end->RepaintAll();
    f.front_end->Present(f.machine);
  }
  f.Report(state, before);
}
BENCHMARK(BM_FullRepaint);

void BM_SingleCellChange(benchmark::State& state) {
  Fixture f;
  uint64_t before = f.pty.SettledBytes();
  int n = 0;
  for (auto _ : state) {
    f.machine.video().Put(40, 12, static_cast<uint8_t>('0' + ++n % 10), 0x07);
    f.front_end->Present(f.machine);
  }
  f.Report(state, before);
}
BENCHMARK(BM_SingleCellChange);

// The cell pointer moves one cell: two cells change attribute.
void BM_PointerMove(benchmark::State& state) {
  Fixture f;
  uint64_t before = f.pty.SettledBytes();
  int n = 0;
  for (auto _ : state) {
    Video& v = f.machine.video();
    int from = 10 + n % 2, to = 10 + (n + 1) % 2;
    ++n;
    v.SetAttr(from * 9 % 80, 5, 0x07);
    v.SetAttr(to * 9 % 80, 5, 0x47);
    f.front_end->Present(f.machine);
  }
  f.Report(state, before);
}
BENCHMARK(BM_PointerMove);

void BM_NothingChanged(benchmark::State& state) {
  Fixture f;
  uint64_t before = f.pty.SettledBytes();
  for (auto _ : state) f.front_end->Present(f.machine);
  f.Report(state, before);
}
BENCHMARK(BM_NothingChanged);

}  // namespace
}  // namespace planix
