#pragma once
// Built-in parts: UI widgets, audio, animation, effects, rendering, cameras.
#include <map>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Reflection.h"

namespace cw {

// ---- UI -----------------------------------------------------------------
class Text : public ComponentOf<Text> {
public:
    std::string text;
    static void describe(ClassBuilder<Text>& c);
};

class Image : public ComponentOf<Image> {
public:
    Sprite sprite;
    std::string color = "#ffffffff";
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float v);  // clamped to 0..1
    void fieldsLoaded() override { setFillAmount(fillAmount_); }
    static void describe(ClassBuilder<Image>& c);

private:
    float fillAmount_ = 1;
};

class Slider : public ComponentOf<Slider> {
public:
    float minValue = 0, maxValue = 1;
    float value() const { return value_; }
    void setValue(float v);  // clamped to [minValue, maxValue]
    void fieldsLoaded() override { setValue(value_); }
    bool interactable = true;
    Array<Binding> onValueChanged;
    // A move as the player makes it: ignored when not interactable or hidden;
    // the bindings run when the value changed.
    bool slide(float v);
    static void describe(ClassBuilder<Slider>& c);

private:
    float value_ = 0;
};

class Button : public ComponentOf<Button> {
public:
    bool interactable = true;
    Array<Binding> onClick, onDown, onUp;
    // A press as the player makes it: ignored when not interactable or hidden.
    bool click();
    bool pressDown();
    bool release();
    static void describe(ClassBuilder<Button>& c);
};

class Toggle : public ComponentOf<Toggle> {
public:
    bool isOn = false;
    bool interactable = true;
    static void describe(ClassBuilder<Toggle>& c);
};

class InputField : public ComponentOf<InputField> {
public:
    std::string text;
    int characterLimit = 0;  // 0: no limit
    static void describe(ClassBuilder<InputField>& c);
};

// ---- audio --------------------------------------------------------------
class AudioSource : public ComponentOf<AudioSource> {
public:
    AudioClip clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    void play();
    void playOneShot(const AudioClip& c);
    void pause();
    void unPause();
    void stop();
    int playCount() const { return plays_; }
    static void describe(ClassBuilder<AudioSource>& c);

private:
    bool playing_ = false;
    bool paused_ = false;
    int plays_ = 0;
};

// ---- animation and effects ----------------------------------------------
class Animator : public ComponentOf<Animator> {
public:
    void setBool(const std::string& name, bool v) { bools_[name] = v; }
    bool getBool(const std::string& name) const;
    void play(const std::string& state) { state_ = state; ++plays_; }
    void setTrigger(const std::string& name) { triggers_.push_back(name); }
    const std::string& state() const { return state_; }
    const std::vector<std::string>& triggers() const { return triggers_; }
    float speed = 1;
    static void describe(ClassBuilder<Animator>& c);

private:
    std::map<std::string, bool> bools_;
    std::string state_;
    std::vector<std::string> triggers_;
    int plays_ = 0;
};

class ParticleSystem : public ComponentOf<ParticleSystem> {
public:
    bool playOnAwake = false;
    void play() { playing_ = true; paused_ = false; ++plays_; }
    void pause() { paused_ = true; }
    void stop() { playing_ = false; paused_ = false; }
    bool isPlaying() const { return playing_ && !paused_; }
    int playCount() const { return plays_; }
    static void describe(ClassBuilder<ParticleSystem>& c);

private:
    bool playing_ = false, paused_ = false;
    int plays_ = 0;
};

class MeshRenderer : public ComponentOf<MeshRenderer> {
public:
    Material material;
    Array<Material> materials;
    static void describe(ClassBuilder<MeshRenderer>& c);
};

class Camera : public ComponentOf<Camera> {
public:
    float fieldOfView = 60;
    float farClipPlane = 1000;
    float nearClipPlane = 0.3f;
    int depth = 0;
    // Switching on (enabled, in an active object) takes the next number; among
    // cameras of equal depth the latest switched on draws (see CameraChoice.h).
    void setEnabled(bool on) override;
    uint64_t switchedOnOrder() const { return switch_.order; }
    // Its object's place in the hierarchy may have changed: takes a number if now on.
    void refreshOn();
    static void describe(ClassBuilder<Camera>& c);

private:
    // A copy is a new camera: it switches on when it arrives.
    struct SwitchState {
        uint64_t order = 0;
        bool on = false;
        SwitchState() = default;
        SwitchState(const SwitchState&) {}
        SwitchState& operator=(const SwitchState&) { return *this; }
    };
    SwitchState switch_;
};

class Light : public ComponentOf<Light> {
public:
    float intensity = 1;
    std::string color = "#ffffff";
    static void describe(ClassBuilder<Light>& c);
};

} // namespace cw
