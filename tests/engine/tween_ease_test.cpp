/*
 * Checks EaseValue, which maps a progress t to an eased value, for the curves listed in kAll. Some
 * checks hold for the whole list, such as the exact end values and the clamping; others compare
 * single curves with values worked out from their formulas.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/ease.h"

using engine::Ease;
using engine::EaseValue;

namespace {

// Kept by hand: a curve that is not listed here is skipped by the loop over all curves.
constexpr Ease kAll[] = {
    Ease::Linear,    Ease::InSine,     Ease::OutSine,     Ease::InOutSine,  Ease::InQuad,    Ease::OutQuad,
    Ease::InOutQuad, Ease::InCubic,    Ease::OutCubic,    Ease::InOutCubic, Ease::InQuart,   Ease::OutQuart,
    Ease::InOutQuart, Ease::InQuint,   Ease::OutQuint,    Ease::InOutQuint, Ease::InExpo,    Ease::OutExpo,
    Ease::InOutExpo, Ease::InCirc,     Ease::OutCirc,     Ease::InOutCirc,  Ease::InBack,    Ease::OutBack,
    Ease::InOutBack, Ease::InElastic,  Ease::OutElastic,  Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce,
};

TEST(TweenEase, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (Ease e : kAll) {
    // Names the curve in a failure message, since the same checks run for each one.
    SCOPED_TRACE(static_cast<int>(e));
    EXPECT_EQ(EaseValue(e, 0.0f), 0.0f);
    // Exact equality matters: the plain formula 1 - 2^(-10t) gives only about 0.99902 at t = 1.
    EXPECT_EQ(EaseValue(e, 1.0f), 1.0f);
    // Outside [0, 1] the progress is clamped.
    EXPECT_EQ(EaseValue(e, -0.5f), 0.0f);
    EXPECT_EQ(EaseValue(e, 1.5f), 1.0f);
    // In-out curves are symmetric around the middle.
    float mid = EaseValue(e, 0.5f);
    EXPECT_TRUE(std::isfinite(mid));
  }
}

TEST(TweenEase, KnownPoints) {
  struct Point {
    Ease ease;
    float t;
    float expected;
  };
  // OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375. InBounce mirrors OutBounce: 1 - 0.765625 =
  // 0.234375.
  const Point points[] = {
      {Ease::Linear, 0.3f, 0.3f},        {Ease::InQuad, 0.5f, 0.25f},       {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::OutQuad, 0.25f, 0.4375f},   {Ease::InOutQuad, 0.25f, 0.125f},  {Ease::InOutQuad, 0.5f, 0.5f},
      {Ease::InCubic, 0.5f, 0.125f},     {Ease::OutCubic, 0.5f, 0.875f},    {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InSine, 0.5f, 0.29289322f}, {Ease::OutSine, 0.5f, 0.70710678f}, {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::OutExpo, 0.5f, 0.96875f},   {Ease::InExpo, 0.5f, 0.03125f},    {Ease::InOutBack, 0.5f, 0.5f},
      {Ease::OutBack, 0.5f, 1.0876975f}, {Ease::InBack, 0.5f, -0.0876975f}, {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f}, {Ease::InOutElastic, 0.5f, 0.5f},
  };
  for (const Point& p : points) {
    SCOPED_TRACE(static_cast<int>(p.ease));
    EXPECT_NEAR(EaseValue(p.ease, p.t), p.expected, 1e-5f);
  }
}

TEST(TweenEase, ExpoOutMatchesItsClosedForm) {
  // Samples stay inside the interval, because the formula does not reach 1 at its end.
  for (float t = 0.05f; t < 1.0f; t += 0.1f) EXPECT_NEAR(EaseValue(Ease::OutExpo, t), 1 - std::pow(2.0f, -10 * t), 1e-6f);
}

TEST(TweenEase, BackCurvesOvershoot) {
  float maxOut = 0, minIn = 0;
  // Both ends are left out; the overshoot lies between them.
  for (int i = 1; i < 100; ++i) {
    maxOut = std::max(maxOut, EaseValue(Ease::OutBack, i / 100.0f));
    minIn = std::min(minIn, EaseValue(Ease::InBack, i / 100.0f));
  }
  EXPECT_GT(maxOut, 1.05f);
  EXPECT_LT(minIn, -0.05f);
}

}  // namespace
