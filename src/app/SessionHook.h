#pragma once
// What a window session lets watch it: the recorder of `coachway --record`.
// The window calls begin once its store is open, before the first scene is built;
// step in place of stepping the world itself (the hook chooses the frames); end when
// the session is over, before the scene goes away.
#include <string>

class PrefStore;

namespace cw {

class AppService;
class InputService;
class World;

class SessionHook {
public:
    virtual ~SessionHook() = default;
    virtual void begin(const std::string& firstScene, const PrefStore& store, InputService& input,
                       const AppService& app) = 0;
    // `realSeconds` of the clock went by since the last call.
    virtual void step(World& world, InputService& input, double realSeconds) = 0;
    virtual void end(World& world, const PrefStore& store, const AppService& app) = 0;
};

} // namespace cw
