#pragma once
// The player's user record: currencies, stored stamina with its stamp, the
// installation's local token and the daily login check. Changes the user table
// in memory only; the caller saves.
#include <cstdint>
#include <string>

#include "datastore/dbt_user.h"
#include "shell/singleton_base.h"

class UserModel : public SingletonBase<UserModel> {
public:
    static constexpr int LengthLocalToken = 32;
    static constexpr int32_t InitialStamina = 10;

    // A copy of the user record; NullReferenceError "No user registration" when
    // there is none.
    DBTUser GetUser() const;
    // Creates the user record of a first-run player.
    void Initialization(const std::string& user_key, const std::string& nickname, const std::string& token);
    // Gives the user a new local token when it has none.
    void RecoveryIdentifer();
    void ModifyLoginCheck(int64_t ut);
    void ModifyLogin(int64_t ut);
    // Stores the stamina; the progress toward the next point is kept when the new
    // stamina is well below the maximum.
    void SetSutamina(int32_t stamina);
    void SetSutaminaMax(int32_t staminaMax);
    void AddFreeGem(int32_t addGem);
    bool CanConsumeGem(int32_t consumeGem) const;
    // Raises "less gems" (nothing changed) when the user holds fewer gems.
    void ConsumeGem(int32_t consumeGem);
    void AddCoin(int32_t addCoin);
    // Coins never fall below 0.
    void ConsumeCoin(int32_t consumeCoin);

private:
    friend class SingletonBase<UserModel>;
    UserModel() = default;
    DBTUserCache& m_DBTUserCache() const;
};
