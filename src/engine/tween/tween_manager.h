#pragma once
// Creates tweens and sequences and advances them. The frame loop calls Update once per
// frame with the scaled and the unscaled frame time; each tween uses the scaled time
// unless it was set to unscaled update (SetUpdate(true)).
//
// A new tween starts by itself on the next Update (unless paused first); its start value
// is read from the getter and its first value applied on that first update. Tweens made
// inside an Update (from a callback) first run on the following Update.

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <type_traits>
#include <vector>

#include "engine/tween/tween.h"

namespace engine {

template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, int> || std::same_as<T, TweenVec3> ||
                     std::same_as<T, TweenColor>;

class TweenManager {
 public:
  TweenManager();
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // The game's manager, driven by the frame loop.
  static TweenManager& Instance();

  void Update(float scaledDt, float unscaledDt);

  // Animates from the getter's value (read when the tween starts) to endValue over
  // `duration` seconds, passing each value to the setter. Integers are rounded to the
  // nearest whole number at every step.
  template <TweenValue T>
  Tween To(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter,
           T endValue, float duration) {
    return Make(std::move(getter), std::move(setter), endValue, duration);
  }

  // Shakes a 3-component value around its start value for `duration` seconds: `vibrato`
  // direction changes per second, each offset up to `strength` per axis (axes with 0
  // strength stay still), directions varied by up to `randomness` degrees, the amplitude
  // fading to zero when fadeOut. Ends on the start value.
  Tween Shake(std::function<TweenVec3()> getter, std::function<void(TweenVec3)> setter, float duration,
              TweenVec3 strength, int vibrato = 10, float randomness = 90, bool fadeOut = true);

  Sequence NewSequence();

  void KillAll(bool complete = false);
  // Top-level tweens and sequences not killed yet.
  size_t ActiveCount() const;
  // The shakes' random stream; fixed by default so headless runs repeat.
  void SetRandomSeed(uint32_t seed) { m_rng.seed(seed); }

 private:
  Tween Make(std::function<float()> g, std::function<void(float)> s, float end, float duration);
  Tween Make(std::function<int()> g, std::function<void(int)> s, int end, float duration);
  Tween Make(std::function<TweenVec3()> g, std::function<void(TweenVec3)> s, TweenVec3 end, float duration);
  Tween Make(std::function<TweenColor()> g, std::function<void(TweenColor)> s, TweenColor end, float duration);
  void Add(const std::shared_ptr<detail::TweenCore>& core);
  void Compact();

  std::vector<std::shared_ptr<detail::TweenCore>> m_tweens;
  std::mt19937 m_rng;
  bool m_updating = false;
};

}  // namespace engine
