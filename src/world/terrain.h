#pragma once
// Re-textures the terrain's layers when the scene starts.
#include "platform/Array.h"
#include "platform/Reflection.h"
#include "platform/Script.h"

// A terrain paint layer; the runtime has no terrain, so the layer lives here.
struct TerrainLayer {
    std::string name;
    cw::Sprite diffuseTexture;
    static void describe(cw::RecordBuilder<TerrainLayer>& b) {
        b.name("TerrainLayer").field("name", &TerrainLayer::name).field("diffuseTexture", &TerrainLayer::diffuseTexture);
    }
};

class terrain : public cw::Script {
public:
    cw::Array<TerrainLayer> terrainLayers;
    cw::Array<cw::Sprite> textures;  // at least as long as terrainLayers

    void start() override;

    static void describe(cw::ClassBuilder<terrain>& c);
};
