/*
 * Keeps the player's single record in the user table. The changing methods other than
 * Initialization take a copy through GetUser, alter it and write it back with Upsert, so a missing
 * record makes them throw before anything is written. A record must therefore exist first, either
 * already in the table or made by Initialization.
 */
#include "models/user_model.h"

#include <stdexcept>

#include "datastore/db_model.h"
#include "models/app_model.h"
#include "models/null_reference_error.h"
#include "shell/app_time.h"
#include "shell/crypt_util.h"

DBTUserCache& UserModel::m_DBTUserCache() const { return DBModel::Instance().dbTUserCache(); }

DBTUser UserModel::GetUser() const {
    auto user = m_DBTUserCache().GetFirst();
    if (!user) throw NullReferenceError("No user registration");
    return *user;
}

void UserModel::Initialization(const std::string& user_key, const std::string& nickname, const std::string& token) {
    const int64_t now = AppTime::UnixTime();
    DBTUser user;
    user.user_id = 1;
    user.user_key = user_key;
    user.token = token;
    user.local_token = CryptUtil::CreatePassword(LengthLocalToken);
    user.nickname = nickname;
    user.stamina_now = InitialStamina;
    user.stamina_max = InitialStamina;
    user.stamina_ut = now;
    user.start_ut = now;
    m_DBTUserCache().Upsert(user);
}

void UserModel::RecoveryIdentifer() {
    DBTUser user = GetUser();
    if (user.IsNeedIdCheck()) user.local_token = CryptUtil::CreatePassword(LengthLocalToken);
    m_DBTUserCache().Upsert(user);
}

void UserModel::ModifyLoginCheck(int64_t ut) {
    DBTUser user = GetUser();
    user.check_ut = ut;
    m_DBTUserCache().Upsert(user);
}

void UserModel::ModifyLogin(int64_t ut) {
    DBTUser user = GetUser();
    user.login_ut = ut;
    m_DBTUserCache().Upsert(user);
}

void UserModel::SetSutamina(int32_t stamina) {
    DBTUser user = GetUser();
    const int64_t now = AppTime::UnixTime();
    int64_t carry = 0;
    // Progress is kept only while the new value is at least two below the maximum: with a maximum
    // of 10, 8 keeps it and 9 drops it. The 64-bit sum cannot overflow.
    if (int64_t{stamina} + 1 < user.stamina_max) {
        carry = now - user.stamina_ut;
        // A clock that now reads earlier than the stamp counts as no progress.
        if (carry < 0) carry = 0;
        const int32_t period = AppModel::Instance().SecondPerStamina();
        // With 300 seconds per point and 750 since the stamp, 750 % 300 leaves 150, so the new
        // stamp is now - 150. Testing the period avoids a division by zero.
        if (carry >= 1 && period > 0) carry %= period;
    }
    user.stamina_now = stamina;
    user.stamina_ut = now - carry;
    m_DBTUserCache().Upsert(user);
}

void UserModel::SetSutaminaMax(int32_t staminaMax) {
    DBTUser user = GetUser();
    user.stamina_max = staminaMax;
    m_DBTUserCache().Upsert(user);
}

void UserModel::AddFreeGem(int32_t addGem) {
    DBTUser user = GetUser();
    user.free_gem += addGem;
    m_DBTUserCache().Upsert(user);
}

bool UserModel::CanConsumeGem(int32_t consumeGem) const { return GetUser().free_gem >= consumeGem; }

void UserModel::ConsumeGem(int32_t consumeGem) {
    DBTUser user = GetUser();
    if (user.free_gem < consumeGem) throw std::runtime_error("less gems");
    user.free_gem -= consumeGem;
    m_DBTUserCache().Upsert(user);
}

void UserModel::AddCoin(int32_t addCoin) {
    DBTUser user = GetUser();
    user.coin += addCoin;
    m_DBTUserCache().Upsert(user);
}

void UserModel::ConsumeCoin(int32_t consumeCoin) {
    DBTUser user = GetUser();
    // Spending more than is held empties the coins instead of throwing as ConsumeGem does: 30
    // minus 50 stores 0.
    const int64_t rest = user.coin - consumeCoin;
    user.coin = rest > 0 ? rest : 0;
    m_DBTUserCache().Upsert(user);
}
