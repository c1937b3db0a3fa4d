#include "user_tables_fixture.h"

#include "shell/singleton_base.h"

void ResetGameModels() {
    AppModel::ResetInstanceForTests();
    ConfigModel::ResetInstanceForTests();
    ItemModel::ResetInstanceForTests();
}
