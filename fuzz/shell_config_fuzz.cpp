// The start-up readers on untrusted bytes: a configuration image, the coded
// message file and the printer setup file. A configuration of the wrong size
// is padded or cut to 1172 bytes so that the clamping always runs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "commands/config_block.h"
#include "shell/message_file_codec.h"
#include "shell/printer_setup.h"

namespace {

// Runs three independent readers over the same input: ConfigBlock, the message decoder and the
// printer setup list. The configuration reader gets a copy fitted to its fixed size, while the
// other two get the bytes at their full length. Check aborts when a reader yields a count, length
// or screen position outside its limits.
void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using planix::ConfigBlock;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);

  std::string image(bytes.substr(0, ConfigBlock::kSize));
  // After the cut above, only short input grows here: 10 bytes gain 1162 zeros, while 2000 bytes
  // were already cut to 1172.
  image.resize(ConfigBlock::kSize, '\0');
  ConfigBlock block;
  Check(block.LoadImage(image));
  Check(block.CurrencySymbol().size() <= ConfigBlock::kCurrencyMax);
  Check(block.DataDir().size() <= ConfigBlock::kDataDirMax);
  Check(block.StoredOptions().size() <= ConfigBlock::kStoredOptionsMax);
  Check(block.AddInCount() >= 0 && block.AddInCount() <= ConfigBlock::kMaxAddIns);
  Check(block.InputMaskCount() >= 0 && block.InputMaskCount() <= ConfigBlock::kInputMaskSlots);
  Check(block.ScreenRows() >= ConfigBlock::kMinScreenRows &&
        block.ScreenRows() <= ConfigBlock::kMaxScreenRows);
  Check(block.ScreenCols() >= ConfigBlock::kMinScreenCols &&
        block.ScreenCols() <= ConfigBlock::kMaxScreenCols);
  // The bound is the block's own screen size, not a constant: with 25 rows the indicator may sit
  // on rows 0 to 24.
  Check(block.IndicatorRow() >= 0 && block.IndicatorRow() < block.ScreenRows());
  Check(block.IndicatorCol() >= 0 && block.IndicatorCol() < block.ScreenCols());
  for (int i = 0; i < block.AddInCount(); ++i) {
    Check(block.AddInName(i).size() <= ConfigBlock::kAddInNameMax);
  }
  // Loading a clamped image again changes nothing.
  ConfigBlock again;
  // Compares whole images, so a clamp that shifted a value again on the second pass would show
  // even where the getters stay within limits.
  Check(again.LoadImage(std::span<const uint8_t>(block.image().data(), block.image().size())));
  Check(again.image() == block.image());

  planix::message_code::Decoder decoder(0, 189);
  decoder.Feed(bytes);
  // The input goes in as one piece, and the lines are examined only once Finish has marked its
  // end.
  decoder.Finish();
  Check(decoder.lines().size() <= 189);
  for (const std::string& line : decoder.lines()) {
    Check(line.size() <= planix::message_code::kLineStoreLimit);
  }

  planix::PrinterSetupList printers = planix::PrinterSetupList::Parse(bytes);
  Check(printers.size() <= planix::PrinterSetupList::kMaxEntries);
  for (const planix::PrinterSetup& e : printers.entries()) {
    Check(e.name.size() <= planix::PrinterSetupList::kNameMax);
    Check(e.setup.size() <= planix::PrinterSetupList::kSetupReadMax);
  }
  return 0;
}
