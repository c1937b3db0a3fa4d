/*
 * Builds a small map of the stage and uncovers it around the player as it moves. CreateMiniMap
 * probes each block's colliders into a grid of pixel types and leaves the texture fully
 * transparent, so the stage's colliders must be in place before it runs. OnUpdate then scrolls the
 * image and has PaintMap colour the grid pixels near the player. The texture doubles as the record
 * of what has been seen: a pixel with any alpha is done. Without a texture the updates do nothing.
 */
#include "play/scene/minimap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/physics2d.h"
#include "engine/ui/rect_transform.h"
#include "shell/phys_layer.h"

void Minimap::DeclareFields(engine::FieldList&) {}

engine::ui::Image* Minimap::image() {
    // The lookup happens once, and a missing image is remembered as missing too.
    if (!IsCheckedImage) {
        m_Image = GetComponent<engine::ui::Image>();
        IsCheckedImage = true;
    }
    return m_Image.get();
}

void Minimap::ReleaseMiniMap() {
    if (m_Texture) {
        // The image was given a raw pointer to the texture, so it has to let go before the texture
        // is freed.
        if (engine::ui::Image* img = m_Image.get()) img->ClearSprite();
        m_Texture.reset();
    }
    m_MapPix.clear();
}

bool Minimap::IsHitCheck(engine::Vector2 pos, engine::Vector2 hitSize, int32_t bitLayer) const {
    // A hitCheck that has been set replaces the physics query altogether and gets the same
    // arguments.
    if (hitCheck) return hitCheck(pos, hitSize, bitLayer);
    return engine::Physics2D::OverlapBox(pos, hitSize, 0.0f, bitLayer) != nullptr;
}

Minimap::MapPixType Minimap::PixelType(int col, int row) const {
    // Positions outside the grid, or an empty grid, read as None, so callers need no range check
    // of their own.
    if (col < 0 || row < 0 || col >= m_MapSize[0] || row >= m_MapSize[1] || m_MapPix.empty()) return MapPixType::None;
    return m_MapPix[static_cast<size_t>(row) * m_MapSize[0] + col];
}

void Minimap::SetPix(int px, int py, MapPixType type) {
    // Edge samples of a block on the map's top row or right border fall outside the grid.
    if (px < 0 || py < 0 || px >= m_MapSize[0] || py >= m_MapSize[1]) return;
    m_MapPix[static_cast<size_t>(py) * m_MapSize[0] + px] = type;
}

void Minimap::CreateMiniMap(const std::vector<Block>& blocks, CellPos cellSize) {
    engine::ui::Image* img = image();
    if (!img) return;
    ReleaseMiniMap();
    // PaintMap indexes this list by the value of MapPixType, so the order here must match the
    // enum.
    m_MapPixColor = {engine::RColor::Clear(), m_ColorSpace, m_ColorWall, m_ColorPass, m_ColorRope};
    m_MapSize = {std::max(0, cellSize.x) * CellPerPixel, std::max(0, cellSize.y) * CellPerPixel};
    // An empty stage ends up with no texture, as the old one has already been released.
    if (m_MapSize[0] == 0 || m_MapSize[1] == 0) return;
    m_Texture = std::make_unique<engine::Texture>(m_MapSize[0], m_MapSize[1]);
    m_Texture->setWrapMode(engine::WrapMode::Clamp);
    m_Texture->setFilterMode(engine::FilterMode::Point);
    m_Texture->setName("minimap");
    m_MapPix.assign(static_cast<size_t>(m_MapSize[0]) * m_MapSize[1], MapPixType::None);
    for (const Block& block : blocks) SetMapPixel(block);
    m_Texture->Fill(engine::RColor::Clear());
    m_Texture->Upload();
    img->SetTexture(m_Texture.get());
    if (auto* rt = GetComponent<engine::ui::RectTransform>()) {
        rt->SetSizeDelta({m_MapSize[0] * MiniMapScale, m_MapSize[1] * MiniMapScale});
    }
    transform()->SetLocalScale(MapImageScale);
    // Forgets the last painted place, so a new map is painted even if the player stands where it
    // stood on the old one.
    m_PrevMapMatrix = {-1, -1};
}

void Minimap::SetMapPixel(const Block& block) {
    const float cols = static_cast<float>(block.cellSize.x);
    const float rows = static_cast<float>(block.cellSize.y);
    const float ox = static_cast<float>(block.worldCellOrigin.x);
    const float oy = static_cast<float>(block.worldCellOrigin.y);
    const int32_t wall = 1 << PhysLayer::Wall();
    const int32_t step = 1 << PhysLayer::StepFloor();
    const int32_t rope = 1 << PhysLayer::Rope();
    const engine::Vector2 tall{0.125f, 0.25f};
    const engine::Vector2 wide{0.25f, 0.125f};
    // Quarter-cell steps from edge to edge, both ends included (counted in integers so no
    // rounding drift drops the last sample).
    const int stepsY = static_cast<int>(std::lround(rows * CellPerPixel));
    const int stepsX = static_cast<int>(std::lround(cols * CellPerPixel));
    for (int iy = 0; iy <= stepsY; ++iy) {
        const float dy = -rows / 2.0f + iy * 0.25f;
        for (int ix = 0; ix <= stepsX; ++ix) {
            const float dx = -cols / 2.0f + ix * 0.25f;
            const engine::Vector2 p{block.position.x + dx, block.position.y + dy};
            const int px = static_cast<int>((dx + cols / 2.0f + ox) * CellPerPixel);
            // World y points up while rows count down from the top. In a block 4 cells high with
            // origin 0 and 4 pixels per cell, the top edge gives row -1, which is skipped, and the
            // bottom edge gives 15, the last row.
            const int py = static_cast<int>((rows / 2.0f - dy + oy) * CellPerPixel) - 1;
            if (px < 0 || py < 0 || px >= m_MapSize[0] || py >= m_MapSize[1]) continue;
            MapPixType type = MapPixType::Space;
            // Walls win over step floors, and those over ropes. A rope pixel is refused when its
            // left neighbour is already rope, which keeps ropes one pixel wide.
            if (IsHitCheck(p, tall, wall)) type = MapPixType::Wall;
            else if (IsHitCheck(p, tall, step)) type = MapPixType::Pass;
            else if (px >= 1 && PixelType(px - 1, py) != MapPixType::Rope && IsHitCheck(p, wide, rope))
                type = MapPixType::Rope;
            SetPix(px, py, type);
        }
    }
}

void Minimap::OnUpdate(engine::Vector3 posPlayer) {
    if (!m_Texture) return;
    const float W = static_cast<float>(m_MapSize[0]);
    const float H = static_cast<float>(m_MapSize[1]);
    const engine::Vector2 v{posPlayer.x * CellPerPixel, -posPlayer.y * CellPerPixel};
    // The map moves against the player, so the player's place stays fixed on screen.
    transform()->SetLocalPosition({-(v.x - ShiftMiniMapPoint.x) * MapImageScale.x,
                                   (v.y + H / 2.0f - ShiftMiniMapPoint.y) * MapImageScale.y, 0.0f});
    // World x 0 is the middle column and world y 0 the bottom edge: with W = 160, 4 pixels per
    // cell and no shift, x = 5 gives column 20 + 80 = 100.
    PaintMap(static_cast<int>(v.y + H - ShiftMiniMapPoint.y), static_cast<int>(v.x + W / 2.0f - ShiftMiniMapPoint.x));
}

bool Minimap::PaintMap(int row, int col) {
    if (!m_Texture) return false;
    // Movement within one map pixel uncovers nothing new, so the scan is skipped.
    if (m_PrevMapMatrix[0] == col && m_PrevMapMatrix[1] == row) return false;
    m_PrevMapMatrix = {col, row};
    const int W = m_MapSize[0], H = m_MapSize[1];
    const int r0 = std::clamp(row - MapPaintRows, 0, H - 1), r1 = std::clamp(row + MapPaintRows, 0, H - 1);
    const int c0 = std::clamp(col - MapPaintCols, 0, W - 1), c1 = std::clamp(col + MapPaintCols, 0, W - 1);
    bool changed = false;
    for (int i = r0; i <= r1; ++i) {
        for (int j = c0; j <= c1; ++j) {
            // Grid rows start at the top and texture rows at the bottom: with H = 16, row 0 is
            // texture row 15.
            const int ty = H - 1 - i;
            if (m_Texture->GetPixel32(j, ty).a != 0) continue;
            const engine::RColor& c = m_MapPixColor[static_cast<size_t>(PixelType(j, i))];
            // Transparent types such as None stay unpainted and do not count as a change.
            if (c.a <= 0.0f) continue;
            m_Texture->SetPixel(j, ty, c);
            changed = true;
        }
    }
    // One upload after the loop covers all new pixels, and none is made if nothing was uncovered.
    if (changed) m_Texture->Upload();
    return changed;
}

ENGINE_REGISTER_COMPONENT(Minimap);
