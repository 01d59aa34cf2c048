/*
 * Pairs layers and textures by index once at start; surplus textures are ignored.
 */
#include "world/terrain.h"

void terrain::start() {
    for (int i = 0; i < terrainLayers.size(); ++i) terrainLayers[i].diffuseTexture = textures[i];
}

void terrain::describe(cw::ClassBuilder<terrain>& c) {
    c.field("terrainLayers", &terrain::terrainLayers).field("textures", &terrain::textures);
}

CW_REGISTER(terrain);
