#pragma once
// The layered look of the player character (and of the home screen's avatar).
//
// The character is one skinned mesh whose picture is laid from five parts (head
// with hair style, body clothing, head equipment, cloak, muffler). This
// component keeps a private copy of the mesh, two texture arrays with one slice
// per part (pictures and colour maps), and writes them with the four tints
// (hair, light skin, dark skin, eyes) into the renderer's own material, whose
// avatar draw routine (engine/scene_render/avatar_shader.h) lays and tints the
// slices. Head equipment that covers the hair hides the hair quads of the mesh
// copy by giving them the zero texture coordinate.
//
// A part that is missing, or whose pictures do not fit the arrays, is replaced
// by the default part of its slot and the path is logged.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/render/mesh.h"
#include "engine/render/texture_array.h"
#include "engine/scene_render/skinned_mesh_renderer.h"
#include "models/character_services.h"
#include "play/avatar_parts.h"

class AvatarMaterial : public engine::Component, public IAvatarMaterial {
public:
    static constexpr int UVIndexHairBack = 38;
    static constexpr int UVIndexHair = 102;
    static constexpr int UVIndexHairFront = 130;
    static constexpr const char* AvatarPartsPath = AvatarPartsAsset::AvatarPartsPath;
    static constexpr const char* UnequipHeadEx = "equip_h000";
    static constexpr const char* UnequipBody = "equip_b000";
    static constexpr const char* UnequipCloak = "equip_c000";
    static constexpr const char* UnequipMuffler = "equip_m000";

    // Material property ids (resolved once; see PropertyName).
    enum Property : int {
        PropAvatarTexs = 0,
        PropColorMaps,
        PropColorHair,
        PropColorSkinLight,
        PropColorSkinDark,
        PropColorEye,
        PropOverlay,
        PropBlend,
        PropCount
    };
    static const char* PropertyName(int propertyID);

    // Template values.
    engine::Handle<engine::SkinnedMeshRenderer> m_TargetRenderer;
    engine::Handle<engine::Transform> m_HairBackTransform;
    engine::Handle<engine::Transform> m_HarFrontTransform;
    // The first dressing: resource paths of parts, any order (each goes to its type's slot).
    std::vector<std::string> m_AvatarPartPaths;
    engine::Color m_ColorHair = engine::Color::white();
    engine::Color m_ColorSkinLight = engine::Color::white();
    engine::Color m_ColorSkinDark = engine::Color::white();
    engine::Color m_ColorEye = engine::Color::black();

    static void DeclareFields(engine::FieldList& f) {
        f.Add("targetRenderer", &AvatarMaterial::m_TargetRenderer);
        f.Add("m_HairBackTransform", &AvatarMaterial::m_HairBackTransform);
        f.Add("m_HarFrontTransform", &AvatarMaterial::m_HarFrontTransform);
        f.Add("m_AvatarParts", &AvatarMaterial::m_AvatarPartPaths);
        f.Add("m_ColorHair", &AvatarMaterial::m_ColorHair);
        f.Add("m_ColorSkinLight", &AvatarMaterial::m_ColorSkinLight);
        f.Add("m_ColorSkinDark", &AvatarMaterial::m_ColorSkinDark);
        f.Add("m_ColorEye", &AvatarMaterial::m_ColorEye);
    }

    // --- loading parts (the resource store keeps them until released) ---
    static std::shared_ptr<AvatarPartsAsset> LoadFromAsset(AvatarPartType partType, const std::string& assetName);
    // A head number below 0 is out of range and gives head 0.
    static std::shared_ptr<AvatarPartsAsset> LoadHead(int32_t headId);
    // The named part, or (logged) the slot's default part when it cannot be loaded.
    static std::shared_ptr<AvatarPartsAsset> LoadOrDefault(AvatarPartType partType, const std::string& assetName);
    // IAvatarMaterial's loaders fall back to the slot's default part.
    std::shared_ptr<AvatarParts> HeadLoadFromAsset(int32_t headId) override;
    std::shared_ptr<AvatarParts> HeadExtLoadFromAsset(const std::string& assetName) override;
    std::shared_ptr<AvatarParts> BodyLoadFromAsset(const std::string& assetName) override;
    std::shared_ptr<AvatarParts> CloakLoadFromAsset(const std::string& assetName) override;
    std::shared_ptr<AvatarParts> MufflerLoadFromAsset(const std::string& assetName) override;

    // --- dressing ---
    void SetAvatarPart(std::shared_ptr<AvatarParts> part) override;
    void SetAvatarPart(std::shared_ptr<AvatarPartsAsset> part);
    // The part in a slot (null when empty or out of range).
    const std::shared_ptr<AvatarPartsAsset>& avatarPart(AvatarPartType type) const;
    // Template parts given in code (before the component wakes, or followed by PrepareAvatar).
    void SetTemplateParts(std::array<std::shared_ptr<AvatarPartsAsset>, AvatarPartCount> parts);

    // --- colours (stored, and written to the material) ---
    DataColor colorHair() const override;
    void colorHair(const DataColor& color) override;
    DataColor colorSkinLight() const override;
    void colorSkinLight(const DataColor& color) override;
    DataColor colorSkinDark() const override;
    void colorSkinDark(const DataColor& color) override;
    DataColor colorEye() const override;
    void colorEye(const DataColor& color) override;
    // The overlay flash lives in the material only.
    engine::Color colorOverlay() const;
    void colorOverlay(const engine::Color& color);
    float blendOverlay() const;
    void blendOverlay(float blend);
    // Material access by property id: writes only where the material has the
    // property; reads give transparent black where it has not.
    void SetColor(int propertyID, const engine::Color& color);
    engine::Color GetColor(int propertyID) const;

    // --- the steps of preparing ---
    bool PrepareAvatar();
    void SetupAvatarMesh();
    void SetupTextureArray();
    void InitAvatarMesh();
    void SetAvatarMesh(const std::shared_ptr<engine::Mesh>& mesh);
    void ResetUV();
    void ZeroUV(int index);
    bool IsValidAvatarParts() const;
    std::unique_ptr<engine::TextureArray> CreateAvatarTex2DArray(const engine::Texture& texture) const;

    // The renderer's material (null without a renderer).
    engine::Material* avatarMaterial() const;
    engine::SkinnedMeshRenderer* targetRenderer() const { return m_TargetRenderer.get(); }
    void SetTargetRenderer(engine::SkinnedMeshRenderer* r) { m_TargetRenderer = r; }
    const std::shared_ptr<engine::Mesh>& avatarMesh() const { return m_AvatarMesh; }
    const engine::TextureArray* pictureArray() const { return m_Tex2DArray.get(); }
    const engine::TextureArray* colorMapArray() const { return m_Tex2DMaps.get(); }

    void Awake() override;
    void OnDestroy() override;

private:
    // A usable part for `type`'s slot: `part` when it fits the arrays, else the
    // slot's default (logged); null when even that does not fit.
    std::shared_ptr<AvatarPartsAsset> FittingPart(AvatarPartType type, std::shared_ptr<AvatarPartsAsset> part) const;
    bool Fits(const AvatarPartsAsset& part) const;
    void BindArrays();
    void ReplaceSlot(int slot, std::shared_ptr<AvatarPartsAsset> part);
    static engine::Color Sanitised(const engine::Color& c);

    std::shared_ptr<engine::Mesh> m_BackupMesh;
    std::shared_ptr<engine::Mesh> m_AvatarMesh;
    std::unique_ptr<engine::TextureArray> m_Tex2DArray;
    std::unique_ptr<engine::TextureArray> m_Tex2DMaps;
    std::vector<engine::RVec2> m_DefaultUV;
    std::vector<engine::RVec2> m_AvatarUV;
    std::array<std::shared_ptr<AvatarPartsAsset>, AvatarPartCount> m_AvatarParts;
};
