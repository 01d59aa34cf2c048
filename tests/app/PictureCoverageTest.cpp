#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/Reflection.h"
#include "platform/SceneFile.h"
#include "platform/TestWorld.h"

using namespace cw;
using cwtest::TestWorld;

namespace {

const std::filesystem::path kContent = COACHWAY_CONTENT_DIR;

void collect(const TypeDesc& type, void* at, std::set<std::string>& out) {
    switch (type.kind) {
    case Kind::Sprite:
        if (auto* s = static_cast<Sprite*>(at); !s->empty()) out.insert(s->name);
        break;
    case Kind::Array:
        for (int i = 0, n = type.arraySize(at); i < n; ++i) collect(*type.element, type.arrayAt(at, i), out);
        break;
    case Kind::Record:
        for (const FieldInfo& f : type.record->fields) collect(*f.type, f.address(at), out);
        break;
    default: break;
    }
}

// Every scene of the build list after its first frame, with every resource loaded.
template <class Visit> void forEachBuiltObject(Visit visit) {
    Content content = Content::open(kContent);
    std::vector<std::string> resources;
    for (const auto& e : std::filesystem::directory_iterator(kContent / "resources"))
        resources.push_back(e.path().stem().string());
    for (const std::string& scene : content.buildList) {
        TestWorld t;
        content.attach(t.world);
        t.world.scenes().load(scene);
        t.step();
        for (const std::string& r : resources) t.world.loadResource(r);
        t.world.forEachObject([&](GameObject& o) { visit(scene, o); });
    }
}

// Every picture any scene or resource names, in any field of any part or script.
std::set<std::string> picturesNamed() {
    std::set<std::string> names;
    forEachBuiltObject([&](const std::string&, GameObject& o) {
        for (const auto& c : o.components())
            for (const FieldInfo& f : c->classInfo().fields) collect(*f.type, f.address(c.get()), names);
    });
    return names;
}

TEST(PictureCoverageTest, EveryPictureAnySceneNamesHasItsFile) {
    std::set<std::string> names = picturesNamed();
    EXPECT_GT(names.size(), 20u) << "the walk found too few pictures to be looking at the scenes";
    for (const std::string& n : names)
        EXPECT_TRUE(std::filesystem::exists(kContent / "pictures" / (n + ".png"))) << "no picture file for \"" << n << "\"";
}

// A highlight drawn round a picture: a sibling's rectangle lies inside this one's.
bool framesASibling(const GameObject& o) {
    auto parent = o.parent();
    if (!parent) return false;
    const float* r = o.looks().rect;
    for (ObjectId id : parent->children()) {
        const GameObject* c = o.world()->resolve(id);
        if (!c || c == &o || !c->looks().hasRect) continue;
        const float* q = c->looks().rect;
        if (q[0] >= r[0] && q[1] >= r[1] && q[0] + q[2] <= r[0] + r[2] && q[1] + q[3] <= r[1] + r[3]) return true;
    }
    return false;
}

// A lone image the size of an icon is meant to show something (a heart, a coin,
// a fuel pump); drawn without a picture it is a plain coloured box. Bars, fills
// and screen fades are long or large and are left out.
TEST(PictureCoverageTest, IconSizedImagesShowAPicture) {
    int icons = 0;
    forEachBuiltObject([&](const std::string& scene, GameObject& o) {
        auto image = o.getComponent<Image>();
        if (!image || !o.looks().hasRect || o.childCount() > 0 || o.getComponent<Text>() || o.getComponent<Button>())
            return;
        const float w = o.looks().rect[2], h = o.looks().rect[3];
        if (w < 30 || h < 30 || w > 240 || h > 240 || w > 2 * h || h > 2 * w) return;
        if (framesASibling(o)) return;
        ++icons;
        EXPECT_FALSE(image->sprite.empty()) << scene << ": \"" << o.name() << "\" (" << w << " x " << h
                                            << ") is drawn as a plain box";
    });
    EXPECT_GT(icons, 20) << "the walk found too few icons to be looking at the scenes";
}

} // namespace
