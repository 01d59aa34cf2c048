/*
 * Two independent coroutines: the bar follows elapsed frame time alone and never reads the load's
 * real progress.
 */
#include "state/LoadingBar.h"

#include "platform/World.h"

cw::Routine fillLoadingBar(cw::Ref<cw::Slider> slider, cw::Ref<cw::Text> label, float maxLoadingTime) {
    float elapsed = 0;
    // A zero `maxLoadingTime` skips the loop, so the division below never sees it.
    while (elapsed < maxLoadingTime) {
        elapsed += cw::World::current()->time().deltaTime;
        slider->setValue(elapsed / maxLoadingTime);
        label->text = std::to_string(static_cast<int>(slider->value() * 100)) + "%";
        co_await cw::waitEndOfFrame();
    }
}

// The coroutine holds only a reference to `async` across its waits, so the handle must outlive it.
cw::Routine loadSceneAfter(float seconds, std::string scene, cw::AsyncLoadHandle& async) {
    co_await cw::waitSeconds(seconds);
    async = cw::World::current()->scenes().loadAsync(scene);
    co_await cw::waitUntilDone(async);
}
