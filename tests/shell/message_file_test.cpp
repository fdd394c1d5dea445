/*
 * Checks the way of the messages from coded bytes to the text table. The fixture writes bytes as
 * PLANIX.msg on a scratch drive, and ReadMessageFile decodes them into the fixture's table and
 * returns a status, a sum, a report and an exit status. A small reader here parses the source text
 * a second time, so that the built file, the compiled question table and the source can be held
 * against each other. The codec is also driven by itself, and the msgcode tool is run as a
 * separate program.
 */
#include "shell/message_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "shell/message_file_codec.h"
#include "start_options_test_support.h"

namespace planix {
namespace {

using testing_support::ReadHostFile;
using testing_support::ScratchDrive;

// Lies in the build directory, so the file must have been built before these tests run.
const std::string kShippedFile = std::string(PLANIX_BUILD_DIR) + "/PLANIX.msg";

struct SourceQuestion {
  std::string name;
  std::string words;
  std::vector<std::string> entries;
};

// data/PLANIX.msg.txt read the simple way: "@ Name: words" starts a
// question, other lines that are not comments or blank are its entries.
std::vector<SourceQuestion> ReadSource() {
  std::ifstream in(std::string(PLANIX_SOURCE_DIR) + "/data/PLANIX.msg.txt");
  std::vector<SourceQuestion> questions;
  std::string line;
  while (std::getline(in, line)) {
    // A line made up of blanks is not empty and would be taken as an entry.
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '@') {
      size_t colon = line.find(':');
      SourceQuestion q;
      // Skips "@ " and stops before the colon. In "@ Save: Yes No" the colon is at index 6, so
      // four characters from index 2 give "Save".
      q.name = line.substr(2, colon - 2);
      std::istringstream words(line.substr(colon + 1));
      // Splitting at white space and adding one blank after each word gives the form the compiled
      // table uses: "Yes No" becomes "Yes No ", however many blanks the source has.
      std::string word;
      while (words >> word) q.words += word + " ";
      questions.push_back(q);
    } else if (!questions.empty()) {
      // Lines ahead of the first question have nothing to belong to and are dropped.
      questions.back().entries.push_back(line);
    }
  }
  return questions;
}

class MessageFileTest : public ::testing::Test {
 protected:
  // Stores the bytes under the name the reader looks for and fills table_, which the test can
  // query afterwards.
  MessageFileResult ReadCopy(const std::string& bytes) {
    drive_.Write("PLANIX.msg", bytes);
    return ReadMessageFile(drive_.files(), "D:\\", table_);
  }

  ScratchDrive drive_;
  MessageTable table_;
};

TEST_F(MessageFileTest, ShippedFileReadsWithTheCompiledSum) {
  MessageFileResult r = ReadCopy(ReadHostFile(kShippedFile));
  EXPECT_EQ(r.status, MessageFileStatus::kLoaded);
  EXPECT_EQ(r.sum, ExpectedMessageSum());
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_EQ(table_.Entry(0), "User menu ");
  EXPECT_FALSE(table_.Entry(189).empty());
}

TEST_F(MessageFileTest, QuestionTableMatchesTheSourceAndTheDecodedFile) {
  ASSERT_EQ(ReadCopy(ReadHostFile(kShippedFile)).status, MessageFileStatus::kLoaded);
  std::vector<SourceQuestion> source = ReadSource();
  // Questions are paired by position, so the sizes must agree before the loop indexes
  // kOptionQuestions.
  ASSERT_EQ(source.size(), kOptionQuestions.size());
  for (size_t i = 0; i < source.size(); ++i) {
    const OptionQuestionEntry& q = kOptionQuestions[i];
    SCOPED_TRACE(source[i].name);
    EXPECT_EQ(source[i].words, q.words);
    std::vector<std::string_view> texts = table_.Descriptions(q.question);
    // An ASSERT again, because the loop below indexes both lists with the same number.
    ASSERT_EQ(texts.size(), source[i].entries.size());
    for (size_t w = 0; w < texts.size(); ++w) EXPECT_EQ(texts[w], source[i].entries[w]);
  }
}

TEST_F(MessageFileTest, ChangedFileGivesTheSumLineAndStatusOne) {
  const std::string shipped = ReadHostFile(kShippedFile);
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string one_byte = shipped;
  one_byte[10] = static_cast<char>(one_byte[10] + 1);
  // The extra line is properly coded text. It is found out because decoding goes on past the last
  // kept line, so its 'X' still adds 88 to the sum.
  std::string extra_line =
      shipped + std::string(1, static_cast<char>(message_code::Code('X'))) + "\r\n";
  const Case cases[] = {{"one byte", one_byte},
                        {"a line beyond the 189th", extra_line},
                        {"cut short", shipped.substr(0, shipped.size() / 2)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MessageFileResult r = ReadCopy(c.bytes);
    EXPECT_EQ(r.status, MessageFileStatus::kChanged);
    EXPECT_NE(r.sum, ExpectedMessageSum());
    // The report carries the sum that was read, not the expected one: a sum of 12345 gives "45
    // 12345 31".
    EXPECT_EQ(r.report, "45 " + std::to_string(r.sum) + " 31");
    EXPECT_EQ(r.exit_status, 1);
  }
}

TEST_F(MessageFileTest, MissingFileAsksForIt) {
  MessageFileResult r = ReadMessageFile(drive_.files(), "D:\\", table_);
  EXPECT_EQ(r.status, MessageFileStatus::kMissing);
  EXPECT_EQ(r.report, "Require D:\\PLANIX.MSG!");
  EXPECT_EQ(r.exit_status, 1);
}

TEST_F(MessageFileTest, MissingMessagesSkipThePrinterFile) {
  // The printer file is there for both reads, so the empty list of the first one must come from
  // the absent messages.
  drive_.Write("PLANIX.prt", "Reset\r\n\\027@\r\n");
  UserFiles missing = ReadUserFiles(drive_.files(), "D:\\", table_);
  EXPECT_TRUE(missing.quit());
  EXPECT_TRUE(missing.printer_setups.empty());
  drive_.Write("PLANIX.msg", ReadHostFile(kShippedFile));
  UserFiles present = ReadUserFiles(drive_.files(), "D:\\", table_);
  EXPECT_FALSE(present.quit());
  EXPECT_EQ(present.printer_setups.size(), 1u);
}

TEST(MessageCodecTest, LineEndsAndTheEndOfFileMarkAreNeverCoded) {
  EXPECT_FALSE(message_code::Codable(0x8A));  // codes to LF
  EXPECT_FALSE(message_code::Codable(0x8D));  // codes to CR
  EXPECT_FALSE(message_code::Codable(0x9A));  // codes to 1Ah
  EXPECT_TRUE(message_code::Codable('A'));
  std::string out;
  EXPECT_FALSE(message_code::CodeLines({"caf\x8A"}, out));
  // Cleared so that the comparison below does not depend on what the refused call left in out.
  out.clear();
  ASSERT_TRUE(message_code::CodeLines({"Ab", ""}, out));
  // Coding flips the top bit: 'A' is 41h and becomes C1h, 'b' is 62h and becomes E2h. The CR LF
  // pairs go in as they are, and the empty line leaves just its pair.
  EXPECT_EQ(out, "\xC1\xE2\r\n\r\n");
}

TEST(MessageCodecTest, DecoderCountsKeptCharactersWhateverTheLineEnds) {
  auto coded = [](std::string_view text) {
    std::string out;
    for (char c : text) {
      out += c == '\n' ? '\n' : static_cast<char>(message_code::Code(static_cast<uint8_t>(c)));
    }
    return out;
  };
  auto run = [](const std::string& bytes, size_t piece) {
    // The sum starts at 100 and two lines are kept; further lines still count.
    message_code::Decoder d(100, 2);
    for (size_t at = 0; at < bytes.size(); at += piece)
      d.Feed(std::string_view(bytes).substr(at, piece));
    // Tells the decoder that no more bytes come. For the text without a final line end this is the
    // one sign that the line "D" is over.
    d.Finish();
    return d;
  };
  const std::string lf = coded("AB\nC\nD\n");
  std::string crlf;
  for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const std::string no_final_end = coded("AB\nC\nD");
  // Line ends add nothing, and "D" counts although its line is not kept: 100 + 65 + 66 + 67 + 68 =
  // 366.
  const uint16_t expected = static_cast<uint16_t>(100 + 'A' + 'B' + 'C' + 'D');
  for (const std::string& bytes : {lf, crlf, no_final_end}) {
    // Pieces of 1 and of 3 both part a CR from its LF: the CR LF text splits by threes into "AB"
    // and CR, then LF, "C" and CR, and so on. A piece of 100 takes the whole text at once.
    for (size_t piece : {size_t{1}, size_t{3}, size_t{100}}) {
      message_code::Decoder d = run(bytes, piece);
      EXPECT_EQ(d.sum(), expected);
      EXPECT_EQ(d.line_count(), 3u);
      ASSERT_EQ(d.lines().size(), 2u);
      EXPECT_EQ(d.lines()[0], "AB");
      EXPECT_EQ(d.lines()[1], "C");
    }
  }
  // The end-of-file mark ends the text; nothing after it counts.
  message_code::Decoder eof = run(coded("AB\n") + "\x1a" + coded("ZZZ\n"), 1);
  EXPECT_EQ(eof.sum(), static_cast<uint16_t>(100 + 'A' + 'B'));
  EXPECT_EQ(eof.line_count(), 1u);
}

TEST(MessageCodecTest, LongLinesCountNinetyAndKeepSeventyEight) {
  std::string bytes(120, static_cast<char>(message_code::Code('x')));
  message_code::Decoder d(0, 1);
  d.Feed(bytes + "\r\n");
  d.Finish();
  // Two limits apply to one line: the first 90 characters enter the sum and the first 78 are kept.
  // 'x' is 120, so the 120 characters given here add 90 * 120 = 10800.
  EXPECT_EQ(d.sum(), static_cast<uint16_t>(90 * 'x'));
  ASSERT_EQ(d.lines().size(), 1u);
  EXPECT_EQ(d.lines()[0], std::string(78, 'x'));
}

TEST(MessageCoderToolTest, RefusesACharacterThatCodesToALineEnd) {
  ScratchDrive drive;
  std::string source = ReadHostFile(std::string(PLANIX_SOURCE_DIR) + "/data/PLANIX.msg.txt");
  const std::string first_entry = "Stay in PLANIX and return to the worksheet";
  // Without this text the replace below would get npos as its position and throw.
  ASSERT_NE(source.find(first_entry), std::string::npos);
  // Writes the text as the tool's source and returns what system() gives, which is 0 when the tool
  // ends with status 0. The out name gets both endings, so the two runs do not share output files.
  // Error output is dropped because the second run is meant to fail.
  auto code = [&](const std::string& text, const std::string& out) {
    drive.Write("source.txt", text);
    std::string command = std::string(PLANIX_BUILD_DIR) + "/tools/msgcode/msgcode messages " +
                          drive.Host("source.txt") + " " + drive.Host(out + ".msg") + " " +
                          drive.Host(out + ".h") + " 0 2>/dev/null";
    return std::system(command.c_str());
  };
  EXPECT_EQ(code(source, "good"), 0);
  EXPECT_TRUE(drive.Exists("good.msg"));
  // U+00E8 is 8Ah in code page 437, which would code to a line feed.
  source.replace(source.find(first_entry), first_entry.size(), "Caf\xC3\xA8");
  EXPECT_NE(code(source, "bad"), 0);
  // A refused source must leave neither of the two outputs behind.
  EXPECT_FALSE(drive.Exists("bad.msg"));
  EXPECT_FALSE(drive.Exists("bad.h"));
}

}  // namespace
}  // namespace planix
