/*
 * Puts a chart on the machine's screen and takes it off again. A view refuses a screen without
 * graphics, reads the chart's data, refuses missing ranges, then enters the graphics mode of the
 * device class, draws, waits for a key and restores the earlier mode. The screen object remembers
 * that earlier mode and owns the canvas between Enter and Leave, so the two calls must pair.
 */
#include "graph/graph_view.h"

#include <optional>

#include "commands/command_context.h"
#include "commands/dialogue.h"
#include "commands/sheet_window.h"
#include "graph/chart_data.h"
#include "graph/chart_draw.h"
#include "graph/graph_overlay.h"
#include "graph/graph_state.h"
#include "platform/machine.h"
#include "platform/video.h"
#include "store/international.h"

namespace planix {

namespace {

constexpr uint8_t kGeneralFormatCode = 113, kDrawnGeneralCode = 130;

class MachineGraphScreen : public GraphScreen {
 public:
  MachineGraphScreen(Machine& machine, std::function<int()> device_class, bool windows_host,
                     const InternationalSettings& intl)
      : machine_(machine),
        class_(std::move(device_class)),
        windows_host_(windows_host),
        intl_(intl) {}

  bool WindowsHost() const override { return windows_host_; }
  int DeviceClass() const override { return class_ ? class_() : 0; }

  ChartCanvas& Enter() override {
    Video& video = machine_.video();
    // The old mode is read before ShowGraphics replaces it. A second Enter without a Leave between
    // would overwrite these values with the chart's own mode.
    was_graphics_ = video.GraphicsShown();
    old_width_ = video.PixelWidth();
    old_height_ = video.PixelHeight();
    const ScreenDevice device = ScreenDeviceOf(DeviceClass());
    video.ShowGraphics(device.width, device.height);
    canvas_ = std::make_unique<VideoCanvas>(video, device.width, device.height, device.colourful);
    return *canvas_;
  }

  void WaitKey() override {
    machine_.Present();
    // A first read of 0 announces a key that comes in two parts; the second read takes the rest,
    // so it is not left for the next prompt.
    if (machine_.ReadRawKey() == 0) machine_.ReadRawKey();
  }

  void Leave() override {
    // The reference Enter returned ends here, so drawing must be over by now.
    canvas_.reset();
    Video& video = machine_.video();
    if (was_graphics_) {
      video.ShowGraphics(old_width_, old_height_);
      video.ClearPixels(0);
    } else {
      video.ShowText();
    }
  }

  bool BreakRequested() override { return machine_.TakeWaitingEsc(); }
  const InternationalSettings& International() const override { return intl_; }

 private:
  Machine& machine_;
  std::function<int()> class_;
  bool windows_host_;
  const InternationalSettings& intl_;
  std::unique_ptr<VideoCanvas> canvas_;
  bool was_graphics_ = false;
  int old_width_ = 640;
  int old_height_ = 480;
};

}  // namespace

void MendGeneralAxisFormats(GraphSettings& settings) {
  for (Axis axis : {Axis::kX, Axis::kY}) {
    // The mask drops bit 7, so 113 and 241 both match. The replacement 130 masks to 2, so a second
    // pass changes nothing.
    if ((settings.AxisFormat(axis) & 0x7F) == kGeneralFormatCode) {
      settings.SetAxisFormat(axis, kDrawnGeneralCode);
    }
  }
}

ScreenDevice ScreenDeviceOf(int device_class) {
  switch (device_class) {
    case 1:
      return {640, 200, false};
    case 2:
      return {720, 348, false};
    case 4:
      return {640, 400, false};
    case 5:
      return {640, 350, true};
    case 6:
      return {640, 480, true};
    case 7:
      return {640, 350, false};
    case 9:
      return {640, 480, false};
    // Classes such as 0, 3 and 8 get width 0, which ViewGraph takes as a refusal.
    default:
      return {};
  }
}

void VideoCanvas::Put(int x, int y, uint8_t colour) {
  video_.SetPixel(x, y, colour);
}

std::unique_ptr<GraphScreen> MakeMachineGraphScreen(Machine& machine,
                                                    std::function<int()> device_class,
                                                    bool windows_host,
                                                    const InternationalSettings& intl) {
  return std::make_unique<MachineGraphScreen>(machine, std::move(device_class), windows_host, intl);
}

bool ViewGraph(CommandContext& context, const GraphSettings& settings) {
  if (context.graph == nullptr) return false;
  GraphScreen* screen = context.graph->screen.get();
  if (screen != nullptr && screen->WindowsHost()) {
    context.dialogue.ShowError("Graphics Mode Not Permitted in Windows");
    return false;
  }
  if (screen == nullptr || ScreenDeviceOf(screen->DeviceClass()).width == 0) {
    context.dialogue.ShowError("Invalid Monitor, Graphics disabled");
    return false;
  }
  const ChartData data = ReadChartData(context.store, settings, screen->International());
  // The last check that can refuse. It stands before Enter, so no refusal has a screen mode to
  // restore.
  if (ChartRangesMissing(settings, data)) {
    context.dialogue.ShowError("Define x-y ranges");
    return false;
  }
  // A named graph set for merging or splitting is drawn with it.
  const GraphOverlay overlay(*context.graph, context.store, screen->International());
  // Built before Enter and destroyed when the function returns, so it ends only after Leave has
  // brought the old screen mode back.
  FullScreenView view(context.window);
  ChartCanvas& canvas = screen->Enter();
  ChartDrawOptions options;
  options.stop_requested = [screen] { return screen->BreakRequested(); };
  options.overlay = overlay.get();
  DrawChart(canvas, settings, data, screen->International(), options);
  // A drawing cut short by ESC passes through here too: it still waits for a key and counts as
  // drawn.
  screen->WaitKey();
  screen->Leave();
  return true;
}

bool ViewCurrentGraph(CommandContext& context) {
  if (context.graph == nullptr) return false;
  // ViewGraph takes its record as const, so General formats are replaced here, in the current
  // record itself, before it draws.
  MendGeneralAxisFormats(context.graph->current());
  return ViewGraph(context, context.graph->current());
}

MenuAfter GraphViewCommand(CommandContext& context) {
  ViewCurrentGraph(context);
  return MenuAfter::kStay;
}

}  // namespace planix
