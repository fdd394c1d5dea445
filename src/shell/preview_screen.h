// The print preview's screen: the screen layer's graphics choice, text
// writes and keys behind print's narrow PreviewScreen.
#pragma once

#include <memory>

#include "print/print_preview.h"

namespace planix {

class KeyInput;
class TextScreen;

std::unique_ptr<PreviewScreen> MakePreviewScreen(TextScreen& screen, KeyInput& keys);

}  // namespace planix
