#pragma once
// A burst of sparkles over the result popup: copies of the hidden piece image the layout gives
// (a star, a coin) fly out from the effect's centre, spin, shrink and fade, once per Play, on
// unscaled time (the game is paused while the result shows). Stop hides them at once and
// deactivates the effect.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"

class ResultEffect : public engine::Component {
public:
    engine::Handle<engine::ui::Image> m_Piece;  // the hidden template piece
    int m_Count = 10;
    float m_Distance = 150.0f;  // canvas units the pieces travel
    float m_Duration = 0.9f;    // seconds of unscaled time
    float m_Fall = 60.0f;       // canvas units the pieces sink by the end
    float m_Spin = 1.0f;        // turns over the duration

    static void DeclareFields(engine::FieldList& f);

    // Activates the effect and starts the burst anew.
    void Play();
    // Deactivates the effect and hides its pieces.
    void Stop();
    bool IsPlaying() const { return m_Playing; }
    float elapsed() const { return m_Time; }

    void Awake() override;
    void Update() override;

private:
    struct Piece {
        engine::Handle<engine::ui::Image> image;
        float dirX = 0, dirY = 0, reach = 1, spin = 1;
    };
    void MakePieces();
    void Place(float t);

    std::vector<Piece> m_Pieces;
    float m_Time = 0.0f;
    bool m_Playing = false;
};
