// The window's model table: which object is drawn with which model or ground
// texture, and that everything the table names is there.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/window/Models.h"
#include "platform/Components.h"
#include "platform/Services.h"
#include "platform/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using cw::Models;
using cw::ModelChoice;

const fs::path kContent = fs::path(COACHWAY_SOURCE_DIR) / "content";

// The whole table is loaded anew for each caller, and a single warning fails that test, so an
// entry in the content that load complains about shows up in nearly every test here. The check is
// an EXPECT, so the caller still gets the table and its own checks run too.
Models contentModels() {
    Models m;
    cw::RecordingLog log;
    m.load(kContent / "models" / "models.json", log);
    EXPECT_EQ(log.warnings(), 0);
    return m;
}

// Turns a choice back into a name by comparing addresses, so the choice must come from the same
// Models object that is passed in. No model gives "", and a model outside this list gives "?". A
// model added to the content has to be added here as well before a case can expect it by name.
std::string modelName(const Models& models, const ModelChoice& c) {
    for (const char* n : {"coach0", "coach1", "coach2", "coach3", "coach4", "bus0", "bus1", "bus2", "bus3", "bus4",
                          "car", "door", "person", "pine", "cone",
                          "building0", "building1", "building2", "shelter", "rock", "fence", "barrier"})
        if (c.model && c.model == models.find(n)) return n;
    return c.model ? "?" : "";
}

TEST(ModelsTest, ObjectsGetTheirModelsByNameShapeAndNumber) {
    Models models = contentModels();
    // Numbers wrap by the count of variants: Body 7 over five buses gives 7 - 5 = 2, and Block 4
    // over three buildings gives 4 - 3 = 1. The number -1, which trailingNumber returns for a name
    // without digits, falls to variant 0. An empty model means that no rule may match.
    struct Case {
        const char* name;
        const char* shape;
        int number;
        const char* model;
    } cases[] = {
        {"Body", "box", 3, "bus3"},            // a driven coach's body takes its coach's number
        {"Body", "box", 7, "bus2"},            // more coaches than looks: they wrap round
        {"Body", "box", -1, "bus0"},
        {"Vehicle4", "box", 4, "coach4"},
        {"Car", "box", 12, "car"},
        {"Door", "box", 0, "door"},
        {"Door", "capsule", 0, ""},            // a rule with a shape matches only that shape
        {"P", "capsule", 2, "person"},
        {"Pedestrian", "capsule", 0, ""},      // exact names do not match longer ones
        {"Block", "box", 4, "building1"},
        {"Cone", "cylinder", 3, "cone"},
        {"Wall", "box", 1, "fence"},
        {"Nothing", "box", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(modelName(models, models.choose(c.name, c.shape, c.number)), c.model)
            << c.name << " " << c.shape << " " << c.number;
}

TEST(ModelsTest, GroundIsTexturedByItsRule) {
    Models models = contentModels();
    ModelChoice bay = models.choose("LastPoint", "plane", 3);
    // A fatal check, since the lines after it read through ground and would go through nothing if
    // no rule matched.
    ASSERT_TRUE(bay.ground);
    EXPECT_EQ(bay.ground->texture, "bay");
    EXPECT_EQ(bay.ground->tileU, 0);  // one painted bay stretched over the whole bay
    EXPECT_FALSE(bay.ground->tint);
    ModelChoice grass = models.choose("maintexture", "plane", -1);
    ASSERT_TRUE(grass.ground);
    EXPECT_EQ(grass.ground->texture, "grass");
    EXPECT_EQ(grass.ground->tileU, 16);
    EXPECT_LT(grass.ground->layer, bay.ground->layer);  // the bay is drawn over the terrain
    // Ground rules are not limited to planes: this box gets a texture and is marked as a wall,
    // while Road, asked for as a box below, gets no ground.
    ModelChoice kerb = models.choose("KerbWest", "box", 2);
    ASSERT_TRUE(kerb.ground);
    EXPECT_TRUE(kerb.ground->wall);
    EXPECT_FALSE(models.choose("Road", "box", 0).ground);  // roads by rule are planes
}

TEST(ModelsTest, GarageCoachesLookDifferent) {
    Models models = contentModels();
    std::set<std::string> looks;
    for (int v = 0; v < 5; ++v) {
        const cw::Model* m = models.find("coach" + std::to_string(v));
        ASSERT_TRUE(m) << v;
        // The look of a coach is boiled down to the shapes and colours of its parts in table
        // order. Two coaches that differ only in the sizes or places of their parts get the same
        // key, the set then holds four entries, and the final check fails.
        std::string key;
        int wheels = 0, glass = 0;
        for (const cw::ModelPart& p : m->parts) {
            key += p.shape + p.color + ";";
            // A comparison adds 0 or 1, so these two lines count the matching parts.
            wheels += p.shape == "wheel";
            glass += p.role == "glass";
        }
        EXPECT_GE(wheels, 4) << v;
        EXPECT_GE(glass, 2) << v;
        looks.insert(key);
    }
    EXPECT_EQ(looks.size(), 5u);
}

// Every driven vehicle of every scene: its body's model puts the tyres on the road
// (the vehicle's origin), neither hovering nor sunk, whatever the body's height.
TEST(ModelsTest, DrivenCoachesStandOnTheirWheels) {
    Models models = contentModels();
    int bodies = 0;
    for (const auto& entry : fs::directory_iterator(kContent / "scenes")) {
        std::ifstream in(entry.path());
        // Parsing throws on malformed text, so everything that lies directly in the scenes folder
        // has to be JSON.
        const nlohmann::json doc = nlohmann::json::parse(in);
        // A std::function, because the lambda has to call itself by name for the children.
        std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
            // Whether this object is a vehicle is settled from its own components before its
            // children are looked at, because the body is a direct child and carries no sign of
            // the vehicle itself. Missing components or children read as empty arrays.
            bool vehicle = false;
            for (const auto& c : o.value("components", nlohmann::json::array()))
                vehicle = vehicle || c.value("type", "") == "VehicleController";
            for (const auto& child : o.value("children", nlohmann::json::array())) {
                if (vehicle && child.value("name", "") == "Body" && child.contains("looks")) {
                    const float y = child.at("position")[1].get<float>();
                    const float h = child.at("looks").at("size")[1].get<float>();
                    // The number comes from the vehicle's name, not from the child, which is
                    // called just "Body" in all scenes and would give -1.
                    const cw::Model* m =
                        models.choose("Body", "box", cw::trailingNumber(o.value("name", ""))).model;
                    // A failure here leaves only this call of walk. The objects beside and above
                    // it are still walked, so one run can report several bodies.
                    ASSERT_TRUE(m) << entry.path().filename() << " " << o.value("name", "");
                    for (const cw::ModelPart& p : m->parts) {
                        if (p.shape != "wheel") continue;
                        // Part places and sizes are fractions of the body's box, measured from its
                        // centre, so they are scaled by its height before its own offset is added.
                        // For a body at y 1.5 with height 3, a wheel at -0.4 of size 0.2 ends at
                        // 1.5 + (-0.4 - 0.1) x 3 = 0, right on the road.
                        const float bottom = y + (p.at.y - p.size.y / 2) * h;
                        EXPECT_NEAR(bottom, 0, 0.15f) << entry.path().filename() << " " << o.value("name", "");
                    }
                    ++bodies;
                }
                // Goes down into each child, bodies included, so vehicles nested under other
                // objects are found at any depth.
                walk(child);
            }
        };
        for (const auto& o : doc.at("objects")) walk(o);
    }
    // Guards against an empty pass: if the names or keys in the scenes changed and no body
    // matched, none of the checks above would run and the test would still succeed.
    EXPECT_GE(bodies, 30);
}

// The door slides away from a dark doorway that stays; shut, the leaf holds it inside.
TEST(ModelsTest, ADoorLeavesADoorwayWhenItSlidesOpen) {
    Models models = contentModels();
    const cw::Model* door = models.find("door");
    ASSERT_TRUE(door);
    int leaves = 0, doorways = 0;
    // Parts with the role "door" make up the leaf that moves, and whatever else the model holds
    // counts as doorway. As exactly one doorway is expected, a handle or trim added without that
    // role would fail the last check.
    for (const cw::ModelPart& p : door->parts) {
        if (p.role == "door") {
            ++leaves;
            continue;
        }
        ++doorways;
        for (int axis = 0; axis < 3; ++axis) {
            const float at = axis == 0 ? p.at.x : axis == 1 ? p.at.y : p.at.z;
            const float size = axis == 0 ? p.size.x : axis == 1 ? p.size.y : p.size.z;
            // The model's box runs from -0.5 to 0.5 on each axis, so the distance of the centre
            // plus half the size must stay within 0.5. A part at 0.3 may be 0.4 wide, as 0.3 + 0.2
            // just reaches the edge.
            EXPECT_LE(std::fabs(at) + size / 2, 0.5f) << axis;  // inside the shut leaf's box
        }
    }
    EXPECT_GE(leaves, 1);
    EXPECT_EQ(doorways, 1);
}

// Each mode's scripts name their door flags their own way; every one of them works
// the door: open on, open off or close on, as those scripts use them.
TEST(ModelsTest, EveryModesDoorFlagsOpenAndShutTheDoor) {
    struct Step {
        const char* flag;
        bool on;
        bool open;  // the door after this step
    };
    // The flags are set one after another and stay as they are until a later step changes them.
    // Close wins while open is still on, an open flag going off shuts the door too, and once both
    // are off the next open works again.
    struct Case {
        const char* mode;
        std::vector<Step> steps;
    } cases[] = {
        {"pick-up: open, then close, then both let go", {{"OpenDoor", true, true}, {"CloseDoor", true, false},
                                                          {"OpenDoor", false, false}, {"CloseDoor", false, false},
                                                          {"OpenDoor", true, true}}},
        {"off-road: open on and off", {{"doorOpen", true, true}, {"doorOpen", false, false}}},
        {"off-road: close while open is still on", {{"doorOpen", true, true}, {"doorClose", true, false}}},
        {"route and maze: open on and off", {{"Door_Opner", true, true}, {"Door_Opner", false, false}}},
        {"a flag nobody reads", {{"Walk", true, false}}},
    };
    for (const Case& c : cases) {
        // World, animator and latch are made anew for each case, or flags left on by one mode
        // would decide the door in the next.
        cwtest::TestWorld t([](cw::World&) {});
        cw::Animator& an = t.world.create("Door").addComponent<cw::Animator>();
        cw::DoorLatch latch;
        // Before any flag has been set the door counts as shut, which is the state the first step
        // starts from.
        EXPECT_FALSE(latch.update(an)) << c.mode;
        int n = 0;
        for (const Step& s : c.steps) {
            an.setBool(s.flag, s.on);
            EXPECT_EQ(latch.update(an), s.open) << c.mode << ", step " << n;
            EXPECT_EQ(latch.update(an), s.open) << c.mode << ", step " << n << ", a frame on";  // held, not toggled
            ++n;
        }
    }
}

TEST(ModelsTest, EveryModelAndTextureTheTableNamesExists) {
    std::ifstream in(kContent / "models" / "models.json");
    nlohmann::json doc = nlohmann::json::parse(in);
    for (const auto& r : doc.at("rules")) {
        if (r.contains("texture")) {
            EXPECT_TRUE(fs::exists(kContent / "pictures" / (r["texture"].get<std::string>() + ".png"))) << r.dump();
        }
        // Rules that give only a ground texture have no model to look up.
        if (!r.contains("model")) continue;
        const std::string m = r["model"].get<std::string>();
        // Without variants the plain name is looked up once. With 3 variants, a rule for model "a"
        // needs a0, a1 and a2, so a gap in the numbering is caught even if no scene happens to use
        // that number.
        const int variants = r.value("variants", 0);
        for (int v = 0; v < std::max(1, variants); ++v)
            EXPECT_TRUE(doc["models"].contains(variants ? m + std::to_string(v) : m)) << r.dump();
    }
    // Parts can name textures of their own, apart from those in the rules, so both places are
    // searched.
    for (const auto& [name, parts] : doc.at("models").items())
        for (const auto& p : parts)
            if (p.contains("texture")) {
                EXPECT_TRUE(fs::exists(kContent / "pictures" / (p["texture"].get<std::string>() + ".png")))
                    << name << ": " << p.dump();
            }
}

TEST(ModelsTest, AMissingOrBrokenTableLeavesPlainShapesWithOneWarning) {
    // The process number keeps test runs going on at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("cw-models-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // This is well-formed JSON whose one part has no fields, so it is the content that is refused,
    // not the syntax. The stream is a temporary that closes at the end of the statement, so the
    // text is on disk before load opens it.
    std::ofstream(dir / "broken.json") << R"({"rules": [{"name": "Body", "model": "coach"}], "models": {"coach": [{}]}})";
    for (const char* file : {"broken.json", "absent.json"}) {
        Models m;
        cw::RecordingLog log;
        m.load(dir / file, log);
        EXPECT_EQ(log.warnings(), 1) << file;
        // Nothing may be kept from a table that failed halfway: the rule for Body is complete in
        // itself, yet it must not yield a model either.
        EXPECT_EQ(m.size(), 0u) << file;
        EXPECT_FALSE(m.choose("Body", "box", 0).model) << file;
    }
    fs::remove_all(dir);
}

// The whole run of digits at the end counts, so L10 gives 10 and not 0, and a closing bracket
// after it is passed over. No digits, or an empty name, give -1, which keeps "no number" apart
// from a real 0.
TEST(ModelsTest, TrailingNumbers) {
    struct Case {
        const char* name;
        int number;
    } cases[] = {{"Coach4", 4}, {"Car (12)", 12}, {"Block 7", 7}, {"Body", -1}, {"", -1}, {"L10", 10}};
    for (const Case& c : cases) EXPECT_EQ(cw::trailingNumber(c.name), c.number) << c.name;
}

} // namespace
