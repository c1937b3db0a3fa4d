#pragma once
// Lists in popups and panels are rebuilt from a hidden template row that the layout provides:
// each copy is made visible and put under the template's parent at the template's local position
// with scale 1, so the parent's layout group stacks the copies in the order they were made.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"

namespace template_rows {

// A visible copy of `rowTemplate`; null when there is no template.
template <class T>
T* AddFromTemplate(T* rowTemplate) {
    if (!rowTemplate) return nullptr;
    engine::Transform* source = rowTemplate->transform();
    T* row = engine::Instantiate(*rowTemplate, source->parent());
    engine::Transform* t = row->transform();
    t->SetLocalPosition(source->localPosition());
    t->SetLocalScale({1.0f, 1.0f, 1.0f});
    row->gameObject()->SetActive(true);
    return row;
}

// Destroys every row that still exists and clears the list. The rows are deactivated at once,
// so the layout stops counting them on this frame already (destruction waits for the frame end).
template <class T>
void DestroyRows(std::vector<engine::Handle<T>>& rows) {
    for (engine::Handle<T>& row : rows) {
        if (!row) continue;
        row->gameObject()->SetActive(false);
        engine::Destroy(row->gameObject());
    }
    rows.clear();
}

// Hides a template row (nothing when the layout has none).
template <class T>
void HideTemplate(T* rowTemplate) {
    if (rowTemplate) rowTemplate->gameObject()->SetActive(false);
}

}  // namespace template_rows
