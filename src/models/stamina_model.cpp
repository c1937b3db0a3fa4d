/*
 * Derives the current stamina on demand from the stored amount and its time stamp, with no timer
 * running. Consuming and recovering start from that derived value and hand the result to
 * UserModel, so points regained since the stamp are not lost.
 */
#include "models/stamina_model.h"

#include <cmath>

#include "models/user_model.h"
#include "shell/app_time.h"

namespace {

// Converting a NaN or an out-of-range float to an integer is undefined, so such values are mapped
// first.
int64_t TruncToInt64(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 9.2e18f) return INT64_MAX;
    if (v <= -9.2e18f) return INT64_MIN;
    return static_cast<int64_t>(v);
}

int32_t SaturatingAdd(int32_t a, int64_t b) {
    const int64_t s = int64_t{a} + b;
    if (s > INT32_MAX) return INT32_MAX;
    if (s < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(s);
}

}  // namespace

void StaminaModel::OnInit() { m_UserModel = &UserModel::Instance(); }

void StaminaModel::SetServerInfo(int32_t recoverCost, int32_t recover, int32_t recoverSec) {
    m_RecoveryVMCost = recoverCost < 2 ? DefaultVMCost : recoverCost;
    m_RecoveryByPay = recover <= 0 ? DefaultByPay : recover;
    m_RecoverySecPS = recoverSec <= 0 ? DefaultSecPS : recoverSec;
}

StaminaModel::StaminaInfo StaminaModel::NowStaminaInfo() const {
    const DBTUser user = UserModel::Instance().GetUser();
    const int32_t n = user.stamina_now;
    const int32_t m = user.stamina_max;
    const int64_t t = user.stamina_ut;
    // At or above the maximum nothing regenerates, and a surplus is kept, not cut down.
    if (n >= m) return StaminaInfo{n, m, t};
    const float r = RecoverPerSec();
    StaminaInfo info{n, m, t + TruncToInt64(static_cast<float>(m - n) / r)};
    const int64_t e = AppTime::UnixTime() - t;
    if (e >= 1) {
        // Truncation grants whole points only: at 180 seconds per point, 400 elapsed seconds give
        // 2. A clock behind the stamp gives none.
        const int64_t gained = TruncToInt64(r * static_cast<float>(e));
        const int64_t now = int64_t{n} + gained;
        info.staminaNow = now < m ? static_cast<int32_t>(now) : m;
    }
    return info;
}

void StaminaModel::ConsumeStamina(int32_t stamina) {
    UserModel::Instance().SetSutamina(SaturatingAdd(NowStaminaInfo().staminaNow, -int64_t{stamina}));
}

void StaminaModel::RecoverStamina(int32_t stamina) {
    UserModel::Instance().SetSutamina(SaturatingAdd(NowStaminaInfo().staminaNow, stamina));
}

void StaminaModel::StaminaMaxUp(int32_t staminaMax) { UserModel::Instance().SetSutaminaMax(staminaMax); }
