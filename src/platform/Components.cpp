/*
 * Implements the parts of the built-in components that reach past their own fields: range
 * clamping, player input, audio notices and field registration. Player actions on buttons and
 * sliders pass one gate (interactable, enabled, active in the hierarchy), are reported to the
 * recorder hook, and then run their bindings in list order. Audio calls keep the flags and counter
 * here and report to the current World's audio service under the object's path. Without a current
 * World the local state still changes and the report is dropped.
 */
#include "platform/Components.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/World.h"

namespace cw {

void Image::setFillAmount(float v) { fillAmount_ = std::clamp(v, 0.0f, 1.0f); }

// The bounds are sorted first because std::clamp is undefined when low exceeds high. With minValue
// 10 and maxValue 0, setValue(12) clamps to 0..10 and stores 10.
void Slider::setValue(float v) {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    value_ = std::clamp(v, lo, hi);
}

// Tells a recorder about a player's action before it runs, so what it causes follows it.
static void told(const Component& c, const char* action, float value) {
    World* w = World::current();
    // The hook is optional, so it is tested before the call; the path is built only when a
    // recorder listens.
    if (w && w->services().input.playerAction) w->services().input.playerAction(action, c.gameObject().path(), value);
}

// A refused press returns false before the recorder hears of it. An accepted one returns true even
// when the list is empty, so the result tells whether the press counted, not whether anything ran.
static bool runBindings(const Button& b, const Array<Binding>& list, const char* action) {
    if (!b.interactable || !b.enabled() || !b.gameObject().activeInHierarchy()) return false;
    told(b, action, 0);
    for (const Binding& binding : list) binding.invoke();
    return true;
}

bool Button::click() { return runBindings(*this, onClick, "press"); }
bool Button::pressDown() { return runBindings(*this, onDown, "down"); }
bool Button::release() { return runBindings(*this, onUp, "up"); }

void AudioSource::play() {
    playing_ = true;
    paused_ = false;
    ++plays_;
    if (World* w = World::current()) w->services().audio.played(gameObject().path(), clip.name, false);
}

// A one-shot adds to the play count but leaves playing_ and paused_ alone, so isPlaying() still
// speaks for the main clip.
void AudioSource::playOneShot(const AudioClip& c) {
    ++plays_;
    if (World* w = World::current()) w->services().audio.played(gameObject().path(), c.name, true);
}

void AudioSource::pause() {
    // playing_ stays true during a pause, so isPlaying() and isPaused() can both hold.
    if (playing_) paused_ = true;
    if (World* w = World::current()) w->services().audio.paused(gameObject().path(), clip.name);
}
void AudioSource::unPause() { paused_ = false; }
void AudioSource::stop() {
    playing_ = false;
    paused_ = false;
    if (World* w = World::current()) w->services().audio.stopped(gameObject().path(), clip.name);
}

bool Animator::getBool(const std::string& name) const {
    // Looked up with find(), since operator[] would insert the name and is not available on a
    // const map. A name that was not set reads as false.
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

// Value setters that clamp are reached through accessors, not raw fields.
void Text::describe(ClassBuilder<Text>& c) { c.field("text", &Text::text); }
void Image::describe(ClassBuilder<Image>& c) {
    // The private field is bound under the public name; fieldsLoaded() is what puts a loaded value
    // through the clamp.
    c.field("sprite", &Image::sprite).field("color", &Image::color).field("fillAmount", &Image::fillAmount_);
}
bool Slider::slide(float v) {
    if (!interactable || !enabled() || !gameObject().activeInHierarchy()) return false;
    // The recorder gets the requested value, before clamping.
    told(*this, "slide", v);
    // Compared after clamping: at value 1 in 0..1, slide(1.5) stores 1 again, so no binding runs,
    // yet the move is accepted and returns true.
    float before = value_;
    setValue(v);
    if (value_ != before)
        for (const Binding& binding : onValueChanged) binding.invoke();
    return true;
}

void Slider::describe(ClassBuilder<Slider>& c) {
    c.field("minValue", &Slider::minValue).field("maxValue", &Slider::maxValue).field("value", &Slider::value_)
        .field("interactable", &Slider::interactable).field("onValueChanged", &Slider::onValueChanged);
}
void Button::describe(ClassBuilder<Button>& c) {
    c.field("interactable", &Button::interactable).field("onClick", &Button::onClick)
        .field("onDown", &Button::onDown).field("onUp", &Button::onUp);
}
void Toggle::describe(ClassBuilder<Toggle>& c) { c.field("isOn", &Toggle::isOn).field("interactable", &Toggle::interactable); }
void InputField::describe(ClassBuilder<InputField>& c) {
    c.field("text", &InputField::text).field("characterLimit", &InputField::characterLimit);
}
void AudioSource::describe(ClassBuilder<AudioSource>& c) {
    c.field("clip", &AudioSource::clip).field("volume", &AudioSource::volume).field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop).field("playOnAwake", &AudioSource::playOnAwake).field("mute", &AudioSource::mute);
}
void Animator::describe(ClassBuilder<Animator>& c) { c.field("speed", &Animator::speed); }
void ParticleSystem::describe(ClassBuilder<ParticleSystem>& c) { c.field("playOnAwake", &ParticleSystem::playOnAwake); }
void MeshRenderer::describe(ClassBuilder<MeshRenderer>& c) {
    c.field("material", &MeshRenderer::material).field("materials", &MeshRenderer::materials);
}
void Camera::describe(ClassBuilder<Camera>& c) {
    c.field("fieldOfView", &Camera::fieldOfView).field("farClipPlane", &Camera::farClipPlane)
        .field("nearClipPlane", &Camera::nearClipPlane).field("depth", &Camera::depth);
}
void Light::describe(ClassBuilder<Light>& c) { c.field("intensity", &Light::intensity).field("color", &Light::color); }

CW_REGISTER(Text);
CW_REGISTER(Image);
CW_REGISTER(Slider);
CW_REGISTER(Button);
CW_REGISTER(Toggle);
CW_REGISTER(InputField);
CW_REGISTER(AudioSource);
CW_REGISTER(Animator);
CW_REGISTER(ParticleSystem);
CW_REGISTER(MeshRenderer);
CW_REGISTER(Camera);
CW_REGISTER(Light);

} // namespace cw
