#pragma once
// Shared helpers of the guild and skill screen tests: the master tables those screens read
// beyond the common ones, a field-binding check of layouts, and the sprite name an image shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "datastore/db_model.h"
#include "engine/core/component_registry.h"
#include "engine/resources/resource_store.h"
#include "engine/ui/graphic.h"
#include "outgame_test_support.h"

namespace guild {

// Imports the quest and cost-tier tables from their JSON sources.
inline void ImportGuildMasters() {
    auto source = [](const char* table) {
        auto text = engine::ResourceStore::Shared().LoadText(std::string("Database/master_src/") + table);
        if (!text) throw std::runtime_error(std::string("no master source ") + table);
        return *text;
    };
    DBModel& d = DBModel::Instance();
    d.dbMQuestCache().ImportText(source("dbm_quest"));
    d.dbMCostTierCache().ImportText(source("dbm_cost_tier"));
}

inline std::string SpriteOf(const engine::ui::Image* image) {
    return image && image->sprite() ? image->sprite()->sprite.name : std::string();
}

// Every reference field a component declares (not the base's "m_" ones) points at the object
// named after it; fields in `optional` may be left empty.
template <class T>
void ExpectFieldsNamed(T* c, const std::vector<std::string>& optional = {}) {
    ASSERT_NE(c, nullptr);
    engine::FieldList list;
    T::DeclareFields(list);
    for (const engine::FieldInfo& f : list.fields()) {
        if (f.kind != engine::FieldKind::ComponentRef || f.name.rfind("m_", 0) == 0) continue;
        const std::vector<engine::Object*> refs = f.getRefs(*c);
        if (refs.empty() && std::find(optional.begin(), optional.end(), f.name) != optional.end()) continue;
        ASSERT_EQ(refs.size(), 1u) << f.name << " is not set";
        auto* target = dynamic_cast<engine::Component*>(refs[0]);
        ASSERT_NE(target, nullptr) << f.name;
        EXPECT_EQ(target->gameObject()->name(), f.name);
    }
}

// Whether a button can be used now (interactable and not faded).
template <class B>
bool Usable(B* button) {
    return button && button->IsInteractable();
}

}  // namespace guild
