/*
 * Builds repeating picture layers from a background's strips and moves them with the camera.
 * Waking makes a layer for each strip, starting sets the camera's clear colour, and every update
 * hands the camera position to the layers. A layer shifts itself first and then wraps its copies,
 * so the wrap works on positions that already include the scroll. Without a camera the frame's
 * scroll is skipped.
 */
#include "stage/stage_background.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "stage/sky_camera.h"

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

ENGINE_REGISTER_COMPONENT(StageBackParts);
ENGINE_REGISTER_COMPONENT(StageBackLayer);
ENGINE_REGISTER_COMPONENT(StageBackground);

StageBackLayer* StageBackLayer::CreateLayer(StageBackParts* bgPartsBase) {
    if (!bgPartsBase) return nullptr;
    GameObject* strip = bgPartsBase->gameObject();
    GameObject* layerObject = GameObject::Create(strip->name() + "Layer", strip->transform()->parent());
    layerObject->transform()->SetPosition(Vector3{0, 0, 0});
    StageBackLayer* layer = layerObject->AddComponent<StageBackLayer>();
    layer->CreatePartsList(bgPartsBase);
    return layer;
}

void StageBackLayer::CreatePartsList(StageBackParts* bgPartsBase) {
    partsList.clear();
    if (!bgPartsBase) return;
    GameObject* strip = bgPartsBase->gameObject();
    strip->SetActive(false);
    // UpdateScroll reads the factors through this handle, so the layer stops moving once the strip
    // is destroyed.
    refBaseParts = bgPartsBase;
    const Vector3 origin = strip->transform()->position();
    const float w = bgPartsBase->layerWidth;
    for (int k = 0; k < CountParts; ++k) {
        GameObject* copy = engine::Instantiate(*strip, transform());
        copy->SetName(strip->name() + std::to_string(k));
        // The row starts one width left of the strip: with origin.x 0 and w 10 the copies stand at
        // -10, 0, 10 and 20.
        copy->transform()->SetPosition(Vector3{origin.x - w + static_cast<float>(k) * w, origin.y, origin.z});
        copy->SetActive(true);
        partsList.emplace_back(copy->GetComponent<StageBackParts>());
    }
}

void StageBackLayer::UpdateScroll(Vector3 posCamera) {
    StageBackParts* base = refBaseParts.get();
    if (!base) return;
    Transform* t = transform();
    // With valueScrollX 0.25 and the camera at x 100 the layer stands at 75, so its pictures have
    // slid 25 units left on screen.
    t->SetPosition(Vector3{posCamera.x - posCamera.x * base->valueScrollX,
                           posCamera.y - posCamera.y * base->valueScrollY, t->position().z});
    for (const auto& handle : partsList) {
        StageBackParts* part = handle.get();
        if (!part) continue;
        Transform* pt = part->transform();
        Vector3 p = pt->position();
        const float w = part->layerWidth;
        const float ahead = p.x - posCamera.x;
        // With w 10 a copy 21 ahead lands 19 behind. A copy jumps at most once per call, so after
        // a long camera move the row needs several frames to catch up.
        if (ahead > CountScrollFlip * w) {
            p.x -= static_cast<float>(CountParts) * w;
            pt->SetPosition(p);
        } else if (ahead < -CountScrollFlip * w) {
            p.x += static_cast<float>(CountParts) * w;
            pt->SetPosition(p);
        }
    }
}

void StageBackground::InitLayers() {
    backLayers.clear();
    if (backParts.empty()) return;
    backLayers.resize(backParts.size());
    // Layers are created last to first but stored at their strip's index; a null strip leaves a
    // null entry that scrolling skips.
    for (size_t i = backParts.size(); i-- > 0;) backLayers[i] = StageBackLayer::CreateLayer(backParts[i].get());
}

void StageBackground::UpdateScroll() {
    engine::CameraComponent* cam = SkyMainCamera();
    if (!cam) return;
    const Vector3 c = cam->transform()->position();
    for (size_t i = backLayers.size(); i-- > 0;)
        if (StageBackLayer* layer = backLayers[i].get()) layer->UpdateScroll(c);
}

void StageBackground::Awake() { InitLayers(); }

void StageBackground::Start() {
    if (engine::CameraComponent* cam = SkyMainCamera()) cam->SetBackgroundColor(bgColor);
}

void StageBackground::Update() { UpdateScroll(); }
