#pragma once
// Registers every user-interface component with the component registry, so layouts can name
// them: RectTransform, Canvas, CanvasGroup, RectMask, Image, Text, EventSystem, Selectable,
// Toggle, Slider, ScrollRect, HorizontalLayoutGroup, VerticalLayoutGroup, GridLayoutGroup,
// ContentSizeFitter. Call once before loading layouts (calling again is harmless).
namespace engine::ui {
void RegisterComponents();
}
