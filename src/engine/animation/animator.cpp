/*
 * Plays a controller's states on game objects. The system's hook runs Advance, which updates the
 * registered animators; an update moves time forward, switches state if a transition holds, and
 * writes the clip's values through bindings. The controller is shared and constant, while
 * parameter values, time and bindings belong to the animator and are addressed by the controller's
 * own indexes. Replacing the controller therefore resets them together, and bindings are built
 * before the first write.
 */
#include "engine/animation/animator.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/debug_log.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Animator);

using PType = AnimatorParameterType;
using Mode = AnimatorCondition::Mode;

// ---- parameters ----

Animator::ParamValue* Animator::Param(int id, AnimatorParameterType type) {
    // The const overload does the lookup; casting its result back is valid because this overload
    // runs on a non-const animator.
    return const_cast<ParamValue*>(static_cast<const Animator*>(this)->Param(id, type));
}

const Animator::ParamValue* Animator::Param(int id, AnimatorParameterType type) const {
    if (!m_runtime) return nullptr;
    const int index = m_runtime->FindParameter(id);
    if (index < 0 || m_runtime->parameters()[index].type != type) return nullptr;
    // m_params runs parallel to the controller's parameter list, so one index serves both.
    return &m_params[index];
}

void Animator::SetTrigger(int id) {
    if (ParamValue* p = Param(id, PType::Trigger)) p->b = true;
}
void Animator::ResetTrigger(int id) {
    if (ParamValue* p = Param(id, PType::Trigger)) p->b = false;
}
bool Animator::IsTriggerSet(int id) const {
    const ParamValue* p = Param(id, PType::Trigger);
    return p && p->b;
}
void Animator::SetBool(int id, bool value) {
    if (ParamValue* p = Param(id, PType::Bool)) p->b = value;
}
bool Animator::GetBool(int id) const {
    const ParamValue* p = Param(id, PType::Bool);
    return p && p->b;
}
void Animator::SetFloat(int id, float value) {
    if (ParamValue* p = Param(id, PType::Float)) p->f = value;
}
float Animator::GetFloat(int id) const {
    const ParamValue* p = Param(id, PType::Float);
    return p ? p->f : 0.0f;
}
void Animator::SetInteger(int id, int value) {
    if (ParamValue* p = Param(id, PType::Int)) p->i = value;
}
int Animator::GetInteger(int id) const {
    const ParamValue* p = Param(id, PType::Int);
    return p ? p->i : 0;
}
bool Animator::HasParameter(int id) const { return m_runtime && m_runtime->FindParameter(id) >= 0; }

// ---- states ----

void Animator::SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller) {
    if (controller == m_runtime) return;
    m_runtime = std::move(controller);
    // Bindings point at the old controller's curves and are laid out by its state numbers, so they
    // go with it; the next update binds again.
    m_bound = false;
    m_bindings.clear();
    m_stateBindings.clear();
    m_params.clear();
    m_state = -1;
    m_time = 0;
    // The field names the controller only when it can load it again (clones of the object load
    // the controller through it).
    m_controller = m_runtime && m_runtime->isResource() ? m_runtime->path() : std::string();
    if (!m_runtime) return;
    for (const AnimatorParameter& p : m_runtime->parameters()) {
        ParamValue v;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        // A trigger starts unset, whatever its default field holds.
        v.b = p.type == PType::Bool && p.defaultBool;
        m_params.push_back(v);
    }
    // m_bound is false here, so EnterState sets the state and time without touching the emptied
    // binding ranges.
    EnterState(m_runtime->defaultState(), 0.0f);
}

// Needs a controller and a valid state index, which the callers ensure. Normalised time becomes
// seconds: 0.5 in a 2 second state gives 1 second.
void Animator::EnterState(int state, float normalizedTime) {
    m_state = state;
    m_time = normalizedTime * m_runtime->states()[state].length();
    if (!m_bound) return;
    // Forgetting the last keys makes stepped curves write again on entry, even when they would
    // land on the key written last time, because another state may have changed the property
    // since.
    for (int i = m_stateBindings[state]; i < m_stateBindings[state + 1]; ++i) m_bindings[i].lastKey = -1;
}

void Animator::Play(int stateNameHash, float normalizedTime) {
    if (!m_runtime) return;
    const int state = m_runtime->FindState(stateNameHash);
    if (state >= 0) EnterState(state, normalizedTime);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int /*layerIndex*/) const {
    AnimatorStateInfo info;
    if (!m_runtime || m_state < 0) return info;
    const AnimatorState& s = m_runtime->states()[m_state];
    info.shortNameHash = s.nameHash;
    info.length = s.length();
    // A state without length is complete as soon as it is entered.
    info.normalizedTime = info.length > 0 ? m_time / info.length : 1.0f;
    info.speed = s.speed;
    info.loop = s.loop;
    return info;
}

// ---- targets ----

void Animator::Rebind() {
    if (!m_runtime) return;
    Bind();
}

// Lays the curves of all states out in one list and records where each state's range begins.
// States with 3 curves, no clip and 2 curves give offsets 0, 3, 3, 5: state 1 is empty and state 2
// covers bindings 3 and 4. The closing entry lets the last state read its end like the others.
void Animator::Bind() {
    m_bindings.clear();
    m_stateBindings.clear();
    GameObject* self = gameObject();
    for (const AnimatorState& s : m_runtime->states()) {
        m_stateBindings.push_back(static_cast<int>(m_bindings.size()));
        if (!s.clip) continue;
        for (const AnimationCurve& c : s.clip->curves) {
            GameObject* g = self;
            // A curve with an empty path animates the animator's own object.
            if (self && !c.path.empty()) {
                Transform* t = self->transform()->Find(c.path);
                g = t ? t->gameObject() : nullptr;
            }
            Object* target = g ? c.property->find(*g) : nullptr;
            if (!target && self)
                DebugLog("animator on \"" + self->name() + "\" (" + m_runtime->path() + ", state " + s.name +
                         "): nothing at \"" + c.path + "\" takes " + c.property->name);
            // A curve without a target still gets a binding, with a null handle that Apply skips,
            // so the message above appears once per bind and not every frame.
            Binding b;
            b.curve = &c;
            b.target = Handle<Object>(target);
            m_bindings.push_back(std::move(b));
        }
    }
    m_stateBindings.push_back(static_cast<int>(m_bindings.size()));
    m_bound = true;
}

// ---- the update ----

bool Animator::Holds(const AnimatorTransition& t) const {
    // Normalised time keeps growing over loops, so an exit time of 1.5 on a looping state is
    // reached halfway through its second pass. A state without length reports 1 at once.
    if (t.hasExitTime && GetCurrentAnimatorStateInfo().normalizedTime < t.exitTime) return false;
    for (const AnimatorCondition& c : t.conditions) {
        const ParamValue& v = m_params[c.parameter];
        const bool isInt = m_runtime->parameters()[c.parameter].type == PType::Int;
        // Ints are compared as floats because thresholds are stored that way. If and IfNot ignore
        // x and read the bool, which also holds a trigger's state.
        const float x = isInt ? static_cast<float>(v.i) : v.f;
        bool ok = false;
        switch (c.mode) {
            case Mode::If: ok = v.b; break;
            case Mode::IfNot: ok = !v.b; break;
            case Mode::Greater: ok = x > c.threshold; break;
            case Mode::Less: ok = x < c.threshold; break;
            case Mode::Equals: ok = x == c.threshold; break;
            case Mode::NotEqual: ok = x != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

const AnimatorTransition* Animator::FindTransition() const {
    const auto& all = m_runtime->transitions();
    for (int index : m_runtime->anyStateTransitions()) {
        const AnimatorTransition& t = all[index];
        // Without this test, a transition from any state whose bool condition stays true would
        // restart its own target on every update.
        if (t.to == m_state && !t.canTransitionToSelf) continue;
        if (Holds(t)) return &t;
    }
    for (int index : m_runtime->states()[m_state].transitions)
        if (Holds(all[index])) return &all[index];
    return nullptr;
}

void Animator::Update(float deltaTime) {
    if (!m_runtime) return;
    if (!m_bound) Bind();
    // Time moves before transitions are tested, so an exit time reached by this step takes effect
    // in the same update.
    m_time += deltaTime * m_speed * m_runtime->states()[m_state].speed;
    if (const AnimatorTransition* t = FindTransition()) {
        for (const AnimatorCondition& c : t->conditions)
            if (m_runtime->parameters()[c.parameter].type == PType::Trigger) m_params[c.parameter].b = false;
        EnterState(t->to, 0.0f);
    }
    Apply();
}

void Animator::Apply() {
    const AnimatorState& s = m_runtime->states()[m_state];
    if (!s.clip) return;
    const float t = s.clip->LocalTime(m_time, s.loop);
    // Writing may deactivate objects (the "active" property) and so remove animators from the
    // system, but never destroys anything: the bindings stay valid.
    for (int i = m_stateBindings[m_state]; i < m_stateBindings[m_state + 1]; ++i) {
        Binding& b = m_bindings[i];
        Object* target = b.target.get();
        if (!target) continue;
        const AnimationCurve& c = *b.curve;
        switch (c.property->value) {
            case AnimatedProperty::Value::Float:
                c.property->setFloat(*target, c.Evaluate(t));
                break;
            case AnimatedProperty::Value::Step: {
                const int key = c.KeyAt(t);
                // Stepped values are written on a key change only, so a value set by other code
                // stays until the next key or state entry. Float curves overwrite theirs on every
                // update.
                if (key == b.lastKey) break;
                b.lastKey = key;
                c.property->setFloat(*target, c.values[key]);
                break;
            }
            case AnimatedProperty::Value::Sprite: {
                const int key = c.KeyAt(t);
                if (key == b.lastKey) break;
                b.lastKey = key;
                c.property->setSprite(*target, c.sprites[key]);
                break;
            }
        }
    }
}

// ---- life ----

void Animator::Awake() {
    // A controller set before waking takes precedence over the path in the field.
    if (!m_runtime && !m_controller.empty()) SetRuntimeAnimatorController(AnimatorController::Load(m_controller));
}

void Animator::OnEnable() {
    m_system = &Engine::Current().Service<AnimationSystem>();
    m_system->Add(this);
}

void Animator::OnDisable() {
    if (m_system) m_system->Remove(this);
    m_system = nullptr;
}

// ---- the system ----

AnimationSystem::AnimationSystem(Engine& engine) : m_engine(engine) {
    m_hook = m_engine.hooks().tweens.Add([this] { Advance(); });
}

AnimationSystem::~AnimationSystem() {
    m_engine.hooks().tweens.Remove(m_hook);
    // An animator may outlive the system; with its pointer cleared, a later OnDisable skips
    // Remove.
    for (Animator* a : m_animators)
        if (a) a->m_system = nullptr;
}

void AnimationSystem::Add(Animator* animator) {
    animator->m_systemIndex = static_cast<int>(m_animators.size());
    m_animators.push_back(animator);
    ++m_count;
}

// Empties the slot instead of erasing it, because Advance may be walking the list and the other
// animators' stored indexes must stay right. A second removal finds index -1 and does nothing.
void AnimationSystem::Remove(Animator* animator) {
    const int i = animator->m_systemIndex;
    if (i < 0 || i >= static_cast<int>(m_animators.size()) || m_animators[i] != animator) return;
    m_animators[i] = nullptr;
    animator->m_systemIndex = -1;
    --m_count;
}

void AnimationSystem::Advance() {
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    // Animators enabled during the pass start next frame; those disabled during it are skipped.
    const std::size_t n = m_animators.size();
    // An update may enable other animators and so grow the vector, which would invalidate
    // iterators; an index stays usable.
    for (std::size_t i = 0; i < n; ++i) {
        Animator* a = m_animators[i];
        if (a) a->Update(a->m_updateMode == Animator::UpdateMode::UnscaledTime ? unscaled : scaled);
    }
    // m_count covers the non-null entries, so equality means there are no gaps to close.
    if (static_cast<std::size_t>(m_count) == m_animators.size()) return;
    std::size_t w = 0;
    // Closes the gaps in place and keeps the order: [A, null, C] becomes [A, C], and C's index
    // goes from 2 to 1. w never passes the read position, so no unread entry is overwritten.
    for (Animator* a : m_animators) {
        if (!a) continue;
        a->m_systemIndex = static_cast<int>(w);
        m_animators[w++] = a;
    }
    m_animators.resize(w);
}

}  // namespace engine
