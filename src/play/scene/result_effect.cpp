/*
 * Play makes the copies on first use, gives each a random direction, reach and spin, and resets
 * the clock. Update advances that clock and hands it to Place, which works out position, scale,
 * angle and alpha from the time alone. Pieces thus carry no movement from frame to frame, and a
 * new Play can cut into a running burst.
 */
#include "play/scene/result_effect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"

void ResultEffect::DeclareFields(engine::FieldList& f) {
    f.Add("m_Piece", &ResultEffect::m_Piece);
    f.Add("m_Count", &ResultEffect::m_Count);
    f.Add("m_Distance", &ResultEffect::m_Distance);
    f.Add("m_Duration", &ResultEffect::m_Duration);
    f.Add("m_Fall", &ResultEffect::m_Fall);
    f.Add("m_Spin", &ResultEffect::m_Spin);
}

void ResultEffect::Awake() {
    if (engine::ui::Image* piece = m_Piece.get()) piece->gameObject()->SetActive(false);
}

// Copies are made once and kept for later bursts, so changing m_Count has no effect after the
// first build that made some. They go under the template's parent, which lets Place use the
// template's anchored position as their common origin.
void ResultEffect::MakePieces() {
    engine::ui::Image* source = m_Piece.get();
    if (!source || !m_Pieces.empty()) return;
    const int count = std::clamp(m_Count, 0, 64);
    for (int i = 0; i < count; ++i) {
        engine::ui::Image* copy = engine::Instantiate(*source, source->transform()->parent());
        Piece p;
        p.image = copy;
        m_Pieces.push_back(p);
    }
}

void ResultEffect::Play() {
    gameObject()->SetActive(true);
    MakePieces();
    // Evenly round the centre, each a little off its place, so no two bursts look the same.
    const int n = static_cast<int>(m_Pieces.size());
    for (int i = 0; i < n; ++i) {
        Piece& p = m_Pieces[i];
        // With 10 pieces the spacing is 36 degrees and the shift at most 12.6 either way, so
        // neighbours cannot swap places. An empty list skips the loop and with it the division by
        // n.
        const float angle = (static_cast<float>(i) + engine::Random::Range(-0.35f, 0.35f)) * 6.2831853f / static_cast<float>(n);
        p.dirX = std::cos(angle);
        p.dirY = std::sin(angle);
        p.reach = engine::Random::Range(0.6f, 1.0f);
        p.spin = engine::Random::Range(-1.0f, 1.0f) * m_Spin;
        if (engine::ui::Image* img = p.image.get()) img->gameObject()->SetActive(true);
    }
    m_Time = 0.0f;
    m_Playing = true;
    // Placed at time 0 at once, where the scale is 0; otherwise reused pieces would show where the
    // last burst left them until the next Update.
    Place(0.0f);
}

void ResultEffect::Stop() {
    m_Playing = false;
    for (Piece& p : m_Pieces)
        if (engine::ui::Image* img = p.image.get()) img->gameObject()->SetActive(false);
    gameObject()->SetActive(false);
}

void ResultEffect::Update() {
    if (!m_Playing) return;
    m_Time += engine::Time::unscaledDeltaTime();
    // A burst that runs out hides its pieces but leaves the effect's object active, unlike Stop.
    if (m_Time >= m_Duration) {
        m_Playing = false;
        for (Piece& p : m_Pieces)
            if (engine::ui::Image* img = p.image.get()) img->gameObject()->SetActive(false);
        return;
    }
    Place(m_Time);
}

void ResultEffect::Place(float t) {
    // A duration of 0 or less counts as finished, which avoids dividing by it.
    const float u = m_Duration > 0.0f ? std::clamp(t / m_Duration, 0.0f, 1.0f) : 1.0f;
    const float out = 1.0f - (1.0f - u) * (1.0f - u) * (1.0f - u);  // fast out, slowing down
    // Grows from 0 to full size in the first 15 % of the time, then shrinks to 0.55. Alpha below
    // stays full until 60 % and is half at u = 0.8.
    const float scale = u < 0.15f ? u / 0.15f : 1.0f - 0.45f * (u - 0.15f) / 0.85f;
    const float alpha = u < 0.6f ? 1.0f : 1.0f - (u - 0.6f) / 0.4f;
    engine::ui::RectTransform* source = m_Piece ? m_Piece->GetComponent<engine::ui::RectTransform>() : nullptr;
    const engine::Vector2 origin = source ? source->anchoredPosition() : engine::Vector2{};
    const engine::Color base = m_Piece ? m_Piece->color() : engine::Color::white();
    for (Piece& p : m_Pieces) {
        engine::ui::Image* img = p.image.get();
        if (!img) continue;
        engine::Transform* tr = img->transform();
        const float d = m_Distance * p.reach * out;
        if (auto* rect = img->GetComponent<engine::ui::RectTransform>())
            rect->SetAnchoredPosition({origin.x + p.dirX * d, origin.y + p.dirY * d - m_Fall * u * u});
        tr->SetLocalScale({scale, scale, 1.0f});
        tr->SetLocalAngle(p.spin * 360.0f * u);
        engine::Color c = base;
        c.a = base.a * alpha;
        img->SetColor(c);
    }
}

ENGINE_REGISTER_COMPONENT(ResultEffect);
