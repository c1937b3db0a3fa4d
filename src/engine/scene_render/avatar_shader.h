#pragma once
// The draw routine of layered avatar materials (material shader "Avatar").
//
// The material carries the part pictures and their colour maps as two texture
// arrays (one slice per part), four tint colours and an overlay colour with its
// strength. The routine lays the tinted slices over one another into one
// picture on the CPU, and rebuilds it only when an array is re-uploaded, a
// different array is bound, or a tint changes; the overlay (a flash towards
// one colour) is blended over that picture only while its strength is above 0.
// A skinned mesh renderer whose material names this routine draws with the
// result instead of its own texture.
#include <memory>
#include <vector>

#include "engine/render/layer_composite.h"
#include "engine/render/material.h"

namespace engine {

class Texture;
class TextureArray;

class AvatarShader {
public:
    static constexpr const char* Name = "Avatar";
    // Property names.
    static constexpr const char* AvatarTexs = "_AvatarTexs";
    static constexpr const char* ColorMaps = "_ColorMaps";
    static constexpr const char* ColorHair = "_ColorHair";
    static constexpr const char* ColorSkinLight = "_ColorSkinLight";
    static constexpr const char* ColorSkinDark = "_ColorSkinDark";
    static constexpr const char* ColorEye = "_ColorEye";
    static constexpr const char* Overlay = "_Overlay";
    static constexpr const char* Blend = "_Blend";

    // A material of this routine with every property at its default: white
    // tints but a black eye, white overlay at strength 0, no arrays.
    static Material CreateMaterial();
    // The order in which slices are laid, back to front: head, body, cloak,
    // muffler, head equipment (the head equipment covers the hair).
    static const std::vector<int>& LayerOrder();

    // The picture to draw for `material`; null when it binds no picture array.
    Texture* Resolve(const Material& material);

    // How often the layers were laid and the overlay blended (for tests and tuning).
    int compositeCount() const { return m_compositeCount; }
    int overlayCount() const { return m_overlayCount; }
    // The layered picture before the overlay (null before the first Resolve).
    Texture* composite() const { return m_composite.get(); }

private:
    std::unique_ptr<Texture> m_composite;
    std::unique_ptr<Texture> m_overlaid;
    const TextureArray* m_pictures = nullptr;
    const TextureArray* m_maps = nullptr;
    unsigned m_picturesVersion = 0, m_mapsVersion = 0;
    TintSet m_tints{};
    RColor m_overlay{};
    float m_blend = -1.0f;
    bool m_overlayValid = false;
    int m_compositeCount = 0, m_overlayCount = 0;
};

}  // namespace engine
