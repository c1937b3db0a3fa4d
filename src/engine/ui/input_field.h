#pragma once
// InputField: a one-line text field. A click focuses it (it becomes the event system's selected
// object and keyboard text entry is switched on); while focused it takes the typed text of the
// engine's input each frame: text is appended, backspace removes the last character, enter ends
// the edit. A press anywhere else, disabling the field or focusing another field ends the edit too.
//
// `text` is shown by the `textComponent` child (as plain text, tags and all); the `placeholder`
// graphic is shown while the text is empty. `characterLimit` caps the length in characters
// (0: no cap); longer text, typed or set, is cut. onValueChanged(text) follows every change, from
// code as from typing; onEndEdit(text) when an edit ends.
#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"

namespace engine {
struct TextEvent;
}

namespace engine::ui {

class InputField : public Selectable, public IPointerClickHandler, public ISelectHandler, public IDeselectHandler {
public:
    std::string m_text;
    Handle<Text> m_textComponent;
    Handle<Graphic> m_placeholder;
    int m_characterLimit = 0;

    static void DeclareFields(FieldList& f);

    UIEvent<std::string> onValueChanged;
    UIEvent<std::string> onEndEdit;

    const std::string& text() const { return m_text; }
    // Cut to the character limit; raises onValueChanged when the text changes.
    void SetText(const std::string& text);
    void SetTextWithoutNotify(const std::string& text);
    int characterLimit() const { return m_characterLimit; }
    // A lower limit cuts the current text (with a notice).
    void SetCharacterLimit(int limit);
    Text* textComponent() const { return m_textComponent.get(); }
    Graphic* placeholder() const { return m_placeholder.get(); }

    bool isFocused() const { return m_focused; }
    // Focuses the field when it is interactable (ending the edit of another focused field).
    void ActivateInputField();
    // Ends the edit: unfocuses, switches text entry off and raises onEndEdit.
    void DeactivateInputField();
    // The focused field, or null.
    static InputField* focused();

    // Characters (UTF-8 code points) of a text.
    static int CharacterCount(const std::string& text);

    void OnPointerClick(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void Set(std::string text, bool notify);
    void UpdateLabel();
    // Applies one key event; false when it ended the edit.
    bool Apply(const TextEvent& e);

    bool m_focused = false;
};

}  // namespace engine::ui
