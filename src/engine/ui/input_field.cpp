/*
 * Edits one line of UTF-8 text while focused and shows it through a label and a placeholder.
 * Typing and the setters pass through Set, which cuts, compares, stores, refreshes the label and
 * then notifies. One process-wide slot holds the focused field, and activating a field ends the
 * edit of the previous one. Selection and focus can call each other back, so m_focused is changed
 * before the event system is told.
 */
#include "engine/ui/input_field.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/platform/platform.h"

namespace engine::ui {

namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The first `count` characters of a UTF-8 text.
std::string FirstCharacters(const std::string& s, int count) {
    // Stops at the lead byte of the character after the last one wanted, so no character is split.
    // With count 2, "aéb" (bytes 61 C3 A9 62) is cut at index 3, giving "aé".
    int seen = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (IsContinuation(static_cast<unsigned char>(s[i]))) continue;
        if (seen == count) return s.substr(0, i);
        ++seen;
    }
    return s;
}

// Typed text without control characters (the field holds one line).
std::string Printable(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (char ch : s) {
        const unsigned char c = static_cast<unsigned char>(ch);
        // Bytes of multi-byte characters are 0x80 or above and pass; the unsigned cast keeps them
        // from comparing as negative.
        if (c < 0x20 || c == 0x7F) continue;
        out.push_back(ch);
    }
    return out;
}

Handle<InputField>& FocusedSlot() {
    static Handle<InputField> slot;
    return slot;
}

}  // namespace

int InputField::CharacterCount(const std::string& text) {
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuation(static_cast<unsigned char>(c)); }));
}

void InputField::DeclareFields(FieldList& f) {
    Selectable::DeclareFields(f);
    f.Add("text", &InputField::m_text);
    f.Add("textComponent", &InputField::m_textComponent);
    f.Add("placeholder", &InputField::m_placeholder);
    f.Add("characterLimit", &InputField::m_characterLimit);
}

InputField* InputField::focused() { return FocusedSlot().get(); }

void InputField::Awake() {
    EnsureRectTransform(gameObject());
    if (m_characterLimit > 0) m_text = FirstCharacters(m_text, m_characterLimit);
    // The player's text is shown as typed, never read as colour tags.
    if (Text* t = m_textComponent.get()) t->SetSupportRichText(false);
    UpdateLabel();
}

void InputField::SetText(const std::string& text) { Set(text, true); }
void InputField::SetTextWithoutNotify(const std::string& text) { Set(text, false); }

void InputField::Set(std::string text, bool notify) {
    if (m_characterLimit > 0) text = FirstCharacters(text, m_characterLimit);
    // Compared after the cut: at a limit of 3, adding "d" to "abc" is cut back to "abc", so no
    // listener is told.
    if (text == m_text) return;
    m_text = std::move(text);
    UpdateLabel();
    if (notify) onValueChanged.Invoke(m_text);
}

void InputField::SetCharacterLimit(int limit) {
    m_characterLimit = std::max(0, limit);
    Set(m_text, true);
}

void InputField::UpdateLabel() {
    if (Text* t = m_textComponent.get()) t->SetText(m_text);
    if (Graphic* p = m_placeholder.get()) p->SetEnabled(m_text.empty());
}

// ---- focus ----

void InputField::ActivateInputField() {
    if (m_focused || !IsInteractable()) return;
    // The other field must finish first, since it switches text entry off; the start below then
    // switches it on again.
    if (InputField* other = focused(); other && other != this) other->DeactivateInputField();
    m_focused = true;
    FocusedSlot() = this;
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
    StartTextInput();
}

void InputField::DeactivateInputField() {
    if (!m_focused) return;
    // Cleared first, so that an OnDeselect caused by dropping the selection returns at once and
    // onEndEdit is raised a single time.
    m_focused = false;
    if (FocusedSlot().get() == this) FocusedSlot().reset();
    if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject())
        es->SetSelectedGameObject(nullptr);
    if (!focused()) StopTextInput();
    onEndEdit.Invoke(m_text);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }
void InputField::OnSelect() { ActivateInputField(); }
void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

// ---- typing ----

bool InputField::Apply(const TextEvent& e) {
    switch (e.kind) {
        case TextEvent::Kind::Text: {
            std::string typed = Printable(e.text);
            if (!typed.empty()) Set(m_text + typed, true);
            return true;
        }
        case TextEvent::Kind::Backspace: {
            if (m_text.empty()) return true;
            // Walks back over continuation bytes to the lead byte: "aé" has 3 bytes, cut goes from
            // 2 to 1 and "a" remains.
            std::size_t cut = m_text.size() - 1;
            while (cut > 0 && IsContinuation(static_cast<unsigned char>(m_text[cut]))) --cut;
            Set(m_text.substr(0, cut), true);
            return true;
        }
        case TextEvent::Kind::Enter:
            // The false result makes Update drop the events that followed in the same frame.
            DeactivateInputField();
            return false;
    }
    return true;
}

void InputField::Update() {
    if (!m_focused) return;
    // A copy: listeners may inject more input.
    const std::vector<TextEvent> events = Input::textEvents();
    // Shows whether a listener destroyed the field; it has to be tested before m_focused, which
    // can't be read once the field is gone.
    Handle<InputField> self(this);
    for (const TextEvent& e : events) {
        if (!Apply(e)) break;
        // A listener may have destroyed or unfocused the field.
        if (!self || !m_focused) break;
    }
}

}  // namespace engine::ui
