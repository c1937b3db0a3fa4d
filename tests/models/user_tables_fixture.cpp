#include "user_tables_fixture.h"

#include "models/stamina_model.h"
#include "models/user_model.h"

void ResetGameModels() {
    AppModel::ResetInstanceForTests();
    ConfigModel::ResetInstanceForTests();
    ItemModel::ResetInstanceForTests();
    UserModel::ResetInstanceForTests();
    StaminaModel::ResetInstanceForTests();
}
