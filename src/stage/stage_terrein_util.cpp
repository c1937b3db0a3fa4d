/*
 * Joins the sub outline into the main one once, at start: GetInsertIndex finds where the two
 * outlines meet and MergeShape splices the points in there.
 */
#include "stage/stage_terrein_util.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"

void StageTerreinUtil::DeclareFields(engine::FieldList& f) {
    f.Add("m_ShapeMain", &StageTerreinUtil::m_ShapeMain);
    f.Add("m_ShapeSub", &StageTerreinUtil::m_ShapeSub);
}

void StageTerreinUtil::Start() {
    MergeShape(m_ShapeMain.get(), m_ShapeSub.get());
    if (m_ShapeSub) m_ShapeSub->gameObject()->SetActive(false);
}

std::pair<int, int> StageTerreinUtil::GetInsertIndex(const engine::SpriteShapeRenderer& mspline,
                                                    const engine::SpriteShapeRenderer& sspline) {
    const auto& m = mspline.points();
    const auto& s = sspline.points();
    for (int a = 0; a < static_cast<int>(m.size()); ++a)
        for (int b = 0; b < static_cast<int>(s.size()); ++b)
            if ((m[a] - s[b]).Magnitude() < 0.1f) return {a, b};
    return {0, 0};
}

void StageTerreinUtil::MergeShape(engine::SpriteShapeRenderer* mspline, const engine::SpriteShapeRenderer* sspline) {
    if (!mspline || !sspline) return;
    const int c = sspline->pointCount();
    const auto [a, b] = GetInsertIndex(*mspline, *sspline);
    std::vector<engine::Vector2> points = mspline->points();
    // With c = 4, a = 1 and b = 2, sub points 2, 3 and 0 go in at main indices 1, 2 and 3, and the
    // old main point 1 moves to index 4; the modulo carries the walk past the end of the sub
    // outline.
    for (int i = 0; i <= c - 2; ++i)
        points.insert(points.begin() + (a + i), sspline->points()[static_cast<std::size_t>((b + i) % c)]);
    mspline->SetPoints(std::move(points));
    mspline->Refresh();
}

ENGINE_REGISTER_COMPONENT(StageTerreinUtil);
