#pragma once
// The head-up display's fog-of-war stage map. Once per stage it is handed the laid-out blocks
// and the cell map size; it classifies every block area into open space, wall, pass-through
// floor and rope pixels (4 pixels per cell) by probing the stage's colliders and keeps that
// hidden. After each frame it is given the player's middle point: it scrolls its picture so the
// player stays at the frame's centre and reveals the pixels around the player for good.
// Nothing is ever written outside the pixel grid: samples that fall beyond it are skipped.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/vector_math.h"
#include "engine/render/render_types.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"
#include "stage/cell_pos.h"

class Minimap : public engine::Component {
public:
    enum class MapPixType : uint8_t { None = 0, Space = 1, Wall = 2, Pass = 3, Rope = 4 };

    // One laid-out block: its size in cells (with its wall ring), its top-left cell on the map
    // and its world position (the centre of its cell rectangle).
    struct Block {
        CellPos cellSize;
        CellPos worldCellOrigin;
        engine::Vector2 position;
    };

    static constexpr int CellPerPixel = 4;
    static constexpr float MiniMapScale = 1.0f;
    static inline const engine::Vector3 MapImageScale{3.0f, 3.0f, 1.0f};
    static inline const engine::Vector2 ShiftMiniMapPoint{1.5f, 0.5f};
    static constexpr int MapPaintCols = 6;   // half-width of the reveal window, in pixels
    static constexpr int MapPaintRows = 10;  // half-height of the reveal window, in pixels

    engine::RColor m_ColorSpace{1.0f, 1.0f, 1.0f, 0.2f};
    engine::RColor m_ColorWall{1.0f, 1.0f, 1.0f, 0.6f};
    engine::RColor m_ColorPass{1.0f, 1.0f, 0.5f, 0.6f};
    engine::RColor m_ColorRope{1.0f, 1.0f, 0.5f, 0.4f};

    // The collider probe: true when a box of `size` centred on `pos` overlaps a collider of
    // the layer mask. Unset, the 2D physics engine answers; tests may put their own here.
    std::function<bool(engine::Vector2 pos, engine::Vector2 size, int32_t layerMask)> hitCheck;

    static void DeclareFields(engine::FieldList& f);

    void CreateMiniMap(const std::vector<Block>& blocks, CellPos cellSize);
    void OnUpdate(engine::Vector3 posPlayer);
    // Reveals the window around pixel (col, row); true when a pixel changed.
    bool PaintMap(int row, int col);
    void ReleaseMiniMap();
    bool IsHitCheck(engine::Vector2 pos, engine::Vector2 hitSize, int32_t bitLayer) const;

    bool IsCreated() const { return m_Texture != nullptr; }
    engine::Texture* texture() const { return m_Texture.get(); }
    std::array<int, 2> mapSize() const { return m_MapSize; }
    // The class of pixel (col, row), rows counted downward from the top; None outside the grid.
    MapPixType PixelType(int col, int row) const;
    engine::ui::Image* image();

    void OnDestroy() override { ReleaseMiniMap(); }

private:
    void SetMapPixel(const Block& block);
    void SetPix(int px, int py, MapPixType type);

    engine::Handle<engine::ui::Image> m_Image;
    bool IsCheckedImage = false;
    std::unique_ptr<engine::Texture> m_Texture;
    std::vector<MapPixType> m_MapPix;  // [row * width + col]
    std::array<engine::RColor, 5> m_MapPixColor{};
    std::array<int, 2> m_MapSize{0, 0};
    std::array<int, 2> m_PrevMapMatrix{-1, -1};
};
