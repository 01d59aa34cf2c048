#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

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

// Every picture any scene or resource names, in any field of any part or script.
std::set<std::string> picturesNamed() {
    std::set<std::string> names;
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
        t.world.forEachObject([&](GameObject& o) {
            for (const auto& c : o.components())
                for (const FieldInfo& f : c->classInfo().fields) collect(*f.type, f.address(c.get()), names);
        });
    }
    return names;
}

TEST(PictureCoverageTest, EveryPictureAnySceneNamesHasItsFile) {
    std::set<std::string> names = picturesNamed();
    EXPECT_GT(names.size(), 20u) << "the walk found too few pictures to be looking at the scenes";
    for (const std::string& n : names)
        EXPECT_TRUE(std::filesystem::exists(kContent / "pictures" / (n + ".png"))) << "no picture file for \"" << n << "\"";
}

} // namespace
