#pragma once
// The current stamina from the stored stamina and its stamp: one point returns
// every period of seconds up to the user's maximum.
#include <cstdint>

#include "shell/singleton_base.h"

class UserModel;

class StaminaModel : public SingletonBase<StaminaModel> {
public:
    static constexpr int32_t MaxStamina = 999;
    static constexpr int32_t DefaultVMCost = 1;
    static constexpr int32_t DefaultByPay = 20;
    static constexpr int32_t DefaultSecPS = 180;

    struct StaminaInfo {
        int32_t staminaNow = 0;
        int32_t staminaMax = 0;
        int64_t maxUt = 0;  // unix second at which the stamina is full
        bool operator==(const StaminaInfo&) const = default;
    };

    // Refill price, refill size and period; each falls back to its default when
    // not usable (cost below 2, size or period 0 or below).
    void SetServerInfo(int32_t recoverCost, int32_t recover, int32_t recoverSec);
    float RecoverPerSec() const { return 1.0f / static_cast<float>(m_RecoverySecPS); }
    int32_t RecoveryVMCost() const { return m_RecoveryVMCost; }
    int32_t RecoveryByPay() const { return m_RecoveryByPay; }
    int32_t RecoverySecPS() const { return m_RecoverySecPS; }

    // The current stamina; changes nothing.
    StaminaInfo NowStaminaInfo() const;
    bool CanStaminaConsume(int32_t stamina) const { return NowStaminaInfo().staminaNow >= stamina; }
    bool CanStaminaRecover() const { return NowStaminaInfo().staminaNow < MaxStamina; }
    // Stores the current stamina minus `stamina`; callers test CanStaminaConsume first.
    void ConsumeStamina(int32_t stamina);
    // Stores the current stamina plus `stamina`; may go above the maximum.
    void RecoverStamina(int32_t stamina);
    void StaminaMaxUp(int32_t staminaMax);

protected:
    void OnInit() override;

private:
    friend class SingletonBase<StaminaModel>;
    StaminaModel() = default;

    UserModel* m_UserModel = nullptr;
    int32_t m_RecoveryVMCost = DefaultVMCost;
    int32_t m_RecoveryByPay = DefaultByPay;
    int32_t m_RecoverySecPS = DefaultSecPS;
};
