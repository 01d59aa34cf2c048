#pragma once
// The game's TrueType face (DejaVu Sans, Debian fonts-dejavu-core) at a ladder of
// pixel sizes, so text stays sharp at any window size.
#include <vector>

struct ImFont;

namespace cw {

class LogService;

class Fonts {
public:
    // Adds the faces to ImGui's atlas; before the first frame.
    void load(LogService& log);
    // The face to draw `px` window pixels high with (the smallest at least that big).
    ImFont* pick(float px) const;
    bool trueType() const { return !sizes_.empty(); }

private:
    std::vector<std::pair<float, ImFont*>> sizes_;
};

} // namespace cw
