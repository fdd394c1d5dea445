// Start-up to READY: the real program, headless, run as a child; the figure
// is the child's CPU time (user + system), read from its resource usage.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <string>

extern char** environ;

namespace {

double ChildCpuSeconds(const std::string& program) {
  std::string screen = "--screen=/dev/null";
  const char* argv[] = {program.c_str(), "--headless", screen.c_str(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, const_cast<char* const*>(argv),
                  environ) != 0) {
    return -1;
  }
  int status = 0;
  struct rusage usage {};
  if (wait4(pid, &status, 0, &usage) != pid) return -1;
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void BM_StartUpToReady(benchmark::State& state) {
  const std::string program = std::string(PLANIX_BUILD_DIR) + "/planix";
  for (auto _ : state) {
    double cpu = ChildCpuSeconds(program);
    if (cpu < 0) {
      state.SkipWithError("cannot run planix");
      return;
    }
    state.SetIterationTime(cpu);
  }
}
BENCHMARK(BM_StartUpToReady)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
