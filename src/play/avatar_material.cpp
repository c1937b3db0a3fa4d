/*
 * Dresses the avatar by keeping one part per slot and turning the slots into mesh coordinates,
 * texture slices and material values. Awake fills the slots from the template paths, and
 * PrepareAvatar completes them with defaults, then builds the mesh copy, the arrays and the tints
 * in that order. Later changes go through SetAvatarPart, which prepares the avatar first if there
 * is no picture array yet and then rewrites a single slice. The material is handed plain pointers
 * to arrays owned here, so BindArrays has to follow when they are rebuilt, and OnDestroy clears
 * them.
 */
#include "play/avatar_material.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/debug_log.h"
#include "engine/resources/loaded_assets.h"
#include "engine/scene_render/avatar_shader.h"

using engine::AvatarShader;
using engine::Color;
using engine::RColor;

ENGINE_REGISTER_COMPONENT(AvatarMaterial);

namespace {

RColor ToR(const Color& c) { return {c.r, c.g, c.b, c.a}; }
Color FromR(const RColor& c) { return {c.r, c.g, c.b, c.a}; }
Color FromData(const DataColor& c) { return {c.r, c.g, c.b, c.a}; }
DataColor ToData(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// A lasting null pointer, needed because avatarPart returns a reference and must have something to
// refer to for a type out of range.
const std::shared_ptr<AvatarPartsAsset> kNoPart;

}  // namespace

const char* AvatarMaterial::PropertyName(int propertyID) {
    // The entries follow the order of the Property enum, because the id is the index. A new
    // property needs its name at the same position here. An id out of range gives an empty string,
    // which SetColor and GetColor take as "no such property".
    static const char* const kNames[PropCount] = {AvatarShader::AvatarTexs,     AvatarShader::ColorMaps,
                                                  AvatarShader::ColorHair,      AvatarShader::ColorSkinLight,
                                                  AvatarShader::ColorSkinDark,  AvatarShader::ColorEye,
                                                  AvatarShader::Overlay,        AvatarShader::Blend};
    return propertyID >= 0 && propertyID < PropCount ? kNames[propertyID] : "";
}

// ---------------------------------------------------------------- loading

std::shared_ptr<AvatarPartsAsset> AvatarMaterial::LoadFromAsset(AvatarPartType partType, const std::string& assetName) {
    return AvatarPartsAsset::LoadFromAsset(partType, assetName);
}

// Only a negative number is corrected here. A head whose asset cannot be loaded still comes back
// as null, and HeadLoadFromAsset is the one that then tries the default head.
std::shared_ptr<AvatarPartsAsset> AvatarMaterial::LoadHead(int32_t headId) {
    if (headId < 0) {
        engine::DebugLogError("avatar head number out of range: " + std::to_string(headId));
        headId = 0;
    }
    return LoadFromAsset(AvatarPartType::Head, AvatarPartsAsset::HeadAssetName(headId));
}

// The result can still be null when the default part cannot be loaded either. SetAvatarPart
// ignores a null part, so the slot then keeps what it wears.
std::shared_ptr<AvatarPartsAsset> AvatarMaterial::LoadOrDefault(AvatarPartType partType, const std::string& assetName) {
    if (auto part = LoadFromAsset(partType, assetName)) return part;
    // Already logged with its path; the slot shows its default part instead.
    return LoadFromAsset(partType, AvatarPartsAsset::DefaultAssetName(partType));
}

std::shared_ptr<AvatarParts> AvatarMaterial::HeadLoadFromAsset(int32_t headId) {
    if (auto part = LoadHead(headId)) return part;
    return LoadFromAsset(AvatarPartType::Head, AvatarPartsAsset::DefaultAssetName(AvatarPartType::Head));
}
std::shared_ptr<AvatarParts> AvatarMaterial::HeadExtLoadFromAsset(const std::string& name) {
    return LoadOrDefault(AvatarPartType::HeadExt, name);
}
std::shared_ptr<AvatarParts> AvatarMaterial::BodyLoadFromAsset(const std::string& name) {
    return LoadOrDefault(AvatarPartType::Body, name);
}
std::shared_ptr<AvatarParts> AvatarMaterial::CloakLoadFromAsset(const std::string& name) {
    return LoadOrDefault(AvatarPartType::Cloak, name);
}
std::shared_ptr<AvatarParts> AvatarMaterial::MufflerLoadFromAsset(const std::string& name) {
    return LoadOrDefault(AvatarPartType::Muffler, name);
}

// ---------------------------------------------------------------- life

void AvatarMaterial::Awake() {
    avatarMaterial();  // the renderer's own instance becomes an avatar material
    for (const std::string& path : m_AvatarPartPaths) {
        // "Avatars/<type>/<name>": template parts are the store's, but never released by us.
        std::shared_ptr<AvatarPartsAsset> part;
        // The type is found by trying each type's folder as a prefix of the path. PathOf ends the
        // folder with a slash, so a HeadExt path does not match the Head folder. The rest of the
        // path is the asset name, and LoadFromAsset refuses it if it holds a further folder.
        for (int t = 0; t < AvatarPartCount && !part; ++t) {
            const std::string prefix = AvatarPartsAsset::PathOf(static_cast<AvatarPartType>(t), "");
            if (path.rfind(prefix, 0) == 0) {
                auto loaded = AvatarPartsAsset::LoadFromAsset(static_cast<AvatarPartType>(t), path.substr(prefix.size()));
                if (loaded) {
                    // The flag is cleared on a copy, so the loaded object keeps its own flag for
                    // other holders. With the flag false, ReplaceSlot does not release the part
                    // when another one takes its slot.
                    part = std::make_shared<AvatarPartsAsset>(*loaded);
                    part->isLoadFromAsset = false;
                }
            }
        }
        if (!part) {
            engine::DebugLogError("avatar template part unusable: " + path);
            continue;
        }
        // The slot comes from the part's type, not from its place in the list. When two paths name
        // the same type, the later one wins.
        m_AvatarParts[static_cast<size_t>(part->type)] = part;
    }
    // Dropping the mesh copy makes InitAvatarMesh build a new one, with fresh default coordinates,
    // during PrepareAvatar.
    m_AvatarMesh.reset();
    PrepareAvatar();
}

void AvatarMaterial::OnDestroy() {
    if (engine::Material* m = avatarMaterial()) {
        // The arrays die with this component: the renderer must not draw from them.
        m->SetTextureArray(AvatarShader::AvatarTexs, nullptr);
        m->SetTextureArray(AvatarShader::ColorMaps, nullptr);
    }
    // The original mesh goes back only if the renderer still shows our copy. A mesh that was set
    // from elsewhere in the meantime is left alone.
    if (auto* r = targetRenderer(); r && m_BackupMesh && r->sharedMesh() == m_AvatarMesh) r->SetSharedMesh(m_BackupMesh);
}

// Entry i must be the part for the type numbered i, since the position is the slot and the types
// are not compared here.
void AvatarMaterial::SetTemplateParts(std::array<std::shared_ptr<AvatarPartsAsset>, AvatarPartCount> parts) {
    m_AvatarParts = std::move(parts);
}

const std::shared_ptr<AvatarPartsAsset>& AvatarMaterial::avatarPart(AvatarPartType type) const {
    int i = static_cast<int>(type);
    return IsAvatarPartType(i) ? m_AvatarParts[static_cast<size_t>(i)] : kNoPart;
}

// Despite being const, this can replace the renderer's material: one with a different shader is
// exchanged for a new avatar material. The pointer refers to the material inside the renderer, so
// callers here fetch it anew for each use instead of storing it.
engine::Material* AvatarMaterial::avatarMaterial() const {
    engine::SkinnedMeshRenderer* r = targetRenderer();
    if (!r) return nullptr;
    // The renderer's own instance takes the avatar routine the first time it is asked for.
    if (r->material().shader != AvatarShader::Name) r->SetMaterial(AvatarShader::CreateMaterial());
    return &r->material();
}

// ---------------------------------------------------------------- preparing

bool AvatarMaterial::IsValidAvatarParts() const {
    for (const auto& p : m_AvatarParts)
        if (!p || !p->texture) return false;
    return true;
}

// Returns false without a renderer, or when a slot has no picture even after its default was
// tried. Usable slots are left as they are; only the others are filled.
bool AvatarMaterial::PrepareAvatar() {
    if (!targetRenderer()) return false;
    if (!IsValidAvatarParts()) {
        // An incomplete template: fill the empty slots with their defaults.
        for (int i = 0; i < AvatarPartCount; ++i) {
            auto& p = m_AvatarParts[static_cast<size_t>(i)];
            if (p && p->texture) continue;
            engine::DebugLogError(std::string("avatar slot ") + AvatarPartTypeName(static_cast<AvatarPartType>(i)) +
                                  " has no usable part; taking its default");
            p = LoadFromAsset(static_cast<AvatarPartType>(i),
                              AvatarPartsAsset::DefaultAssetName(static_cast<AvatarPartType>(i)));
        }
        if (!IsValidAvatarParts()) return false;
    }
    SetupAvatarMesh();
    // This comes before the colours because BindArrays, through avatarMaterial, gives the renderer
    // the avatar shader. SetColor does not do that and skips a property the material lacks, so
    // tints written earlier could be lost.
    SetupTextureArray();
    SetColor(PropColorHair, m_ColorHair);
    SetColor(PropColorSkinLight, m_ColorSkinLight);
    SetColor(PropColorSkinDark, m_ColorSkinDark);
    SetColor(PropColorEye, m_ColorEye);
    return m_Tex2DArray != nullptr;
}

void AvatarMaterial::InitAvatarMesh() {
    engine::SkinnedMeshRenderer* r = targetRenderer();
    if (!r) return;
    if (!m_AvatarMesh) {
        // The original is remembered once and each copy is made from it, so a rebuilt copy never
        // starts from coordinates that were already zeroed.
        if (!m_BackupMesh) m_BackupMesh = r->sharedMesh();
        if (!m_BackupMesh) return;
        m_AvatarMesh = std::make_shared<engine::Mesh>(*m_BackupMesh);
        m_DefaultUV = m_AvatarMesh->uv;
        m_AvatarUV.assign(m_DefaultUV.size(), engine::RVec2{});
    }
    SetAvatarMesh(m_AvatarMesh);
}

void AvatarMaterial::SetAvatarMesh(const std::shared_ptr<engine::Mesh>& mesh) {
    if (engine::SkinnedMeshRenderer* r = targetRenderer(); r && r->sharedMesh() != mesh) r->SetSharedMesh(mesh);
}

void AvatarMaterial::ResetUV() {
    m_AvatarUV = m_DefaultUV;
    if (m_AvatarMesh) m_AvatarMesh->uv = m_AvatarUV;
}

void AvatarMaterial::ZeroUV(int index) {
    // A quad is four vertices in a row, so index 38 touches 38 to 41 and needs at least 42
    // coordinates. The negative test comes first because the cast would turn a negative index into
    // a huge one.
    if (index < 0 || static_cast<size_t>(index) + 4 > m_AvatarUV.size()) {
        engine::DebugLogError("avatar mesh has no quad at vertex " + std::to_string(index));
        return;
    }
    for (int i = 0; i < 4; ++i) m_AvatarUV[static_cast<size_t>(index + i)] = engine::RVec2{0.0f, 0.0f};
}

// Works out which hair quads show from the head and the head equipment together, so it runs again
// when either changes. The zeroing is done on m_AvatarUV, which is handed to the mesh once at the
// end.
void AvatarMaterial::SetupAvatarMesh() {
    InitAvatarMesh();
    if (!m_AvatarMesh) return;
    std::shared_ptr<AvatarPartsAsset> head, headExt;
    for (const auto& p : m_AvatarParts) {
        if (!p) continue;
        if (p->type == AvatarPartType::Head) head = p;
        if (p->type == AvatarPartType::HeadExt) headExt = p;
    }
    // Starting from the default coordinates brings back quads that an earlier head or piece of
    // equipment had hidden.
    ResetUV();
    if (head && !head->isUseBack) ZeroUV(UVIndexHairBack);
    if (head && !head->isUseFront) ZeroUV(UVIndexHairFront);
    if (headExt && headExt->isHideHair) {
        ZeroUV(UVIndexHair);
        // Back and front hair disappear only when they sit at or above the equipment's limit. With
        // yPosHideHair at 0.5, hair at y 0.6 is hidden and hair at y 0.4 stays visible. A head
        // that does not use the quad had it zeroed above.
        if (head && head->isUseBack && headExt->yPosHideHair <= head->posBack.y) ZeroUV(UVIndexHairBack);
        if (head && head->isUseFront && headExt->yPosHideHair <= head->posFront.y) ZeroUV(UVIndexHairFront);
    }
    m_AvatarMesh->uv = m_AvatarUV;
    SetAvatarMesh(m_AvatarMesh);
    // A transform is moved only when the head uses that piece of hair; otherwise it keeps its last
    // position, as its quad is hidden.
    if (head && head->isUseBack && m_HairBackTransform) m_HairBackTransform->SetLocalPosition(head->posBack);
    if (head && head->isUseFront && m_HarFrontTransform) m_HarFrontTransform->SetLocalPosition(head->posFront);
}

std::unique_ptr<engine::TextureArray> AvatarMaterial::CreateAvatarTex2DArray(const engine::Texture& texture) const {
    auto a = std::make_unique<engine::TextureArray>(texture.width(), texture.height(), AvatarPartCount);
    // Point filtering takes single texels without blending neighbours, and clamping stops
    // coordinates past the edge from wrapping to the opposite side.
    a->setFilterMode(engine::FilterMode::Point);
    a->setWrapMode(engine::WrapMode::Clamp);
    return a;
}

// Slices of one array share a single size, so both pictures must match the arrays exactly; nothing
// is scaled. For 64x64 arrays, a 32x64 picture does not fit. An array that does not exist yet sets
// no condition.
bool AvatarMaterial::Fits(const AvatarPartsAsset& part) const {
    if (!part.texture || !part.texColorMap) return false;
    if (m_Tex2DArray && (part.texture->width() != m_Tex2DArray->width() ||
                         part.texture->height() != m_Tex2DArray->height()))
        return false;
    if (m_Tex2DMaps && (part.texColorMap->width() != m_Tex2DMaps->width() ||
                        part.texColorMap->height() != m_Tex2DMaps->height()))
        return false;
    return true;
}

// A null part is treated like one that does not fit and also leads to the default. The default has
// to pass the same size test, so a null result is possible and callers must check for it.
std::shared_ptr<AvatarPartsAsset> AvatarMaterial::FittingPart(AvatarPartType type,
                                                              std::shared_ptr<AvatarPartsAsset> part) const {
    if (part && Fits(*part)) return part;
    engine::DebugLogError("avatar part does not fit the avatar: " +
                          (part ? (part->assetPath.empty() ? std::string("(made in code)") : part->assetPath)
                                : std::string("(none)")) +
                          "; taking the default " + AvatarPartTypeName(type) + " part");
    auto fallback = LoadFromAsset(type, AvatarPartsAsset::DefaultAssetName(type));
    if (fallback && Fits(*fallback)) return fallback;
    engine::DebugLogError(std::string("default avatar part does not fit either: ") +
                          AvatarPartsAsset::PathOf(type, AvatarPartsAsset::DefaultAssetName(type)));
    return nullptr;
}

void AvatarMaterial::SetupTextureArray() {
    m_Tex2DArray.reset();
    m_Tex2DMaps.reset();
    if (IsValidAvatarParts()) {
        // The part in slot 0 sets the size of the arrays, and the parts in the other slots are
        // measured against it.
        const auto& first = m_AvatarParts[0];
        m_Tex2DArray = CreateAvatarTex2DArray(*first->texture);
        if (first->texColorMap) m_Tex2DMaps = CreateAvatarTex2DArray(*first->texColorMap);
        for (int i = 0; i < AvatarPartCount; ++i) {
            auto& part = m_AvatarParts[static_cast<size_t>(i)];
            if (!Fits(*part)) {
                auto replacement = FittingPart(static_cast<AvatarPartType>(i), part);
                if (!replacement) continue;  // the slice stays empty
                part = replacement;
            }
            m_Tex2DArray->CopyFrom(i, *part->texture);
            if (m_Tex2DMaps && part->texColorMap) m_Tex2DMaps->CopyFrom(i, *part->texColorMap);
        }
        m_Tex2DArray->Upload();
        if (m_Tex2DMaps) m_Tex2DMaps->Upload();
    }
    // Runs even when no arrays were built, so the material gets null instead of keeping pointers
    // to the arrays freed at the top.
    BindArrays();
}

void AvatarMaterial::BindArrays() {
    if (engine::Material* m = avatarMaterial()) {
        m->SetTextureArray(AvatarShader::AvatarTexs, m_Tex2DArray.get());
        m->SetTextureArray(AvatarShader::ColorMaps, m_Tex2DMaps.get());
    }
}

// ---------------------------------------------------------------- dressing

void AvatarMaterial::SetAvatarPart(std::shared_ptr<AvatarParts> part) {
    if (!part) return;
    auto asset = std::dynamic_pointer_cast<AvatarPartsAsset>(part);
    if (!asset) {
        engine::DebugLogError("avatar part of an unknown kind ignored");
        return;
    }
    SetAvatarPart(std::move(asset));
}

void AvatarMaterial::SetAvatarPart(std::shared_ptr<AvatarPartsAsset> part) {
    if (!part) return;
    const int slot = static_cast<int>(part->type);
    if (!IsAvatarPartType(slot)) {
        engine::DebugLogError("avatar part of an unknown type " + std::to_string(slot) + ": " + part->assetPath);
        return;
    }
    if (!m_Tex2DArray && !PrepareAvatar()) return;
    // The type is read before the pointer is moved away. Reading part->type inside the next call
    // could happen after the move and go through a null pointer.
    const AvatarPartType type = part->type;
    auto usable = FittingPart(type, std::move(part));
    // With no usable part the method stops before touching the slot or the slices, so the avatar
    // keeps its present look.
    if (!usable) return;
    ReplaceSlot(slot, usable);
    m_Tex2DArray->CopyFrom(slot, *usable->texture);
    if (m_Tex2DMaps) m_Tex2DMaps->CopyFrom(slot, *usable->texColorMap);
    m_Tex2DArray->Upload();
    if (m_Tex2DMaps) m_Tex2DMaps->Upload();
    BindArrays();
    // Only the head and its equipment decide the hair quads and hair positions, so other types
    // need no mesh work.
    if (usable->type == AvatarPartType::Head || usable->type == AvatarPartType::HeadExt) SetupAvatarMesh();
}

void AvatarMaterial::ReplaceSlot(int slot, std::shared_ptr<AvatarPartsAsset> part) {
    auto& held = m_AvatarParts[static_cast<size_t>(slot)];
    // Putting the same part in again must not release it, hence the comparison. Template copies
    // and parts made in code are not marked as loaded and are skipped too.
    if (held && held != part && held->isLoadFromAsset) AvatarPartsAsset::Release(*held);
    held = std::move(part);
}

// ---------------------------------------------------------------- colours

Color AvatarMaterial::Sanitised(const Color& c) {
    // The finite test is needed because clamp would let NaN through. So 1.5 becomes 1, -0.2
    // becomes 0, and both NaN and infinity become 0.
    auto ch = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

DataColor AvatarMaterial::colorHair() const { return ToData(m_ColorHair); }
// The tint is stored even when it cannot be written yet, and PrepareAvatar writes the stored value
// later. The getter reads the stored value, not the material. The skin and eye tints work the same
// way.
void AvatarMaterial::colorHair(const DataColor& color) {
    m_ColorHair = Sanitised(FromData(color));
    SetColor(PropColorHair, m_ColorHair);
}
DataColor AvatarMaterial::colorSkinLight() const { return ToData(m_ColorSkinLight); }
void AvatarMaterial::colorSkinLight(const DataColor& color) {
    m_ColorSkinLight = Sanitised(FromData(color));
    SetColor(PropColorSkinLight, m_ColorSkinLight);
}
DataColor AvatarMaterial::colorSkinDark() const { return ToData(m_ColorSkinDark); }
void AvatarMaterial::colorSkinDark(const DataColor& color) {
    m_ColorSkinDark = Sanitised(FromData(color));
    SetColor(PropColorSkinDark, m_ColorSkinDark);
}
DataColor AvatarMaterial::colorEye() const { return ToData(m_ColorEye); }
void AvatarMaterial::colorEye(const DataColor& color) {
    m_ColorEye = Sanitised(FromData(color));
    SetColor(PropColorEye, m_ColorEye);
}

Color AvatarMaterial::colorOverlay() const { return GetColor(PropOverlay); }
void AvatarMaterial::colorOverlay(const Color& color) { SetColor(PropOverlay, Sanitised(color)); }

// There is no stored copy behind this value: without a renderer or the property it reads as 0, and
// the setter then drops what it is given.
float AvatarMaterial::blendOverlay() const {
    engine::SkinnedMeshRenderer* r = targetRenderer();
    if (!r || !r->material().HasFloat(AvatarShader::Blend)) return 0.0f;
    return r->material().GetFloat(AvatarShader::Blend);
}

void AvatarMaterial::blendOverlay(float blend) {
    engine::SkinnedMeshRenderer* r = targetRenderer();
    if (!r || !r->material().HasFloat(AvatarShader::Blend)) return;
    r->material().SetFloat(AvatarShader::Blend, std::isfinite(blend) ? std::clamp(blend, 0.0f, 1.0f) : 0.0f);
}

void AvatarMaterial::SetColor(int propertyID, const Color& color) {
    engine::SkinnedMeshRenderer* r = targetRenderer();
    const char* name = PropertyName(propertyID);
    if (!r || !*name || !r->material().HasColor(name)) return;
    r->material().SetColor(name, ToR(color));
}

Color AvatarMaterial::GetColor(int propertyID) const {
    engine::SkinnedMeshRenderer* r = targetRenderer();
    const char* name = PropertyName(propertyID);
    if (!r || !*name || !r->material().HasColor(name)) return Color::clear();
    return FromR(r->material().GetColor(name));
}
