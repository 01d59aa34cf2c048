#pragma once
// The screen's UI as it is drawn: every shown object with a rectangle, bottom to top
// (the world's object order), with what each paints and whether it takes the pointer.
// The window presses through it (a press reaches only the top widget under the
// pointer, never one under a panel) and the layout check reads it. No device here.
#include <string>
#include <vector>

#include "app/window/DrivingControls.h"
#include "platform/Ref.h"

namespace cw {

class GameObject;
class World;

struct UiColour {
    float r = 0, g = 0, b = 0, a = 0;
};
// "#rrggbb" or "#rrggbbaa"; anything else gives the fallback.
UiColour uiColour(const std::string& s, UiColour fallback);

// The plate under a caption drawn straight over the 3D view.
inline constexpr UiColour kWorldPlate{0, 0, 0, 0.85f};

struct UiLayer {
    ObjectRef object;
    std::string path;       // "/Canvas/Pause/Resume", for messages
    ControlRect rect;
    std::vector<int> above;  // indices of its ancestors that are layers, nearest first
    // What it paints: a fill (alpha > 0), a picture, a caption.
    UiColour fill;
    std::string sprite;
    bool paints = false;     // fill or picture: it covers what is under it
    bool widget = false;     // a live button, slider, toggle or text field
    bool control = false;    // a button, slider, toggle or text field, live or not
    bool text = false;       // a caption is shown
    std::string caption;
    float textSize = 20;
    UiColour textColour{1, 1, 1, 1};
};

class UiStack {
public:
    static UiStack of(World& world);

    const std::vector<UiLayer>& layers() const { return layers_; }
    // The widget a press at this point of the reference screen reaches, or -1: the top
    // layer there that paints or takes presses decides; a picture or panel on a widget
    // of its own tree passes the press on to it, anything else stops it.
    int hitAt(float x, float y) const;
    // `inner` lies in `outer`'s tree.
    bool within(int inner, int outer) const;
    // A cover or modal backdrop is shown: one painted layer over nearly the whole screen.
    bool modal() const;
    // What the back key (Escape, the pad's B) presses in a level, which no script of a
    // level answers: a live "ResumeButton" a press reaches, else such a "PauseButton"; -1
    // when there is neither (the menus answer the back key themselves).
    int backButton() const;
    // Layer `i` has nothing painted under its centre: the 3D view is behind it. The window
    // draws a caption there on a plate of kWorldPlate, so it reads over sky and sunlit road alike.
    bool overWorld(int i) const;

private:
    std::vector<UiLayer> layers_;
};

// The window's own on-screen controls of a scheme, as drawn: each with its label.
struct OnScreenControl {
    const char* name;
    ControlRect rect;
};
std::vector<OnScreenControl> onScreenControls(const ControlLayout& l, ControlScheme scheme);

// The window's own on-screen driving controls are drawn and take the mouse: someone
// can drive, and no cover or modal panel lies over the screen.
bool onScreenControlsShown(World& world);

} // namespace cw
