#pragma once
// The standard loading bar and the delayed background load behind it.
#include <string>

#include "platform/Components.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Scenes.h"

// Fills `slider` from 0 to 1 over `maxLoadingTime` scaled seconds, showing the
// whole percentage followed by "%" in `label`; one step per frame, resuming at
// the end of the frame.
cw::Routine fillLoadingBar(cw::Ref<cw::Slider> slider, cw::Ref<cw::Text> label, float maxLoadingTime);

// Waits `seconds`, starts a background load of `scene` (kept in `async`, a field
// of the script that owns the routine) and waits frame by frame until it is done.
cw::Routine loadSceneAfter(float seconds, std::string scene, cw::AsyncLoadHandle& async);
