// Typed text: the engine's input queues keyboard entry for the next frame, the window's event
// pump turns SDL's text and key events into it, and the text field takes it while focused.
#include "ui_test_support.h"

#include <SDL.h>

#include <cstring>

#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/platform/event_pump.h"
#include "engine/platform/platform.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"

using namespace uitest;

namespace {

// Flattens events to strings so one expectation checks kinds, contents and order together. An
// event of any other kind would add nothing to the list.
std::vector<std::string> Describe(const std::vector<TextEvent>& events) {
    std::vector<std::string> out;
    for (const TextEvent& e : events) {
        if (e.kind == TextEvent::Kind::Text) out.push_back("text:" + e.text);
        if (e.kind == TextEvent::Kind::Backspace) out.push_back("backspace");
        if (e.kind == TextEvent::Kind::Enter) out.push_back("enter");
    }
    return out;
}

}  // namespace

TEST(TextEntry, InputQueuesKeyboardEntryForTheNextFrameInOrder) {
    Engine engine{std::make_unique<VirtualClock>(1.0 / 60.0)};
    Input::InjectText("a");
    Input::InjectBackspace();
    Input::InjectText("bé");
    Input::InjectText("");  // nothing typed: no event
    Input::InjectEnter();
    // Injecting just queues; the entry becomes readable once Frame has run, so this check has to
    // come before it.
    EXPECT_TRUE(Input::textEvents().empty()) << "not before the next frame";
    engine.Frame();
    EXPECT_EQ(Describe(Input::textEvents()), (std::vector<std::string>{"text:a", "backspace", "text:bé", "enter"}));
    // inputString joins the text events alone: "a" + "bé". The backspace between them is not
    // applied to it, so the "a" stays.
    EXPECT_EQ(Input::inputString(), "abé");
    engine.Frame();
    EXPECT_TRUE(Input::textEvents().empty()) << "each frame's entry is seen on that frame only";
    Input::InjectText("x");
    // The reset falls between queueing and the frame that would have published "x"; with the two
    // calls swapped the check would prove nothing.
    engine.Reset();
    engine.Frame();
    EXPECT_TRUE(Input::textEvents().empty()) << "a reset drops queued entry";
}

TEST(TextEntry, ThePumpPassesTypedTextBackspaceAndEnter) {
    EventPump pump;
    std::vector<std::string> got;
    pump.onText = [&](const char* s) { got.push_back(std::string("text:") + s); };
    // An unexpected key code is logged as "?" rather than ignored, so it breaks the comparison
    // below.
    pump.onTextKey = [&](int key) { got.push_back(key == kKeyBackspace ? "backspace" : key == kKeyEnter ? "enter" : "?"); };
    auto text = [](const char* s) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The event starts zeroed and the copy stops one byte short of the buffer, so the text
        // stays terminated even if s is too long.
        std::strncpy(e.text.text, s, sizeof(e.text.text) - 1);
        return e;
    };
    auto key = [](SDL_Keycode k) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        return e;
    };
    // Six events give four entries. The A key adds none, since typed letters come as
    // SDL_TEXTINPUT, and neither does the empty text. Both return keys end up as the same "enter".
    for (const SDL_Event& e : {text("hé"), key(SDLK_BACKSPACE), key(SDLK_a), key(SDLK_RETURN), key(SDLK_KP_ENTER), text("")})
        pump.Handle(e);
    EXPECT_EQ(got, (std::vector<std::string>{"text:hé", "backspace", "enter", "enter"})) << "other keys are not text entry";
}

namespace {

// A name field (at most 5 characters) over a tappable panel; a second field below it.
const char* kLayout = R"({
  "name": "Form",
  "components": [ { "type": "Canvas" } ],
  "children": [
    { "name": "Panel",
      "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] }, { "type": "Image" } ] },
    { "name": "Name",
      "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [320, 700], "sizeDelta": [400, 60] },
        { "type": "Image" },
        { "type": "InputField", "textComponent": "Name/Text", "placeholder": "Name/Placeholder", "characterLimit": 5 } ],
      "children": [
        { "name": "Text", "components": [ { "type": "RectTransform" }, { "type": "Text", "raycastTarget": false } ] },
        { "name": "Placeholder", "components": [ { "type": "RectTransform" }, { "type": "Text", "text": "Your name", "raycastTarget": false } ] }
      ] },
    { "name": "Note",
      "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [320, 500], "sizeDelta": [400, 60] },
        { "type": "Image" },
        { "type": "InputField", "textComponent": "Note/Text", "text": "hi" } ],
      "children": [ { "name": "Text", "components": [ { "type": "RectTransform" }, { "type": "Text", "raycastTarget": false } ] } ] }
  ]
})";

// Gives each test a fresh form with its two fields. Both write to the one log, so the order of
// notices across fields can be checked as well as their content.
struct FieldFixture : UIFixture {
    EventSystem* events = nullptr;
    InputField* name = nullptr;
    InputField* note = nullptr;
    std::vector<std::string> log;

    void SetUp() override {
        UIFixture::SetUp();
        events = AddEventSystem();
        GameObject* form = Instantiate(*Template::Parse("UI/test_form", kLayout));
        name = form->transform()->Find("Name")->gameObject()->GetComponent<InputField>();
        note = form->transform()->Find("Note")->gameObject()->GetComponent<InputField>();
        for (InputField* f : {name, note}) {
            // Captured by value in the listeners, because f and this string are gone once the loop
            // moves on, long before a notice is sent.
            const std::string who = f == name ? "name" : "note";
            f->onValueChanged.AddListener([this, who](std::string s) { log.push_back(who + " changed:" + s); });
            f->onEndEdit.AddListener([this, who](std::string s) { log.push_back(who + " end:" + s); });
        }
        engine.Frame();
    }
    // Text input is switched on outside the fixture's own members, so a test that stops early with
    // a field focused could otherwise leave it on for the next one.
    void TearDown() override { StopTextInput(); }
    // Runs a frame after queueing, as a field sees typed text no earlier than that.
    void Type(const std::string& s) {
        Input::InjectText(s);
        engine.Frame();
    }
    // Reads the label on screen rather than the field's own value, so a test can tell when the two
    // drift apart.
    std::string Shown(InputField* f) const { return f->textComponent()->text(); }
};

}  // namespace

TEST_F(FieldFixture, AClickFocusesAndTypingFillsTheFieldUpToItsLimit) {
    EXPECT_TRUE(name->placeholder()->enabled());
    EXPECT_EQ(Shown(note), "hi");
    Type("ab");
    EXPECT_EQ(name->text(), "") << "typing reaches no field before one is focused";

    Tap(320, 700);
    ASSERT_TRUE(name->isFocused());
    EXPECT_EQ(InputField::focused(), name);
    EXPECT_EQ(events->currentSelectedGameObject(), name->gameObject());
    EXPECT_TRUE(IsTextInputActive());

    struct Step { const char* typed; bool backspace; const char* text; };
    // The rows build on each other: each starts from the text the one before it left. In the
    // fifth, "a" leaves room for four more characters, so "xyz<" goes in and "b>" is lost.
    const Step steps[] = {
        {"añ", false, "añ"},        // two characters, three bytes
        {"\tb\n", false, "añb"},    // control characters are dropped
        {"", true, "añ"},
        {"", true, "a"},            // a whole two-byte character goes
        {"xyz<b>", false, "axyz<"}, // cut at five characters
        {"q", false, "axyz<"},      // full: nothing more fits
    };
    for (const Step& s : steps) {
        if (s.backspace) Input::InjectBackspace();
        if (*s.typed) Input::InjectText(s.typed);
        engine.Frame();
        EXPECT_EQ(name->text(), s.text);
        EXPECT_EQ(Shown(name), s.text) << "the text child shows the text";
    }
    EXPECT_FALSE(name->placeholder()->enabled());
    EXPECT_FALSE(name->textComponent()->supportRichText()) << "typed tags are shown as typed";
    // Six steps but five notices: typing "q" into the full field changes nothing and so reports
    // nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"name changed:añ", "name changed:añb", "name changed:añ", "name changed:a",
                                             "name changed:axyz<"}));

    // Enter ends the edit; what follows in that frame is not typed in.
    log.clear();
    // The order matters: the backspace is queued behind the enter. Had it still been applied, the
    // text would end as "axyz<" without its last character.
    Input::InjectEnter();
    Input::InjectBackspace();
    engine.Frame();
    EXPECT_FALSE(name->isFocused());
    EXPECT_FALSE(IsTextInputActive());
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"name end:axyz<"}));
    Type("more");
    EXPECT_EQ(name->text(), "axyz<");

    // Code sets the text (cut to the limit, with a notice); emptying it brings the placeholder.
    log.clear();
    // Three calls, two notices: the first reports the cut text, the second the emptying, and the
    // last is silent.
    name->SetText("abcdefg");
    name->SetText("");
    name->SetTextWithoutNotify("");
    EXPECT_EQ(log, (std::vector<std::string>{"name changed:abcde", "name changed:"}));
    EXPECT_TRUE(name->placeholder()->enabled());
}

TEST_F(FieldFixture, PressingElsewhereFocusingAnotherOrSwitchingOffEndsTheEdit) {
    Tap(320, 700);
    ASSERT_TRUE(name->isFocused());
    // This point lies below both fields, so the press lands on the panel stretched over the whole
    // canvas.
    Tap(320, 150);  // on the panel
    EXPECT_FALSE(name->isFocused());
    EXPECT_FALSE(IsTextInputActive());
    // The end is reported even though nothing was typed, and without a change notice before it.
    EXPECT_EQ(log, (std::vector<std::string>{"name end:"}));

    // One field at a time: focusing the second ends the first's edit; text entry stays on.
    log.clear();
    Tap(320, 700);
    // Ending the first edit must not leave text entry off for the field that takes over.
    Tap(320, 500);
    EXPECT_FALSE(name->isFocused());
    EXPECT_TRUE(note->isFocused());
    EXPECT_TRUE(IsTextInputActive());
    EXPECT_EQ(log, (std::vector<std::string>{"name end:"}));
    // Goes in after the existing "hi", so focusing neither clears nor replaces the text.
    Type("!");
    EXPECT_EQ(note->text(), "hi!");
    EXPECT_EQ(name->text(), "");

    // A focused field switched off (as a lock does) ends its edit; while off a click does not focus it.
    log.clear();
    // Takes effect within the call: no frame runs before the checks below.
    note->SetEnabled(false);
    EXPECT_FALSE(note->isFocused());
    EXPECT_FALSE(IsTextInputActive());
    EXPECT_EQ(log, (std::vector<std::string>{"note end:hi!"}));
    Tap(320, 500);
    EXPECT_FALSE(note->isFocused());
    // Enabled again first, so that the refusal below can come from interactable alone.
    note->SetEnabled(true);
    note->SetInteractable(false);
    Tap(320, 500);
    EXPECT_FALSE(note->isFocused()) << "a field that is not interactable takes no focus";

    // Without an event system, focus still moves from field to field and enter ends it.
    note->SetInteractable(true);
    events->SetEnabled(false);
    // Focus is given from code here, since with the event system off there are no taps to rely on.
    name->ActivateInputField();
    note->ActivateInputField();
    EXPECT_FALSE(name->isFocused());
    EXPECT_TRUE(note->isFocused());
    Input::InjectEnter();
    engine.Frame();
    EXPECT_FALSE(note->isFocused());
    EXPECT_EQ(InputField::focused(), nullptr);
}

TEST_F(FieldFixture, ALowerLimitCutsTheTextAndALayoutTextIsCutOnWaking) {
    note->SetText("hello");
    // Drops the notice from setting "hello", leaving just the one caused by the new limit.
    log.clear();
    note->SetCharacterLimit(3);
    EXPECT_EQ(note->text(), "hel");
    EXPECT_EQ(log, (std::vector<std::string>{"note changed:hel"}));
    // Zero means no limit, so all 14 characters are kept.
    note->SetCharacterLimit(0);
    note->SetText("unlimited text");
    EXPECT_EQ(note->text(), "unlimited text");

    // A bare field, with neither text child nor placeholder assigned, must still work and start
    // empty.
    GameObject* g = GameObject::Create("Field", canvas->transform());
    auto* field = g->AddComponent<InputField>();
    EXPECT_EQ(field->text(), "");
    GameObject* h = GameObject::Create("Field2", canvas->transform());
    // Made inactive before the component is added, so it does not wake until the members below are
    // set directly, past the setters. Waking then has to apply the limit itself.
    h->SetActive(false);
    auto* cut = h->AddComponent<InputField>();
    cut->m_characterLimit = 2;
    cut->m_text = "ééé";
    h->SetActive(true);
    // Counted in characters, not bytes: "ééé" is six bytes and keeps four. A cut at two bytes
    // would leave a single "é".
    EXPECT_EQ(cut->text(), "éé");
    // One, two, two and three bytes: eight in all, but four characters.
    EXPECT_EQ(InputField::CharacterCount("aéñ€"), 4);
}
