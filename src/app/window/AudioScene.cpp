#include "app/window/AudioScene.h"

#include <algorithm>

#include "app/window/DrivingControls.h"
#include "platform/GameObject.h"
#include "platform/Vehicle.h"
#include "platform/World.h"

namespace cw {

namespace {

constexpr float kTopPitchRise = 1.1f;      // pitch added at top speed
constexpr float kThrottlePitch = 0.2f;     // a blip of the pedal is heard before the speed follows
constexpr float kEngineBedVolume = 0.8f;   // the engine sits under the effects and music


float sourceVolume(const AudioSource& s) { return s.mute ? 0.0f : s.volume; }

} // namespace

EngineNote engineNote(const VehicleController& car) {
    float top = std::max(car.maxspeed, 1.0f);
    float f = std::clamp(car.speed / top, 0.0f, 1.0f);
    float throttle = std::clamp(std::max(car.throttleInput, car.direction < 0 ? car.brakeInput : 0.0f), 0.0f, 1.0f);
    float idle = std::clamp(car.idleEngineSoundVolume, 0.0f, 1.0f);
    EngineNote n;
    n.pitch = std::max(car.minEngineSoundPitch, 0.05f) + kTopPitchRise * f + kThrottlePitch * throttle;
    n.volume = kEngineBedVolume * (idle + (1 - idle) * std::clamp(0.6f * throttle + 0.4f * f, 0.0f, 1.0f));
    return n;
}

void AudioScene::played(const std::string& sourcePath, const std::string& clip, bool oneShot) {
    events_.push_back({sourcePath, clip, oneShot});
}

VehicleController* AudioScene::gather(World& world) {
    for (auto& [serial, t] : tracks_) t.source = Ref<AudioSource>{};
    world.forEachObject([&](GameObject& o) {
        for (const auto& c : o.components()) {
            auto* s = dynamic_cast<AudioSource*>(c.get());
            if (!s) continue;
            auto [it, isNew] = tracks_.try_emplace(s->serial());
            it->second.source = Ref<AudioSource>(s);
            it->second.fresh = isNew;
        }
    });
    // A source set to play on awake plays when it wakes: with its scene, unless a script
    // played it first, or later, each time it is switched on (an opening's sound shown
    // with its cut-scene).
    for (auto& [serial, t] : tracks_) {
        AudioSource* s = t.source.get();
        if (!s) continue;
        const bool active = s->isActiveAndEnabled();
        if (active && !t.wasActive && s->playOnAwake && !s->clip.empty() && (!t.fresh || s->playCount() == 0)) s->play();
        t.wasActive = active;
    }
    return playerVehicle(world);
}

void AudioScene::carryOut(const Event& e) {
    // The event names its source by path; the source is the one on that path whose play count moved.
    Track* track = nullptr;
    for (auto& [serial, t] : tracks_) {
        AudioSource* s = t.source.get();
        if (!s || s->playCount() == t.playCount || s->gameObject().path() != e.path) continue;
        track = &t;
        break;
    }
    if (!track) {
        // Its source is already gone: still heard, once.
        if (e.oneShot && !e.clip.empty()) mixer_.play(library_.sound(e.clip), 1, 1, false);
        return;
    }
    ++track->playCount;
    AudioSource& s = *track->source;
    if (e.clip.empty()) return;  // a source with no clip plays nothing
    if (e.oneShot) {
        if (auto v = mixer_.play(library_.sound(e.clip), sourceVolume(s), s.pitch, false)) track->shots.push_back(v);
        return;
    }
    mixer_.stop(track->main);
    track->main = mixer_.play(library_.sound(e.clip), sourceVolume(s), s.pitch, s.loop);
    track->clip = e.clip;
}

void AudioScene::follow(Track& t) {
    AudioSource& s = *t.source;
    std::erase_if(t.shots, [this](AudioMixer::VoiceId v) { return !mixer_.playing(v); });
    if (t.main && !mixer_.playing(t.main)) t.main = 0;  // a one-off play reached its end
    // A one-shot rings out when its source is switched off, as when its scene goes: a button
    // that plays its click and then hides the panel (or the menu script) holding the source
    // is still heard.
    // A source stopped, switched off or given another clip stops sounding.
    if (t.main && (!s.isPlaying() || !s.isActiveAndEnabled() || s.clip.name != t.clip)) {
        mixer_.stop(t.main);
        t.main = 0;
    }
    const float volume = sourceVolume(s);
    const bool paused = s.isPaused();
    t.paused = paused;
    if (t.main) {
        mixer_.setPaused(t.main, paused);
        mixer_.setVolume(t.main, volume);
        mixer_.setPitch(t.main, s.pitch);
        mixer_.setLoop(t.main, s.loop);
    }
    for (auto v : t.shots) {
        mixer_.setPaused(v, paused);
        mixer_.setVolume(v, volume);
    }
}

void AudioScene::driveEngine(VehicleController* car) {
    if (!car || !car->engineRunning) {
        mixer_.stop(engine_);
        engine_ = 0;
        return;
    }
    EngineNote n = engineNote(*car);
    if (!engine_ || !mixer_.playing(engine_)) engine_ = mixer_.play(library_.sound(AudioLibrary::kEngineLoop), n.volume, n.pitch, true);
    mixer_.setVolume(engine_, n.volume);
    mixer_.setPitch(engine_, n.pitch);
}

void AudioScene::sync(World& world) {
    VehicleController* car = gather(world);
    auto events = std::move(events_);
    events_.clear();
    for (const Event& e : events) carryOut(e);
    for (auto it = tracks_.begin(); it != tracks_.end();) {
        Track& t = it->second;
        if (!t.source) {
            // Its scene is gone: the tune stops, the last effects ring out (a paused one
            // would wait for a resume that never comes).
            mixer_.stop(t.main);
            if (t.paused)
                for (auto v : t.shots) mixer_.stop(v);
            it = tracks_.erase(it);
            continue;
        }
        t.playCount = t.source->playCount();
        follow(t);
        ++it;
    }
    driveEngine(car);
    mixer_.setMaster(world.services().audio.listenerVolume);
}

void AudioScene::stopAll() {
    for (auto& [serial, t] : tracks_) {
        mixer_.stop(t.main);
        for (auto v : t.shots) mixer_.stop(v);
    }
    tracks_.clear();
    events_.clear();
    mixer_.stop(engine_);
    engine_ = 0;
}

AudioMixer::VoiceId AudioScene::voiceOf(const AudioSource& source) const {
    auto it = tracks_.find(source.serial());
    return it == tracks_.end() ? 0 : it->second.main;
}

} // namespace cw
