/*
 * Rewrites a finished text layout in place: ModifyTextMesh passes it on, the alignment is reduced
 * to left, center or right, and ModifyTextSpacingAlign moves each character's pen position and
 * quad. Lines are measured and placed run by run, because the origin depends on the whole run's
 * width. The setters only store a value and mark the text's mesh dirty.
 */
#include "shell/ui/ui_text_spacer.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

ENGINE_REGISTER_COMPONENT(UITextSpacer);

void UITextSpacer::DeclareFields(engine::FieldList& f) {
    f.Add("textSpacing", &UITextSpacer::textSpacing);
    f.Add("horizontalWrapMode", &UITextSpacer::horizontalWrapMode);
}

engine::ui::Text* UITextSpacer::text() {
    // The search runs once even if it finds nothing, so a Text added after the first call is not
    // picked up.
    if (!m_searched) {
        m_refText = GetComponent<engine::ui::Text>();
        m_refGraphic = GetComponent<engine::ui::Graphic>();
        m_searched = true;
    }
    return m_refText;
}

engine::ui::Graphic* UITextSpacer::graphic() {
    text();
    return m_refGraphic;
}

void UITextSpacer::SetTextSpacing(float value) {
    if (value == textSpacing) return;
    textSpacing = value;
    if (engine::ui::Text* t = text()) t->SetMeshDirty();
}

void UITextSpacer::SetHorizontalOverflow(HorizontalWrapMode mode) {
    if (mode == horizontalWrapMode) return;
    horizontalWrapMode = mode;
    if (engine::ui::Text* t = text()) t->SetMeshDirty();
}

void UITextSpacer::ModifyTextMesh(engine::ui::Text& t, engine::TextLayout& layout) { ModifyTextSpacing(t, layout); }

void UITextSpacer::ModifyTextSpacing(engine::ui::Text& t, engine::TextLayout& layout) {
    // The remainder keeps the horizontal part of the alignment: a value of 5 gives 2, which is
    // Right.
    const int a = static_cast<int>(t.alignment()) % 3;
    ModifyTextSpacingAlign(t, layout, static_cast<Align>(a));
}

float UITextSpacer::CalcTextOriginX(float textWidth, float meshRange, Align align) {
    switch (align) {
        case Align::Left: return 0.0f;
        // Text wider than the rectangle gets a negative origin: width 120 in a range of 100 starts
        // at -10 and sticks out equally on both sides.
        case Align::Center: return (meshRange - textWidth) * 0.5f;
        case Align::Right: return meshRange - textWidth;
    }
    return 0.0f;
}

void UITextSpacer::ModifyTextSpacingAlign(engine::ui::Text& t, engine::TextLayout& layout, Align align) {
    if (layout.quads.empty()) return;
    engine::ui::RectTransform* rt = t.rectTransform();
    const float lineWidth = rt ? rt->rect().width : 0.0f;
    const float fontSize = static_cast<float>(t.fontSize());
    const bool wrap = horizontalWrapMode == HorizontalWrapMode::Wrap;

    // Each line of the layout is re-laid in runs: a run ends at the line's end or, with Wrap,
    // before the character that would pass the rectangle's width.
    float drop = 0.0f;
    // The drop carries over from line to line, so a wrap in one line also pushes down all the
    // lines after it.
    for (const engine::TextLine& line : layout.lines) {
        // Advance of each character of the line (its pen step; the last one ends at the line's
        // measured width, so trailing spaces count for nothing).
        const int first = line.first, end = line.end;
        // All advances are taken before any placing, because the placing loop overwrites the charX
        // values they are computed from.
        std::vector<float> advance(std::max(0, end - first), 0.0f);
        for (int i = first; i < end; ++i) {
            const float next = i + 1 < end ? layout.charX[i + 1] : line.x + line.width;
            advance[i - first] = std::max(0.0f, next - layout.charX[i]);
        }
        int runStart = first;
        while (runStart < end) {
            // Measure the run.
            float width = 0.0f;
            int i = runStart;
            bool wrapped = false;
            for (; i < end; ++i) {
                if (layout.text[i] == U'\n') break;
                const float w = advance[i - first];
                const float gap = (w > 0 && i > runStart) ? textSpacing : 0.0f;
                // With width 100, advances of 40 and spacing 5, two characters take 85 and the
                // third would reach 130, so the run ends after two. The first character of a run
                // is accepted at any width, so an oversized one cannot stall the loop.
                if (wrap && i > runStart && width + w + gap > lineWidth) {
                    wrapped = true;
                    break;
                }
                width += w + gap;
            }
            // A run that starts on a newline measures no characters; taking at least one keeps the
            // outer loop moving.
            const int runEnd = std::max(i, runStart + 1);
            // Place it.
            float pen = CalcTextOriginX(width, lineWidth, align);
            for (int c = runStart; c < runEnd && c < end; ++c) {
                const float w = advance[c - first];
                if (w > 0 && c > runStart) pen += textSpacing;
                // Quads are shifted by the pen's change, not set to the pen, which keeps each
                // glyph's own offset from its pen position.
                const float dx = pen - layout.charX[c];
                layout.charX[c] = pen;
                const int q = layout.charToQuad[c];
                // A negative index means the character has no quad; its pen position still moves.
                if (q >= 0) {
                    layout.quads[q].rect.x += dx;
                    layout.quads[q].rect.y += drop;
                }
                pen += w;
            }
            runStart = runEnd;
            // Spaces at a wrap are swallowed by the break.
            if (wrapped) {
                while (runStart < end && advance[runStart - first] > 0 && layout.charToQuad[runStart] < 0 &&
                       layout.text[runStart] == U' ')
                    ++runStart;
                // Only a wrap adds to the drop; a run ended by a newline or by the line's end does
                // not.
                drop += fontSize;
            }
        }
    }
}
