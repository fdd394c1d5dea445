// Showing the current graph on the screen: the graphics screen a view
// draws on, and the view itself (command 61, the graph key, named-graph
// Use).
#pragma once

#include <functional>
#include <memory>

#include "graph/chart_canvas.h"

namespace planix {

struct CommandContext;
class GraphSettings;
class Machine;
class Video;
struct InternationalSettings;

// What a view needs of the screen. The shell gives one to GraphState.
class GraphScreen {
 public:
  virtual ~GraphScreen() = default;
  // Started under a windows host: no graphics mode may be entered.
  virtual bool WindowsHost() const = 0;
  // The screen's graphics device class (0: none).
  virtual int DeviceClass() const = 0;
  // Enters the graphics mode of the device class; the canvas lasts until
  // Leave.
  virtual ChartCanvas& Enter() = 0;
  // Waits for a keystroke (which is consumed).
  virtual void WaitKey() = 0;
  // Back to the screen mode that was shown before Enter.
  virtual void Leave() = 0;
  // ESC waiting: drawing stops.
  virtual bool BreakRequested() = 0;
  virtual const InternationalSettings& International() const = 0;
};

// The framebuffer of a device class: 640x200 (1), 720x348 (2), 640x400
// (4), 640x350 (5, 7), 640x480 (6, 9); classes 5 and 6 draw in colour.
// Width 0 for classes without a screen.
struct ScreenDevice {
  int width = 0;
  int height = 0;
  bool colourful = false;
};
ScreenDevice ScreenDeviceOf(int device_class);

// A canvas straight onto the machine's framebuffer.
class VideoCanvas : public RasterCanvas {
 public:
  VideoCanvas(Video& video, int width, int height, bool colourful)
      : RasterCanvas(width, height, colourful), video_(video) {}

 protected:
  void Put(int x, int y, uint8_t colour) override;

 private:
  Video& video_;
};

// The screen of the running program: the machine's framebuffer and keys.
std::unique_ptr<GraphScreen> MakeMachineGraphScreen(Machine& machine,
                                                    std::function<int()> device_class,
                                                    bool windows_host,
                                                    const InternationalSettings& intl);

// An axis format of General is drawn as Fixed 2, and the record keeps that.
void MendGeneralAxisFormats(GraphSettings& settings);

// Draws the current graph on the screen and waits for a key. The messages
// of a refusal go to the error box. True when drawn.
bool ViewCurrentGraph(CommandContext& context);
bool ViewGraph(CommandContext& context, const GraphSettings& settings);

}  // namespace planix
