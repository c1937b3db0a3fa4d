/*
 * Turns an avatar material into one drawable picture in two cached stages: the tinted slices are
 * composited on the CPU, then, while the blend strength is above zero, the result is blended with
 * the overlay colour into a second texture. Each stage remembers the inputs it was last built
 * from, and rebuilding the first invalidates the second. The shader object owns both textures, so
 * resolving a different material through the same instance repaints them.
 */
#include "engine/scene_render/avatar_shader.h"

#include "engine/render/texture.h"
#include "engine/render/texture_array.h"

namespace engine {

Material AvatarShader::CreateMaterial() {
    Material m;
    m.shader = Name;
    m.SetColor(ColorHair, RColor::White());
    m.SetColor(ColorSkinLight, RColor::White());
    m.SetColor(ColorSkinDark, RColor::White());
    m.SetColor(ColorEye, RColor::Black());
    m.SetColor(Overlay, RColor::White());
    m.SetFloat(Blend, 0.0f);
    return m;
}

// The values are slice indices, so slice 2 is laid last and covers slices 3 and 4.
const std::vector<int>& AvatarShader::LayerOrder() {
    static const std::vector<int> kOrder{0, 1, 3, 4, 2};
    return kOrder;
}

Texture* AvatarShader::Resolve(const Material& material) {
    const TextureArray* pictures = material.GetTextureArray(AvatarTexs);
    if (!pictures || pictures->width() <= 0 || pictures->height() <= 0) return nullptr;
    const TextureArray* maps = material.GetTextureArray(ColorMaps);
    const TintSet tints{material.GetColor(ColorHair), material.GetColor(ColorSkinLight),
                        material.GetColor(ColorSkinDark), material.GetColor(ColorEye, RColor::Black())};

    const bool sizeChanged = !m_composite || m_composite->width() != pictures->width() ||
                             m_composite->height() != pictures->height();
    // Pointers catch a different array being bound, versions catch new contents in the same one.
    // Unbinding the maps shows up as a pointer change, so their version is compared only when maps
    // exist.
    const bool stale = sizeChanged || pictures != m_pictures || maps != m_maps ||
                       pictures->version() != m_picturesVersion || (maps && maps->version() != m_mapsVersion) ||
                       tints != m_tints;
    if (stale) {
        if (sizeChanged) {
            m_composite = std::make_unique<Texture>(pictures->width(), pictures->height());
            m_composite->setName("avatar composite");
            // Dropping the overlay texture makes the code below allocate it again at the new size,
            // since it allocates only when there is none.
            m_overlaid.reset();
        }
        m_composite->setFilterMode(pictures->filterMode());
        m_composite->setWrapMode(pictures->wrapMode());
        CompositeTintedLayers(*pictures, maps, LayerOrder(), tints, *m_composite);
        m_composite->Upload();
        m_pictures = pictures;
        m_maps = maps;
        m_picturesVersion = pictures->version();
        m_mapsVersion = maps ? maps->version() : 0;
        m_tints = tints;
        m_overlayValid = false;
        ++m_compositeCount;
    }

    const float blend = material.GetFloat(Blend, 0.0f);
    // The negated test also sends a NaN strength down this path.
    if (!(blend > 0.0f)) return m_composite.get();
    const RColor overlay = material.GetColor(Overlay);
    if (!m_overlayValid || overlay != m_overlay || blend != m_blend) {
        if (!m_overlaid) {
            m_overlaid = std::make_unique<Texture>(m_composite->width(), m_composite->height());
            m_overlaid->setName("avatar overlay");
        }
        m_overlaid->setFilterMode(m_composite->filterMode());
        m_overlaid->setWrapMode(m_composite->wrapMode());
        BlendOverlay(*m_composite, overlay, blend, *m_overlaid);
        m_overlaid->Upload();
        m_overlay = overlay;
        m_blend = blend;
        m_overlayValid = true;
        ++m_overlayCount;
    }
    return m_overlaid.get();
}

}  // namespace engine
