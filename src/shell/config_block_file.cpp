/*
 * Moves a ConfigBlock between memory and its byte image on disk; a failed read is told only by the
 * return value, while a failed write also raises the error flag.
 */
#include "shell/config_block_file.h"

#include <string>

namespace planix {

bool ReadConfiguration(const DosFiles& files, std::string_view path, ConfigBlock& block) {
  std::string bytes;
  // A longer file fails the read limit; a shorter one fails LoadImage.
  if (files.ReadFile(path, bytes, ConfigBlock::kSize) != DosError::kNone) return false;
  // Copied before LoadImage can overwrite the block, because an image with an empty DataDir gets
  // this one back.
  const std::string data_dir_before = block.DataDir();
  if (!block.LoadImage(bytes)) return false;
  if (block.DataDir().empty()) block.SetDataDir(data_dir_before);
  return true;
}

bool WriteConfiguration(DosFiles& files, std::string_view path, const ConfigBlock& block,
                        ErrorState& errors) {
  const ConfigBlock::Image& image = block.image();
  DosError e = files.SaveFile(path, std::span<const uint8_t>(image.data(), image.size()));
  if (e == DosError::kNone) return true;
  errors.Fail("Unable to Save " + std::string(path));
  return false;
}

}  // namespace planix
