#pragma once
// The stage's table of enemy templates: one loaded template per enemy record, at
// "Prefabs/Enemies/<asset_name>". Built once when the stage's enemies are known, so that a
// missing or broken template stops the build with its path instead of failing mid-run.
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "datastore/dbm_enemy.h"
#include "engine/core/template.h"

class EnemyTemplateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class EnemyTemplateTable {
public:
    static constexpr const char* Folder = "Prefabs/Enemies/";

    static std::string TemplatePath(const DBMEnemy& enemy);

    // Loads the template of every record (each asset once). Throws EnemyTemplateError naming the
    // template's path when one cannot be loaded or its root has no EnemyAction, and naming the
    // enemy when its record has no asset name.
    void Build(const std::vector<DBMEnemy>& enemies);
    void Clear() { m_Templates.clear(); }

    // The enemy's template; null for an enemy not in the table.
    std::shared_ptr<const engine::Template> Find(int32_t enemyId) const;
    size_t size() const { return m_Templates.size(); }

private:
    std::map<int32_t, std::shared_ptr<const engine::Template>> m_Templates;
};
