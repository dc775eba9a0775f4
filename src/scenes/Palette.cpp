/*
 * Keeps a table of named colours and turns an entry into a material the first time its name is
 * asked for. Later requests get the same material from a map that lives as long as the program, so
 * users of one name share one object.
 */
#include "scenes/Palette.h"

#include <string>
#include <unordered_map>

#include "platform/core/Log.h"

using platform::Color;
using platform::Material;
using platform::MaterialRef;

namespace {

// The defaults let an opaque, unlit entry stop after its colour. A translucent one must spell out
// its emission to reach the last field, as "Dust" does with 0.
struct Swatch {
    const char* name;
    Color color;
    float emission = 0;
    bool translucent = false;
};

// clang-format off
const Swatch kSwatches[] = {
    // Explorers. The body materials are the ones the invisibility power turns translucent.
    {"MaleSkin", {0.80f, 0.60f, 0.45f, 1}}, {"MaleShirt", {0.72f, 0.62f, 0.42f, 1}},
    {"MaleTrousers", {0.36f, 0.28f, 0.20f, 1}}, {"MaleHat", {0.42f, 0.30f, 0.18f, 1}},
    {"FemaleSkin", {0.86f, 0.66f, 0.52f, 1}}, {"FemaleTop", {0.20f, 0.50f, 0.50f, 1}},
    {"FemaleTrousers", {0.46f, 0.36f, 0.25f, 1}}, {"FemaleHair", {0.26f, 0.14f, 0.08f, 1}},
    {"TorchWood", {0.35f, 0.22f, 0.12f, 1}}, {"Flame", {1.00f, 0.55f, 0.15f, 1}, 1.f},
    {"FlameCore", {1.00f, 0.90f, 0.55f, 1}, 1.f}, {"Steel", {0.75f, 0.76f, 0.80f, 1}, 0.05f},
    {"Bronze", {0.72f, 0.50f, 0.25f, 1}, 0.05f}, {"Leather", {0.30f, 0.20f, 0.12f, 1}},
    {"MapMarker", {0.20f, 1.00f, 0.30f, 0.6f}, 1.f, true},
    // Enemies.
    {"Bandage", {0.84f, 0.80f, 0.68f, 1}}, {"RedEyes", {1.00f, 0.20f, 0.10f, 1}, 1.f},
    {"Eyes", {0.10f, 0.07f, 0.05f, 1}},
    {"WitchRobe", {0.16f, 0.10f, 0.22f, 1}}, {"WitchSkin", {0.55f, 0.65f, 0.45f, 1}},
    {"GreenMagic", {0.30f, 1.00f, 0.35f, 0.85f}, 1.f, true}, {"JackalFur", {0.12f, 0.12f, 0.15f, 1}},
    {"JackalGold", {0.85f, 0.65f, 0.20f, 1}, 0.1f}, {"GolemStone", {0.60f, 0.50f, 0.35f, 1}},
    {"GolemGlow", {1.00f, 0.50f, 0.10f, 1}, 0.8f},
    // Merchant, chest, coffins.
    {"MerchantRobe", {0.55f, 0.15f, 0.15f, 1}}, {"MerchantTurban", {0.90f, 0.85f, 0.70f, 1}},
    {"MerchantSkin", {0.60f, 0.42f, 0.30f, 1}}, {"ChestWood", {0.45f, 0.28f, 0.12f, 1}},
    {"Gold", {1.00f, 0.80f, 0.25f, 1}, 0.35f}, {"CoffinStone", {0.70f, 0.60f, 0.42f, 1}},
    {"CoffinPaint", {0.20f, 0.35f, 0.60f, 1}},
    // Pick-ups.
    {"Gem", {0.20f, 0.90f, 0.55f, 1}, 0.45f}, {"Potion", {0.90f, 0.15f, 0.20f, 0.85f}, 0.3f, true},
    {"Glass", {0.80f, 0.90f, 1.00f, 0.4f}, 0.1f, true}, {"DollCloth", {0.55f, 0.35f, 0.75f, 1}, 0.2f},
    {"Papyrus", {0.90f, 0.82f, 0.60f, 1}}, {"Turquoise", {0.25f, 0.75f, 0.75f, 1}, 0.2f},
    // Effects.
    {"Dust", {0.55f, 0.48f, 0.38f, 0.8f}, 0, true}, {"Sparkle", {0.85f, 0.60f, 1.00f, 0.8f}, 1.f, true},
    // The tomb.
    {"Floor", {0.42f, 0.35f, 0.25f, 1}}, {"Wall", {0.58f, 0.47f, 0.33f, 1}},
    {"WallTop", {0.13f, 0.10f, 0.08f, 1}},
};
// clang-format on

}  // namespace

MaterialRef Palette::get(std::string_view name) {
    // Holds a reference to each material made, so none is released when its last user goes away.
    static std::unordered_map<std::string, MaterialRef> made;
    auto found = made.find(std::string(name));
    if (found != made.end()) return found->second;
    MaterialRef m;
    for (const Swatch& s : kSwatches) {
        // Compares the characters, not the pointers. The loop runs on after a match, so if a name
        // stood in the table twice the later entry would win.
        if (name != s.name) continue;
        m = Material::create(s.color, s.translucent ? Material::kTransparentVertexColor : Material::kDiffuse);
        m->emission = s.emission;
        // The swatch's red, green and blue go in through create alone; afterwards `color` is white
        // and carries only the alpha. "MapMarker", for example, ends with {1, 1, 1, 0.6}.
        if (s.translucent) m->color = Color{1, 1, 1, s.color.a};
    }
    if (!m) {
        platform::Log::once("palette." + std::string(name),
                            "Palette: no material named '" + std::string(name) + "'");
        m = Material::create(Color{0.5f, 0.5f, 0.5f, 1});
    }
    made.emplace(std::string(name), m);
    return m;
}
