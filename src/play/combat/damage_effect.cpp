/*
 * Shows one floating number or state picture at a point and lets it rise and fade. ShowDamge and
 * ShowCure switch the object on, choose the visible parts and set their colours, then hand over to
 * PrepareAnimation, which reads that state to decide what to fade. The running sequence is kept in
 * m_Sequence, so a new show or the object's destruction can end it; when it completes, the object
 * is switched off again.
 */
#include "play/combat/damage_effect.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_manager.h"

ENGINE_REGISTER_COMPONENT(DamageEffect);

using engine::Color;
using engine::TweenManager;
using engine::TweenVec3;

bool DamageEffect::IsVisible() const { return gameObject()->activeSelf(); }
void DamageEffect::IsVisible(bool visible) { gameObject()->SetActive(visible); }

void DamageEffect::ShowPart(engine::Component* part, bool show) {
    if (part) part->gameObject()->SetActive(show);
}

// Every part is hidden first because the object is reused and may still show those of its last
// use. A critical shows number and picture, a miss or a death the picture alone.
void DamageEffect::ShowDamge(engine::Vector2 xy, int32_t damage, State state) {
    IsVisible(true);
    ShowPart(txtDamage.get(), false);
    ShowPart(imgCritical.get(), false);
    ShowPart(imgMiss.get(), false);
    ShowPart(imgDeath.get(), false);
    engine::TextMesh* text = txtDamage.get();
    engine::SpriteRenderer* picture = nullptr;
    auto showText = [text](const Color& c) {
        if (!text) return;
        ShowPart(text, true);
        text->SetColor(c);
    };
    switch (state) {
    case State::None: showText(ColorEnemyDamage); break;
    case State::PlayerDamage: showText(ColorPlayerDamage); break;
    case State::Critical:
        showText(ColorEnemyDamage);
        picture = imgCritical.get();
        break;
    case State::Miss: picture = imgMiss.get(); break;
    case State::Death: picture = imgDeath.get(); break;
    }
    // ColorState has alpha 1, which also undoes the fade to 0 left by an earlier run.
    if (picture) {
        ShowPart(picture, true);
        picture->SetColor(ColorState);
    }
    // The string is set for a miss or a death too, where the text object stays inactive and is not
    // faded.
    if (text) text->SetText(std::to_string(damage));
    PrepareAnimation(xy, picture);
}

void DamageEffect::ShowCure(engine::Vector2 xy, int32_t cure) {
    IsVisible(true);
    ShowPart(imgCritical.get(), false);
    ShowPart(imgMiss.get(), false);
    ShowPart(imgDeath.get(), false);
    if (engine::TextMesh* text = txtDamage.get()) {
        ShowPart(text, true);
        text->SetText("+" + std::to_string(cure));
        text->SetColor(ColorCure);
    }
    PrepareAnimation(xy, nullptr);
}

// The parts must already be active and coloured here, since the fades start from their current
// alpha. With xy (2, 1) the object is placed at y 1 and rises to 1.3. OutCubic makes the rise fast
// at first and InCubic the fade slow at first: after half the time the rise is at 87.5% (y 1.2625)
// while alpha is still 0.875.
void DamageEffect::PrepareAnimation(engine::Vector2 xy, engine::SpriteRenderer* picture) {
    engine::Transform* t = transform();
    const float z = t->position().z;
    t->SetPosition({xy.x, xy.y, z});
    // An earlier sequence still running would write the same position and alpha as the new one, so
    // it goes first.
    if (m_Sequence.IsActive()) m_Sequence.Kill(false);
    TweenManager& tm = TweenManager::Instance();
    engine::Handle<engine::GameObject> self = gameObject();
    engine::Handle<engine::Transform> ht = t;
    engine::Sequence seq = tm.NewSequence();
    const TweenVec3 goal{xy.x + MoveUp.x, xy.y + MoveUp.y, z + MoveUp.z};
    seq.Append(tm.To<TweenVec3>(
                     [ht] {
                         engine::Vector3 p = ht ? ht->position() : engine::Vector3{};
                         return TweenVec3{p.x, p.y, p.z};
                     },
                     [ht](TweenVec3 v) {
                         if (ht) ht->SetPosition({v.x, v.y, v.z});
                     },
                     goal, TimeShowEffect)
                   .SetEase(engine::Ease::OutCubic));
    // Joins an alpha fade to the rise, so both run together. The tween callbacks outlive this
    // function and therefore copy the handle and accessors; only seq and tm, used while building,
    // are held by reference. The colour is read anew on each step so that only its alpha changes.
    auto fade = [&seq, &tm](engine::Handle<engine::Component> part, auto getColor, auto setColor) {
        seq.Join(tm.To<float>([part, getColor] { return part ? getColor(part.get()).a : 0.0f; },
                              [part, getColor, setColor](float a) {
                                  if (!part) return;
                                  Color c = getColor(part.get());
                                  c.a = a;
                                  setColor(part.get(), c);
                              },
                              0.0f, TimeShowEffect)
                     .SetEase(engine::Ease::InCubic));
    };
    if (picture) {
        fade(engine::Handle<engine::Component>(picture),
             [](engine::Component* c) { return static_cast<engine::SpriteRenderer*>(c)->color(); },
             [](engine::Component* c, Color col) { static_cast<engine::SpriteRenderer*>(c)->SetColor(col); });
    }
    // The active test leaves out the number of a miss or a death.
    if (engine::TextMesh* text = txtDamage.get(); text && text->gameObject()->activeSelf()) {
        fade(engine::Handle<engine::Component>(text),
             [](engine::Component* c) { return static_cast<engine::TextMesh*>(c)->color(); },
             [](engine::Component* c, Color col) { static_cast<engine::TextMesh*>(c)->SetColor(col); });
    }
    seq.SetLink([self] { return static_cast<bool>(self); });
    // The handle is tested before any member is touched, as the object may be gone by then.
    seq.OnComplete([this, self] {
        if (!self) return;
        m_Sequence = engine::Sequence{};
        IsVisible(false);
    });
    m_Sequence = seq;
}

void DamageEffect::OnDestroy() {
    if (m_Sequence.IsActive()) m_Sequence.Kill(false);
}
