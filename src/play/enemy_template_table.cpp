/*
 * Loads and checks one template per enemy record and hands them out by enemy id. Build fills a
 * local map and moves it into place only at the end, so a throw leaves the earlier table
 * untouched.
 */
#include "play/enemy_template_table.h"

#include <nlohmann/json.hpp>

std::string EnemyTemplateTable::TemplatePath(const DBMEnemy& enemy) {
    return std::string(Folder) + enemy.asset_name.value_or("");
}

namespace {
bool RootHasEnemyAction(const engine::Template& t) {
    const nlohmann::json& j = t.json();
    auto it = j.find("components");
    if (it == j.end() || !it->is_array()) return false;
    for (const auto& c : *it)
        if (c.is_object() && c.value("type", "") == "EnemyAction") return true;
    return false;
}
}  // namespace

void EnemyTemplateTable::Build(const std::vector<DBMEnemy>& enemies) {
    std::map<int32_t, std::shared_ptr<const engine::Template>> table;
    for (const DBMEnemy& e : enemies) {
        if (!e.asset_name || e.asset_name->empty())
            throw EnemyTemplateError("enemy " + std::to_string(e.enemy_id) + ": the record names no template");
        const std::string path = TemplatePath(e);
        std::shared_ptr<const engine::Template> t;
        try {
            t = engine::Template::Load(path);
        } catch (const std::exception& ex) {
            const std::string what = ex.what();
            // The path is put in front only when the loader's message lacks it, so it is not named
            // twice.
            throw EnemyTemplateError(what.find(path) == std::string::npos ? path + ": " + what : what);
        }
        if (!t || !RootHasEnemyAction(*t))
            throw EnemyTemplateError(path + ": the template's root has no EnemyAction");
        // When two records share an id, the later one's template stays.
        table[e.enemy_id] = std::move(t);
    }
    m_Templates = std::move(table);
}

std::shared_ptr<const engine::Template> EnemyTemplateTable::Find(int32_t enemyId) const {
    auto it = m_Templates.find(enemyId);
    return it == m_Templates.end() ? nullptr : it->second;
}
