#include "app/window/Renderer.h"

#include <GL/gl.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/World.h"

namespace cw {

namespace {

constexpr float kRefW = 1280.0f, kRefH = 720.0f;

struct Rgba {
    float r = 0.8f, g = 0.8f, b = 0.8f, a = 1.0f;
};

Rgba parseColor(const std::string& s, Rgba fallback = {}) {
    if (s.size() != 7 && s.size() != 9) return fallback;
    if (s[0] != '#') return fallback;
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
        unsigned x = 0;
        if (std::sscanf(s.c_str() + 1 + i * 2, "%2x", &x) != 1) return fallback;
        v[i] = x;
    }
    return {static_cast<float>(v[0]) / 255.0f, static_cast<float>(v[1]) / 255.0f, static_cast<float>(v[2]) / 255.0f,
            static_cast<float>(v[3]) / 255.0f};
}

ImU32 toImColor(Rgba c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

// Column-major 4x4 for glLoadMatrixf.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

Mat4 trs(Vec3 p, Quat q, Vec3 s) {
    Vec3 x = q * Vec3{s.x, 0, 0}, y = q * Vec3{0, s.y, 0}, z = q * Vec3{0, 0, s.z};
    Mat4 r;
    r.m[0] = x.x; r.m[1] = x.y; r.m[2] = x.z;
    r.m[4] = y.x; r.m[5] = y.y; r.m[6] = y.z;
    r.m[8] = z.x; r.m[9] = z.y; r.m[10] = z.z;
    r.m[12] = p.x; r.m[13] = p.y; r.m[14] = p.z;
    return r;
}

Vec3 lossyScale(const GameObject& o) {
    Vec3 s = o.localScale();
    for (GameObject* p = o.parent().get(); p; p = p->parent().get()) s = scale(s, p->localScale());
    return s;
}

void drawBox(Rgba c) {
    static const float n[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    static const float v[6][4][3] = {
        {{.5f, -.5f, -.5f}, {.5f, .5f, -.5f}, {.5f, .5f, .5f}, {.5f, -.5f, .5f}},
        {{-.5f, -.5f, .5f}, {-.5f, .5f, .5f}, {-.5f, .5f, -.5f}, {-.5f, -.5f, -.5f}},
        {{-.5f, .5f, -.5f}, {-.5f, .5f, .5f}, {.5f, .5f, .5f}, {.5f, .5f, -.5f}},
        {{-.5f, -.5f, .5f}, {-.5f, -.5f, -.5f}, {.5f, -.5f, -.5f}, {.5f, -.5f, .5f}},
        {{.5f, -.5f, .5f}, {.5f, .5f, .5f}, {-.5f, .5f, .5f}, {-.5f, -.5f, .5f}},
        {{-.5f, -.5f, -.5f}, {-.5f, .5f, -.5f}, {.5f, .5f, -.5f}, {.5f, -.5f, -.5f}},
    };
    glBegin(GL_QUADS);
    for (int f = 0; f < 6; ++f) {
        // Fixed light from above and behind the camera's usual side.
        float shade = 0.55f + 0.45f * std::max(0.0f, n[f][1] * 0.8f + n[f][0] * 0.3f - n[f][2] * 0.2f);
        glColor4f(c.r * shade, c.g * shade, c.b * shade, c.a);
        for (int k = 0; k < 4; ++k) glVertex3fv(v[f][k]);
    }
    glEnd();
}

} // namespace

void Renderer::drawScene(World& world, int width, int height) {
    glViewport(0, 0, width, height);
    glClearColor(0.53f, 0.71f, 0.86f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const GameObject* camObj = nullptr;
    const Camera* cam = nullptr;
    world.forEachObject([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        Ref<Camera> c = o.getComponent<Camera>();
        if (c && c->enabled() && (!cam || c->depth >= cam->depth)) {
            cam = c.get();
            camObj = &o;
        }
    });
    if (!cam) return;

    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    float nearP = std::max(0.05f, cam->nearClipPlane), farP = std::max(nearP + 1.0f, cam->farClipPlane);
    float top = nearP * std::tan(cam->fieldOfView * 3.14159265f / 360.0f);
    glFrustum(-top * aspect, top * aspect, -top, top, nearP, farP);

    // The game's space looks down +z; OpenGL's looks down -z.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glScalef(1, 1, -1);
    Quat inv = camObj->rotation().inverse();
    Mat4 view = trs(Vec3{}, inv, Vec3::one());
    glMultMatrixf(view.m);
    Vec3 p = camObj->position();
    glTranslatef(-p.x, -p.y, -p.z);

    world.forEachObject([&](GameObject& o) {
        const Looks& l = o.looks();
        if (l.shape.empty() || l.hasRect || !o.activeInHierarchy()) return;
        Ref<MeshRenderer> mr = o.getComponent<MeshRenderer>();
        if (mr && !mr->enabled()) return;
        glPushMatrix();
        Mat4 m = trs(o.position(), o.rotation(), scale(lossyScale(o), l.size));
        glMultMatrixf(m.m);
        if (l.shape == "plane") glScalef(1, 0.02f, 1);
        drawBox(parseColor(l.color));
        glPopMatrix();
    });
    glDisable(GL_DEPTH_TEST);
}

void Renderer::drawUi(World& world, int width, int height) {
    float sx = static_cast<float>(width) / kRefW, sy = static_cast<float>(height) / kRefH;
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(static_cast<float>(width), static_cast<float>(height)));
    ImGui::Begin("##ui", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus);
    int id = 0;
    world.forEachObject([&](GameObject& o) {
        ++id;
        const Looks& l = o.looks();
        if (!l.hasRect || !o.activeInHierarchy()) return;
        ImVec2 a(l.rect[0] * sx, l.rect[1] * sy), b((l.rect[0] + l.rect[2]) * sx, (l.rect[1] + l.rect[3]) * sy);
        Ref<Image> img = o.getComponent<Image>();
        Ref<Button> btn = o.getComponent<Button>();
        if (!l.color.empty() || img) {
            Rgba c = parseColor(l.color.empty() && img ? img->color : l.color, Rgba{0.2f, 0.2f, 0.25f, 0.85f});
            float fill = img ? img->fillAmount() : 1.0f;
            if (fill > 0) dl->AddRectFilled(a, ImVec2(a.x + (b.x - a.x) * fill, b.y), toImColor(c), 6.0f);
        }
        ImGui::PushID(id);
        if (btn) {
            ImGui::SetCursorScreenPos(a);
            ImGui::InvisibleButton("b", ImVec2(std::max(1.0f, b.x - a.x), std::max(1.0f, b.y - a.y)));
            Ref<Button> weak = btn;
            bool usable = btn->interactable;
            if (ImGui::IsItemHovered() && usable) dl->AddRect(a, b, IM_COL32(255, 255, 255, 200), 6.0f, 0, 2.0f);
            if (!usable) dl->AddRectFilled(a, b, IM_COL32(0, 0, 0, 90), 6.0f);
            if (ImGui::IsItemActivated()) presses_.push_back([weak] { if (weak) weak->pressDown(); });
            if (ImGui::IsItemDeactivated()) presses_.push_back([weak] { if (weak) weak->release(); });
            if (ImGui::IsItemClicked()) presses_.push_back([weak] { if (weak) weak->click(); });
        }
        if (Ref<Slider> s = o.getComponent<Slider>()) {
            float v = s->value(), span = s->maxValue - s->minValue;
            float t = span != 0 ? (v - s->minValue) / span : 0;
            dl->AddRectFilled(a, b, IM_COL32(40, 40, 40, 200), 4.0f);
            dl->AddRectFilled(a, ImVec2(a.x + (b.x - a.x) * t, b.y), IM_COL32(90, 200, 90, 230), 4.0f);
            if (s->interactable) {
                ImGui::SetCursorScreenPos(a);
                ImGui::InvisibleButton("s", ImVec2(std::max(1.0f, b.x - a.x), std::max(1.0f, b.y - a.y)));
                if (ImGui::IsItemActive() && b.x > a.x) {
                    float nt = std::clamp((ImGui::GetIO().MousePos.x - a.x) / (b.x - a.x), 0.0f, 1.0f);
                    float to = s->minValue + nt * span;
                    presses_.push_back([s, to] { if (s) s->slide(to); });
                }
            }
        }
        if (Ref<InputField> in = o.getComponent<InputField>()) {
            ImGui::SetCursorScreenPos(a);
            ImGui::PushItemWidth(b.x - a.x);
            char buf[256];
            std::snprintf(buf, sizeof buf, "%s", in->text.c_str());
            if (ImGui::InputText("##in", buf, sizeof buf)) in->text = buf;
            ImGui::PopItemWidth();
        }
        if (Ref<Toggle> tg = o.getComponent<Toggle>()) {
            ImGui::SetCursorScreenPos(a);
            bool on = tg->isOn;
            if (ImGui::Checkbox("##t", &on) && tg->interactable) tg->isOn = on;
        }
        if (Ref<Text> t = o.getComponent<Text>()) {
            float size = (l.textSize > 0 ? l.textSize : 20.0f) * sy;
            ImFont* font = ImGui::GetFont();
            ImVec2 ts = font->CalcTextSizeA(size, b.x - a.x, b.x - a.x, t->text.c_str());
            ImVec2 at(a.x + (b.x - a.x - ts.x) * 0.5f, a.y + (b.y - a.y - ts.y) * 0.5f);
            dl->AddText(font, size, at, toImColor(parseColor(l.textColor, Rgba{1, 1, 1, 1})), t->text.c_str(), nullptr,
                        b.x - a.x);
        } else if (img && !img->sprite.name.empty() && !btn) {
            // No picture files yet: the picture's name stands in for it.
            dl->AddText(ImVec2(a.x + 4, a.y + 2), IM_COL32(255, 255, 255, 120), img->sprite.name.c_str());
        }
        ImGui::PopID();
    });
    ImGui::End();
}

void Renderer::applyPresses() {
    auto list = std::move(presses_);
    presses_.clear();
    for (auto& fn : list) fn();
}

} // namespace cw
