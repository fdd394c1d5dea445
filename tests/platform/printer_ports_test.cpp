/*
 * Drives two printer ports through set-up, writing and ending a job, and checks both the status
 * they return and what arrived in a file. A port sends its job to a file or to the input of a
 * spooler command, depending on its setting. Text may be held back until the job ends, so the
 * tests look at the output after EndJob or after the ports are destroyed. Write errors likewise
 * may show up first at the end of the job.
 */
#include "platform/printer_ports.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace planix {
namespace {

namespace fs = std::filesystem;

class PrinterPortsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name into this array, so it cannot be a pointer to a literal.
    char pattern[] = "/tmp/planix-printer-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = fs::canonical(pattern).string();
    // A spooler that keeps its input and fails when told to.
    std::string spooler = root_ + "/spooler";
    // The first argument names the file that gets the input; the second, if given, becomes the
    // exit status. The temporary stream closes at the end of the statement, so the script is
    // complete before it is run.
    std::ofstream(spooler) << "#!/bin/sh\ncat > \"$1\"\nexit \"${2:-0}\"\n";
    ASSERT_EQ(chmod(spooler.c_str(), 0755), 0);
  }
  void TearDown() override { fs::remove_all(root_); }

  // Binary mode keeps CR LF as written. A file that cannot be opened reads as empty.
  std::string Get(const std::string& name) {
    std::ifstream in(root_ + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::string root_;
};

TEST(PrinterSettingTest, AcceptsFilesAndSpoolersOnly) {
  struct Case {
    const char* setting;
    bool ok;
  };
  // An empty setting means no printer and is accepted. Otherwise a known prefix must be followed
  // by something, and a command of blanks counts as nothing.
  const Case cases[] = {
      {"", true},
      {"file:/tmp/x.prn", true},
      {"file:", false},
      {"spool:lp -d laser", true},
      {"spool:", false},
      {"spool:   ", false},
      {"lp -d laser", false},
      {"/dev/lp0", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PrinterPorts::SettingError(c.setting).empty(), c.ok) << c.setting;
  }
}

TEST_F(PrinterPortsTest, PortsWithoutAPrinterAreNotReady) {
  PrinterPorts ports("", "file:" + root_ + "/no/such/dir/out.prn");
  // Port 0 has no setting, port 1 names a directory that does not exist, and 2 and -1 are outside
  // the two ports.
  for (int port : {0, 1, 2, -1}) {
    SCOPED_TRACE(port);
    EXPECT_FALSE(PrinterPorts::Ready(ports.Initialize(port)));
    EXPECT_FALSE(PrinterPorts::Ready(ports.Status(port)));
    EXPECT_FALSE(PrinterPorts::Ready(ports.WriteByte(port, 'A')));
  }
  PrinterPorts missing_spooler("spool:no-such-spooler-program -x", "spool:" + root_ + "/none");
  EXPECT_FALSE(PrinterPorts::Ready(missing_spooler.Status(0)));
  EXPECT_FALSE(PrinterPorts::Ready(missing_spooler.Status(1)));
}

TEST_F(PrinterPortsTest, FilePortAppends) {
  std::ofstream(root_ + "/out.prn") << "old\n";
  {
    PrinterPorts ports("", "file:" + root_ + "/out.prn");
    EXPECT_EQ(ports.Initialize(1), printer_status::kReady);
    EXPECT_EQ(ports.WriteByte(1, 'A'), printer_status::kReady);
    EXPECT_EQ(ports.WriteBlock(1, "BC\r\n"), printer_status::kReady);
    EXPECT_EQ(ports.EndJob(1), printer_status::kReady);
    // Read while the ports still exist, so EndJob itself must have pushed the text out. The old
    // line shows that the file was not truncated.
    EXPECT_EQ(Get("out.prn"), "old\nABC\r\n");
    ports.WriteBlock(1, "tail");
  }
  // A job still open when the ports go away is ended then.
  EXPECT_EQ(Get("out.prn"), "old\nABC\r\ntail");
}

TEST_F(PrinterPortsTest, WriteFailureIsTheBiosIoError) {
  // On Linux /dev/full opens normally but refuses writes for lack of space, so the port is ready
  // at first. The single byte's status is not checked, as the failure need not show before the job
  // ends.
  PrinterPorts ports("file:/dev/full", "");
  EXPECT_TRUE(PrinterPorts::Ready(ports.Status(0)));
  ports.WriteByte(0, 'x');
  EXPECT_EQ(ports.EndJob(0), printer_status::kWriteFailed);
  // A long block fails at once, and the port stays failed until reset.
  EXPECT_EQ(ports.WriteBlock(0, std::string(10000, 'x')), printer_status::kWriteFailed);
  EXPECT_EQ(ports.Status(0), printer_status::kWriteFailed);
  EXPECT_EQ(ports.WriteByte(0, 'y'), printer_status::kWriteFailed);
  EXPECT_TRUE(PrinterPorts::Ready(ports.Initialize(0)));
}

TEST_F(PrinterPortsTest, SpoolerGetsTheJobOnItsInput) {
  PrinterPorts ports("spool:" + root_ + "/spooler " + root_ + "/job1.txt",
                     "spool:" + root_ + "/spooler " + root_ + "/job2.txt 3");
  EXPECT_EQ(ports.Status(0), printer_status::kReady);
  std::string page(10000, 'p');
  EXPECT_EQ(ports.WriteBlock(0, page), printer_status::kReady);
  EXPECT_EQ(ports.WriteByte(0, '\f'), printer_status::kReady);
  EXPECT_EQ(ports.EndJob(0), printer_status::kReady);
  // The file is complete here only if EndJob waits for the spooler to finish.
  EXPECT_EQ(Get("job1.txt"), page + "\f");
  // A second job starts the spooler again.
  ports.WriteBlock(0, "two");
  ports.EndJob(0);
  // The script truncates its file when it starts, so finding the second job alone shows a fresh
  // run.
  EXPECT_EQ(Get("job1.txt"), "two");
  // A spooler that fails reports the job as not printed.
  ports.WriteBlock(1, "three");
  // The spooler took all its input but exited with 3, and the exit status decides.
  EXPECT_EQ(ports.EndJob(1), printer_status::kWriteFailed);
  EXPECT_EQ(Get("job2.txt"), "three");
}

// /bin/true exits without reading. Writing to a pipe with no reader raises SIGPIPE, which by
// default would end the whole test program.
TEST_F(PrinterPortsTest, SpoolerThatStopsReadingIsAFailureNotASignal) {
  PrinterPorts ports("spool:/bin/true", "");
  // More than a pipe holds, so the write meets the closed pipe.
  ports.WriteBlock(0, std::string(1 << 20, 'x'));
  EXPECT_EQ(ports.EndJob(0), printer_status::kWriteFailed);
}

}  // namespace
}  // namespace planix
