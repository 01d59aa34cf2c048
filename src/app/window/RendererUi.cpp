#include "app/window/Renderer.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <string>
#include <unordered_map>

#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/Vehicle.h"
#include "platform/World.h"
#include "app/window/UiStack.h"

// The screen's UI: every object with a rectangle, drawn and made clickable with ImGui.
namespace cw {

namespace {

ImU32 toImColor(Rgba c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

// ImGui fills a rounded rectangle as one fan from a corner: slivers across the
// whole of it, which software GL walks block by block many times over. Three bands
// and four quarter discs cover the same pixels once each.
void fillRounded(ImDrawList* dl, ImVec2 a, ImVec2 b, ImU32 col, float r) {
    if ((col & IM_COL32_A_MASK) == 0 || b.x <= a.x || b.y <= a.y) return;
    // At most half of either side, or the bands would cross: a bar filled to 3 pixels gets corners
    // of 1.5.
    r = std::min({r, (b.x - a.x) * 0.5f, (b.y - a.y) * 0.5f});
    if (r < 1.0f) {
        dl->AddRectFilled(a, b, col);
        return;
    }
    const ImDrawListFlags keep = dl->Flags;
    dl->Flags &= ~ImDrawListFlags_AntiAliasedFill;  // soft edges inside would show as seams
    dl->AddRectFilled(ImVec2(a.x + r, a.y), ImVec2(b.x - r, b.y), col);
    dl->AddRectFilled(ImVec2(a.x, a.y + r), ImVec2(a.x + r, b.y - r), col);
    dl->AddRectFilled(ImVec2(b.x - r, a.y + r), ImVec2(b.x, b.y - r), col);
    const ImVec2 corner[4] = {{a.x + r, a.y + r}, {b.x - r, a.y + r}, {b.x - r, b.y - r}, {a.x + r, b.y - r}};
    for (int i = 0; i < 4; ++i) {
        // With y pointing down, pi to 1.5 pi is the top left quarter; each next corner, clockwise,
        // starts a quarter turn further on.
        const float from = std::numbers::pi_v<float> * (1.0f + 0.5f * static_cast<float>(i));
        // Starting at the centre makes the path a wedge. PathFillConvex fills it and clears the
        // path for the next corner.
        dl->PathLineTo(corner[i]);
        dl->PathArcTo(corner[i], r, from, from + 0.5f * std::numbers::pi_v<float>);
        dl->PathFillConvex(col);
    }
    // The list is shared with everything else painted behind the windows, so its flags go back as
    // they were.
    dl->Flags = keep;
}

ImTextureID toImTexture(unsigned id) {
    return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(id));
}

} // namespace

void Renderer::drawUi(World& world, int width, int height) {
    box_ = Letterbox::fit(static_cast<float>(width), static_cast<float>(height));
    const float k = box_.scale;
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(static_cast<float>(width), static_cast<float>(height)));
    ImGui::Begin("##ui", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus);
    const ImVec2 screenA(box_.x, box_.y), screenB(box_.x + box_.width, box_.y + box_.height);
    dl->PushClipRect(screenA, screenB, false);
    ImGui::PushClipRect(screenA, screenB, false);
    // A press reaches only the top widget under the pointer: never one under a panel
    // or another widget drawn over it.
    const UiStack stack = UiStack::of(world);
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    const int hit = stack.hitAt(box_.toRefX(mouse.x), box_.toRefY(mouse.y));
    const GameObject* target = hit >= 0 ? stack.layers()[static_cast<size_t>(hit)].object.get() : nullptr;
    // Widgets no press can reach (wholly under another tree's panel) are left out, so
    // the gamepad's highlight cannot land on them either.
    std::unordered_map<const GameObject*, int> layerOf;
    for (int i = 0; i < static_cast<int>(stack.layers().size()); ++i) layerOf[stack.layers()[static_cast<size_t>(i)].object.get()] = i;
    auto reachable = [&](const GameObject& o) {
        auto it = layerOf.find(&o);
        if (it == layerOf.end()) return false;
        const ControlRect& r = stack.layers()[static_cast<size_t>(it->second)].rect;
        for (float fx : {0.1f, 0.5f, 0.9f})
            for (float fy : {0.1f, 0.5f, 0.9f})
                if (stack.hitAt(r.x + r.w * fx, r.y + r.h * fy) == it->second) return true;
        return false;
    };
    auto pointerOn = [&](ImVec2 a, ImVec2 b) { return mouse.x >= a.x && mouse.x < b.x && mouse.y >= a.y && mouse.y < b.y; };
    std::vector<Ref<Button>> stillHeld, letGo;
    int id = 0;
    world.forEachObject([&](GameObject& o) {
        ++id;
        const Looks& l = o.looks();
        if (!l.hasRect || !o.activeInHierarchy()) return;
        ImVec2 a(box_.toWindowX(l.rect[0]), box_.toWindowY(l.rect[1]));
        ImVec2 b(box_.toWindowX(l.rect[0] + l.rect[2]), box_.toWindowY(l.rect[1] + l.rect[3]));
        const float rw = b.x - a.x, rh = b.y - a.y;
        Ref<Image> img = o.getComponent<Image>();
        Ref<Button> btn = o.getComponent<Button>();
        if (img && img->enabled() && !img->sprite.empty()) {
            const Pictures::Texture& t = pictures_.get(img->sprite.name);
            const float fill = img->fillAmount();
            if (fill > 0)
                dl->AddImage(toImTexture(t.id), a, ImVec2(a.x + rw * fill, b.y), ImVec2(0, 0), ImVec2(fill, 1),
                             toImColor(parseColor(img->color, Rgba{1, 1, 1, 1})));
        } else if ((img && img->enabled()) || (!img && !l.color.empty())) {
            Rgba c = parseColor(img ? img->color : l.color, Rgba{0.2f, 0.2f, 0.25f, 0.85f});
            const float fill = img ? img->fillAmount() : 1.0f;
            if (fill > 0) fillRounded(dl, a, ImVec2(a.x + rw * fill, b.y), toImColor(c), 6.0f * k);
        }
        ImGui::PushID(id);
        const bool pressable = btn || o.getComponent<Slider>() || o.getComponent<Toggle>() || o.getComponent<InputField>();
        const bool blocked = pressable && ((pointerOn(a, b) && target != &o) || !reachable(o));
        if (btn && blocked) fillRounded(dl, a, b, btn->interactable ? 0 : IM_COL32(0, 0, 0, 90), 6.0f * k);
        if (btn && !blocked) {
            ImGui::SetCursorScreenPos(a);
            // The mouse clicks on press; a gamepad's A (or a key) on the highlighted button
            // activates it without the mouse, which the release check tells apart.
            const bool activated = ImGui::InvisibleButton("b", ImVec2(std::max(1.0f, rw), std::max(1.0f, rh)));
            const bool byPad = activated && !ImGui::IsMouseReleased(ImGuiMouseButton_Left);
            Ref<Button> weak = btn;
            bool usable = btn->interactable;
            if (ImGui::IsItemHovered() && usable) dl->AddRect(a, b, IM_COL32(255, 255, 255, 200), 6.0f * k, 0, 2.0f * k);
            if (!usable) fillRounded(dl, a, b, IM_COL32(0, 0, 0, 90), 6.0f * k);
            if (ImGui::IsItemActivated()) {
                presses_.push_back([weak] { if (weak) weak->pressDown(); });
                held_.push_back(weak);
            }
            if (ImGui::IsItemActive()) stillHeld.push_back(weak);
            if (ImGui::IsItemDeactivated()) {
                presses_.push_back([weak] { if (weak) weak->release(); });
                letGo.push_back(weak);
            }
            if (ImGui::IsItemClicked() || byPad) presses_.push_back([weak] { if (weak) weak->click(); });
        }
        if (Ref<GearButton> gear = o.getComponent<GearButton>()) {
            // The dashboard's gear: D and R side by side, the one engaged lit.
            const float half = rw * 0.5f;
            const char* names[2] = {"D", "R"};
            const ImU32 lit[2] = {IM_COL32(67, 160, 71, 255), IM_COL32(251, 140, 0, 255)};
            ImFont* font = fonts_.pick(rh * 0.6f);
            for (int i = 0; i < 2; ++i) {
                const bool on = (gear->direction < 0) == (i == 1);
                const ImVec2 ga(a.x + half * static_cast<float>(i) + 3 * k, a.y + 3 * k);
                const ImVec2 gb(a.x + half * static_cast<float>(i + 1) - 3 * k, b.y - 3 * k);
                fillRounded(dl, ga, gb, on ? lit[i] : IM_COL32(55, 71, 79, 200), 6.0f * k);
                const ImVec2 ts = font->CalcTextSizeA(rh * 0.6f, FLT_MAX, 0, names[i]);
                dl->AddText(font, rh * 0.6f, ImVec2((ga.x + gb.x - ts.x) * 0.5f, (ga.y + gb.y - ts.y) * 0.5f),
                            on ? IM_COL32_WHITE : IM_COL32(176, 190, 197, 255), names[i]);
            }
        }
        if (Ref<Slider> s = o.getComponent<Slider>()) {
            float v = s->value(), span = s->maxValue - s->minValue;
            float t = span != 0 ? (v - s->minValue) / span : 0;
            fillRounded(dl, a, b, IM_COL32(40, 40, 40, 200), 4.0f * k);
            fillRounded(dl, a, ImVec2(a.x + rw * t, b.y), IM_COL32(90, 200, 90, 230), 4.0f * k);
            dl->AddCircleFilled(ImVec2(a.x + rw * t, (a.y + b.y) * 0.5f), std::max(4.0f, rh * 0.7f),
                                IM_COL32(240, 240, 240, 255));
            if (s->interactable && !blocked) {
                ImGui::SetCursorScreenPos(a);
                ImGui::InvisibleButton("s", ImVec2(std::max(1.0f, rw), std::max(1.0f, rh)));
                if (ImGui::IsItemActive() && rw > 0) {
                    float nt = std::clamp((ImGui::GetIO().MousePos.x - a.x) / rw, 0.0f, 1.0f);
                    float to = s->minValue + nt * span;
                    presses_.push_back([s, to] { if (s) s->slide(to); });
                }
            }
        }
        if (Ref<InputField> in = o.getComponent<InputField>(); in && !reachable(o)) {
            // Under a panel: ImGui's own field would be drawn over everything, so its text
            // is drawn in its place instead, in the screen's order.
            ImFont* font = fonts_.pick(rh * 0.6f);
            dl->AddText(font, rh * 0.6f, ImVec2(a.x + 4 * k, a.y + rh * 0.2f), IM_COL32(255, 255, 255, 255), in->text.c_str());
        } else if (in) {
            ImGui::PushFont(fonts_.pick(rh * 0.6f));
            // The field's frame fills its box, the text in the middle (not a short frame at the top).
            ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                                ImVec2(4 * k, std::max(0.0f, (rh - ImGui::GetFontSize()) * 0.5f)));
            ImGui::SetCursorScreenPos(a);
            ImGui::PushItemWidth(rw);
            char buf[256];
            std::snprintf(buf, sizeof buf, "%s", in->text.c_str());
            if (ImGui::InputText("##in", buf, sizeof buf)) {
                std::string typed = buf;
                if (in->characterLimit > 0 && typed.size() > static_cast<size_t>(in->characterLimit))
                    typed.resize(static_cast<size_t>(in->characterLimit));
                presses_.push_back([in, typed] { if (in) in->text = typed; });
            }
            ImGui::PopItemWidth();
            ImGui::PopStyleVar();
            ImGui::PopFont();
        }
        if (Ref<Toggle> tg = o.getComponent<Toggle>()) {
            // A switch: a track and a knob on the side it is on.
            const float r = rh * 0.5f;
            fillRounded(dl, a, b, tg->isOn ? IM_COL32(76, 175, 80, 255) : IM_COL32(90, 90, 90, 255), r);
            dl->AddCircleFilled(ImVec2(tg->isOn ? b.x - r : a.x + r, a.y + r), r * 0.8f, IM_COL32(250, 250, 250, 255));
            ImGui::SetCursorScreenPos(a);
            if (!blocked && ImGui::InvisibleButton("t", ImVec2(std::max(1.0f, rw), std::max(1.0f, rh))))
                presses_.push_back([tg] { if (tg && tg->interactable) tg->isOn = !tg->isOn; });
        }
        if (Ref<Text> t = o.getComponent<Text>(); t && t->enabled() && !t->text.empty()) {
            const float size0 = (l.textSize > 0 ? l.textSize : 20.0f) * k;
            const auto measure = [&](float px, float wrapAt) {
                return fonts_.pick(px)->CalcTextSizeA(px, FLT_MAX, wrapAt, t->text.c_str());
            };
            const FittedText fit = fitText(measure, t->text, size0, rw, rh);
            const float size = fit.size, wrap = fit.wrap;
            ImFont* font = fonts_.pick(size);
            const ImVec2 ts(fit.w, fit.h);
            ImVec2 at(a.x + (rw - ts.x) * 0.5f, a.y + (rh - ts.y) * 0.5f);
            const Rgba tc = parseColor(l.textColor, Rgba{1, 1, 1, 1});
            // Straight over the 3D view, a plate under the letters: yellow figures on a bright sky
            // were hard to read with the shadow alone.
            if (auto it = layerOf.find(&o); it != layerOf.end() && stack.overWorld(it->second)) {
                const ImVec2 pad(8 * k, 3 * k);
                fillRounded(dl, ImVec2(at.x - pad.x, at.y - pad.y), ImVec2(at.x + ts.x + pad.x, at.y + ts.y + pad.y),
                            IM_COL32(0, 0, 0, static_cast<int>(255 * kWorldPlate.a * tc.a)), 6.0f * k);
            }
            // A soft drop shadow keeps text readable over the 3D view.
            dl->AddText(font, size, ImVec2(at.x + 1.5f * k, at.y + 1.5f * k), IM_COL32(0, 0, 0, static_cast<int>(110 * tc.a)),
                        t->text.c_str(), nullptr, wrap);
            dl->AddText(font, size, at, toImColor(tc), t->text.c_str(), nullptr, wrap);
        }
        ImGui::PopID();
    });
    ImGui::PopClipRect();
    dl->PopClipRect();
    ImGui::End();
    // A button held down that a panel now covers (or that went away) is let go.
    for (const Ref<Button>& b : held_) {
        auto same = [&](const Ref<Button>& h) { return h.get() == b.get(); };
        const bool kept = std::any_of(stillHeld.begin(), stillHeld.end(), same) || std::any_of(letGo.begin(), letGo.end(), same);
        if (!kept && b) presses_.push_back([b] { if (b) b->release(); });
    }
    held_ = std::move(stillHeld);
}

void Renderer::pressBackButton(World& world) {
    const UiStack stack = UiStack::of(world);
    const int i = stack.backButton();
    if (i < 0) return;
    GameObject* o = stack.layers()[static_cast<size_t>(i)].object.get();
    Ref<Button> btn = o ? o->getComponent<Button>() : Ref<Button>();
    if (btn) presses_.push_back([btn] { if (btn) btn->click(); });
}

void Renderer::applyPresses() {
    // Moved out first, so that a press queued by a running handler waits for the next call instead
    // of growing the vector being looped over. A moved-from vector has no promised contents, hence
    // the clear.
    auto list = std::move(presses_);
    presses_.clear();
    for (auto& fn : list) fn();
}

} // namespace cw
