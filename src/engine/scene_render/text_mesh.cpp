/*
 * Lays out a string with the render system's glyph atlas and draws the quads in a box placed
 * around the anchor. Drawing and measuring share the cached result of layout(). Character size,
 * anchor and colour are applied after it, so changing them causes no new layout.
 */
#include "engine/scene_render/text_mesh.h"

#include "engine/scene_render/convert.h"
#include "engine/scene_render/render_system.h"

namespace engine {

TextStyle TextMesh::Style() const {
    TextStyle s;
    s.language = m_language;
    s.fontSize = m_fontSize > 0 ? m_fontSize : 1;
    s.lineSpacing = m_lineSpacing;
    s.hAlign = m_alignment == TextAlignment::Left ? HAlign::Left
             : m_alignment == TextAlignment::Right ? HAlign::Right
                                                   : HAlign::Center;
    return s;
}

const TextLayout& TextMesh::layout() {
    TextStyle s = Style();
    // The flag forces the first layout even if the text and style happen to equal the initial
    // cache values.
    bool same = m_laidOut && m_layoutText == m_text && m_layoutStyle.language == s.language &&
                m_layoutStyle.fontSize == s.fontSize && m_layoutStyle.lineSpacing == s.lineSpacing &&
                m_layoutStyle.hAlign == s.hAlign;
    if (!same) {
        m_layout = LayoutText(RenderSystem::glyphAtlas(), m_text, s);
        m_layoutText = m_text;
        m_layoutStyle = s;
        m_laidOut = true;
    }
    return m_layout;
}

Vector2 TextMesh::size() {
    const TextLayout& l = layout();
    return {l.width * m_characterSize, l.height * m_characterSize};
}

void TextMesh::Render(Renderer& renderer, const DrawParams& base) {
    if (m_text.empty()) return;
    const TextLayout& l = layout();
    if (l.quads.empty()) return;
    // Anchors are numbered row by row, three to a row: LowerCenter is 7, so col 1 and row 2, which
    // puts a 200 by 40 box at x -100, y 40.
    int a = static_cast<int>(m_anchor);
    int col = a % 3, row = a / 3;
    // Top-left corner of the box relative to the anchor, in text pixels (y up).
    float x = col == 0 ? 0.0f : col == 1 ? -l.width * 0.5f : -l.width;
    float y = row == 0 ? 0.0f : row == 1 ? l.height * 0.5f : l.height;
    RMat box = base.transform * RMat::Scale(m_characterSize, m_characterSize) * RMat::Translate(x, y);
    DrawParams p = base;
    p.color = ToRColor(m_color);
    DrawText(renderer, RenderSystem::glyphAtlas(), l, box, p);
}

}  // namespace engine
