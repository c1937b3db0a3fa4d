#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/tween_core.h"

namespace engine {
namespace {

constexpr uint32_t kDefaultSeed = 0x7733u;
constexpr double kPi = 3.14159265358979323846;

// Offsets of a shake path: one per direction change except the last, which returns to 0.
std::vector<TweenVec3> ShakeOffsets(std::mt19937& rng, float duration, TweenVec3 strength, int vibrato,
                                    float randomness, bool fadeOut) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const int segments = std::max(2, static_cast<int>(std::lround(std::max(0, vibrato) * std::max(0.0f, duration))));
  const double spread = std::clamp(static_cast<double>(randomness), 0.0, 180.0);
  const float s[3] = {strength.x, strength.y, strength.z};
  int axes[3], active = 0;
  for (int i = 0; i < 3; ++i)
    if (s[i] != 0) axes[active++] = i;

  std::vector<TweenVec3> out;
  double angle = unit(rng) * 360.0;
  double sign = unit(rng) < 0.5 ? -1.0 : 1.0;
  for (int i = 0; i < segments - 1; ++i) {
    // Each new direction points roughly away from the previous one.
    angle += 180.0 + (unit(rng) * 2 - 1) * spread;
    sign = -sign;
    double dir[3] = {0, 0, 0};
    if (active == 1) {
      dir[axes[0]] = sign * (1.0 - unit(rng) * spread / 360.0);
    } else if (active >= 2) {
      double a = angle * kPi / 180.0;
      double c = std::cos(a), sn = std::sin(a);
      if (active == 3) {
        double z = (unit(rng) * 2 - 1) * spread / 180.0;
        double r = std::sqrt(std::max(0.0, 1.0 - z * z));
        c *= r;
        sn *= r;
        dir[axes[2]] = z;
      }
      dir[axes[0]] = c;
      dir[axes[1]] = sn;
    }
    const double fade = fadeOut ? 1.0 - static_cast<double>(i) / (segments - 1) : 1.0;
    out.push_back({static_cast<float>(dir[0] * s[0] * fade), static_cast<float>(dir[1] * s[1] * fade),
                   static_cast<float>(dir[2] * s[2] * fade)});
  }
  return out;
}

}  // namespace

TweenManager::TweenManager() : m_rng(kDefaultSeed) {}

TweenManager::~TweenManager() {
  for (auto& t : m_tweens) t->Release();
}

TweenManager& TweenManager::Instance() {
  static TweenManager instance;
  return instance;
}

void TweenManager::Add(const std::shared_ptr<detail::TweenCore>& core) { m_tweens.push_back(core); }

Tween TweenManager::Make(std::function<float()> g, std::function<void(float)> s, float end, float duration) {
  auto core = std::make_shared<detail::ValueCore<float>>(std::move(g), std::move(s), end, duration);
  Add(core);
  return Tween(core);
}
Tween TweenManager::Make(std::function<int()> g, std::function<void(int)> s, int end, float duration) {
  auto core = std::make_shared<detail::ValueCore<int>>(std::move(g), std::move(s), end, duration);
  Add(core);
  return Tween(core);
}
Tween TweenManager::Make(std::function<TweenVec3()> g, std::function<void(TweenVec3)> s, TweenVec3 end, float duration) {
  auto core = std::make_shared<detail::ValueCore<TweenVec3>>(std::move(g), std::move(s), end, duration);
  Add(core);
  return Tween(core);
}
Tween TweenManager::Make(std::function<TweenColor()> g, std::function<void(TweenColor)> s, TweenColor end,
                         float duration) {
  auto core = std::make_shared<detail::ValueCore<TweenColor>>(std::move(g), std::move(s), end, duration);
  Add(core);
  return Tween(core);
}

Tween TweenManager::Shake(std::function<TweenVec3()> getter, std::function<void(TweenVec3)> setter, float duration,
                          TweenVec3 strength, int vibrato, float randomness, bool fadeOut) {
  auto core = std::make_shared<detail::ShakeCore>(std::move(getter), std::move(setter), duration,
                                                  ShakeOffsets(m_rng, duration, strength, vibrato, randomness, fadeOut));
  Add(core);
  return Tween(core);
}

Sequence TweenManager::NewSequence() {
  auto core = std::make_shared<detail::SequenceCore>();
  Add(core);
  return Sequence(core);
}

void TweenManager::Update(float scaledDt, float unscaledDt) {
  if (m_updating) return;  // a callback cannot run the manager again
  m_updating = true;
  const size_t count = m_tweens.size();  // tweens made during this update wait for the next
  for (size_t i = 0; i < count; ++i) {
    std::shared_ptr<detail::TweenCore> t = m_tweens[i];
    if (t->killed || t->nested) continue;
    if (t->link && !t->link()) {
      t->Kill(false);
      continue;
    }
    if (!t->playing || t->complete) continue;
    t->Advance(t->unscaled ? unscaledDt : scaledDt);
  }
  m_updating = false;
  Compact();
}

void TweenManager::Compact() {
  std::vector<std::shared_ptr<detail::TweenCore>> dropped;
  auto keep = std::stable_partition(m_tweens.begin(), m_tweens.end(),
                                    [](const auto& t) { return !t->killed && !t->nested; });
  dropped.assign(std::make_move_iterator(keep), std::make_move_iterator(m_tweens.end()));
  m_tweens.erase(keep, m_tweens.end());
  // Killed tweens let go of their callbacks (and of any handles those captured).
  for (auto& t : dropped)
    if (t->killed) t->Release();
}

void TweenManager::KillAll(bool complete) {
  std::vector<std::shared_ptr<detail::TweenCore>> all = m_tweens;
  for (auto& t : all)
    if (!t->nested) t->Kill(complete);
  if (!m_updating) Compact();
}

size_t TweenManager::ActiveCount() const {
  return static_cast<size_t>(
      std::count_if(m_tweens.begin(), m_tweens.end(), [](const auto& t) { return !t->killed && !t->nested; }));
}

}  // namespace engine
