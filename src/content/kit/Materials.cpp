/*
 * Builds the surface materials of a level: a helper makes a flat-coloured material with an
 * optional glow, and a factory fills a whole LevelMaterials set. Patterned surfaces go straight to
 * Material::create with a procedural texture, while plain ones such as the coin and the lamps pass
 * through the helper. Nothing is cached here, so sharing depends on the caller keeping the
 * returned pointer and passing it on.
 */
#include "content/kit/Materials.h"

#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace hf::kit
{

std::shared_ptr<Material> material(const std::string& name, Color base, Color emission)
{
    auto m = Material::create(name, base);
    // One channel above zero is enough to count as a glow; alpha is not looked at. With the
    // default black the property is left as Material::create set it.
    if (emission.r > 0 || emission.g > 0 || emission.b > 0)
        m->setColor("_EmissionColor", emission);
    return m;
}

std::shared_ptr<const LevelMaterials> makeLevelMaterials()
{
    // The result is const only as a struct: its members still point to mutable materials, so a
    // setter called on one of them shows on every piece that shares it.
    auto m = std::make_shared<LevelMaterials>();
    m->wall = Material::create("Wall", Color(0.45f, 0.41f, 0.38f),
                               ProceduralTextures::brick(256, 11, Color::fromHex(0x5a3a30)));
    m->floor = Material::create("Floor", Color(0.5f, 0.5f, 0.48f),
                                ProceduralTextures::tiles(256, 12, Color::fromHex(0x8c8a80), Color::fromHex(0x2e2d2a)));
    m->ceiling = Material::create("Ceiling", Color(0.35f, 0.35f, 0.34f), ProceduralTextures::concrete(256, 13));
    m->frame = Material::create("DoorFrame", Color(0.6f, 0.6f, 0.6f), ProceduralTextures::rust(128, 14));
    m->door = Material::create("Door", Color(0.38f, 0.26f, 0.16f),
                               ProceduralTextures::noise(128, 15, Color::fromHex(0x3a2818), Color::fromHex(0x6a4a2c)));
    // Cool white with a glow of its own: stands out against the warm brick,
    // the grey tiles and the concrete, lit or not.
    m->paper = Material::create("Paper", Color(0.9f, 0.96f, 1.0f),
                                ProceduralTextures::paper(128, 16, Color::fromHex(0xf2f6ff)));
    m->paper->setColor("_EmissionColor", Color(0.42f, 0.55f, 0.72f));
    m->stand = Material::create("Stand", Color(0.2f, 0.2f, 0.22f), ProceduralTextures::rust(128, 17));
    m->coin = material("Coin", Color(0.95f, 0.75f, 0.2f), Color(0.45f, 0.32f, 0.05f));
    m->coin->setFloat("_Smoothness", 0.8f);
    m->speed = material("SpeedUp", Color(0.2f, 0.6f, 1.0f), Color(0.3f, 0.9f, 1.6f));
    m->blood = material("Blood", Color(0.35f, 0.0f, 0.0f));
    m->blood->setFloat("_Smoothness", 0.9f);
    // Emission may go above 1: this lamp's red is 2.0 against 1.4 for the warm one, so it glows
    // more strongly.
    m->lamp = material("LampGlow", Color(1.0f, 0.9f, 0.7f), Color(2.0f, 1.7f, 1.1f));
    m->warmLamp = material("WarmLampGlow", Color(1.0f, 0.85f, 0.6f), Color(1.4f, 1.0f, 0.55f));
    m->emergencyLamp = material("EmergencyGlow", Color(0.9f, 0.15f, 0.1f), Color(1.8f, 0.15f, 0.08f));
    m->pipe = Material::create("Pipe", Color(0.42f, 0.4f, 0.38f), ProceduralTextures::rust(128, 18));
    m->pipe->setFloat("_Smoothness", 0.5f);
    m->water = material("Water", Color(0.08f, 0.11f, 0.1f, 0.85f));
    m->water->setFloat("_Smoothness", 0.95f);
    // Streaked, so the current shows as the texture scrolls.
    m->flowingWater =
        Material::create("FlowingWater", Color(0.12f, 0.17f, 0.15f, 0.9f),
                         ProceduralTextures::noise(128, 14, Color::fromHex(0x10201c), Color::fromHex(0x4a6a60), 6.0f));
    m->flowingWater->setFloat("_Smoothness", 0.95f);
    return m;
}

} // namespace hf::kit
