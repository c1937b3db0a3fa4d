/*
 * Translates SDL events into callbacks, skipping those that are not set. Mouse and finger events
 * take the same route: Handle records the position in window coordinates, then Touch converts it
 * and reports it. The held button and the finger maps let later events be matched to their press,
 * and let everything held be cancelled when the window loses focus.
 */
#include "engine/platform/event_pump.h"

#include <SDL.h>

namespace engine {

void EventPump::Poll() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
}

void EventPump::Touch(int id, float wx, float wy, int phase) {
    // Only the report is skipped; Handle tracks held touches whether or not anyone listens.
    if (!onTouch) return;
    RVec2 p = windowToLogical ? windowToLogical(wx, wy) : RVec2{wx, wy};
    onTouch(id, p.x, p.y, phase);
}

// No event supplies a position here, so the last recorded one is used. Once the state is cleared,
// later motion or release events of these touches find no match and are ignored.
void EventPump::CancelAll() {
    if (mouseDown_) {
        mouseDown_ = false;
        Touch(0, lastMouse_.x, lastMouse_.y, kTouchCanceled);
    }
    for (auto& [sdlId, id] : fingers_) {
        RVec2 p = fingerPos_[id];
        Touch(id, p.x, p.y, kTouchCanceled);
    }
    fingers_.clear();
    fingerPos_.clear();
}

void EventPump::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            quit_ = true;
            if (onQuit) onQuit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            if (onPause) onPause(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            if (onPause) onPause(false);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    if (onFocus) onFocus(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // The release may never reach an unfocused window, so held touches are
                    // cancelled first and the focus notice follows.
                    CancelAll();
                    if (onFocus) onFocus(false);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    if (!minimized_) {
                        minimized_ = true;
                        if (onPause) onPause(true);
                    }
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    // SDL also sends this event when a maximised window returns to normal size.
                    // The flag lets only a restore that follows a minimise resume the game.
                    if (minimized_) {
                        minimized_ = false;
                        if (onPause) onPause(false);
                    }
                    break;
                default: break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Mouse events that SDL derives from a touch are skipped, as the finger events already
            // report that touch.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (mouseDown_) break;
            mouseDown_ = true;
            lastMouse_ = {float(e.button.x), float(e.button.y)};
            Touch(0, lastMouse_.x, lastMouse_.y, kTouchBegan);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            lastMouse_ = {float(e.motion.x), float(e.motion.y)};
            Touch(0, lastMouse_.x, lastMouse_.y, kTouchMoved);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
            mouseDown_ = false;
            lastMouse_ = {float(e.button.x), float(e.button.y)};
            Touch(0, lastMouse_.x, lastMouse_.y, kTouchEnded);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            RVec2 ws = windowSize ? windowSize() : RVec2{1, 1};
            // Finger positions are fractions: 0.5 across a window 450 wide becomes 225. Without
            // windowSize the fractions pass through unscaled.
            RVec2 wp{e.tfinger.x * ws.x, e.tfinger.y * ws.y};
            long long key = static_cast<long long>(e.tfinger.fingerId);
            auto it = fingers_.find(key);
            if (e.type == SDL_FINGERDOWN) {
                if (it != fingers_.end()) break;
                int id = 1;
                // Finds the lowest free id, so with 1 and 3 held the next finger gets 2. The map
                // is ordered by SDL's ids, not ours, so the scan restarts after each step.
                for (bool used = true; used; ) {
                    used = false;
                    for (auto& kv : fingers_)
                        if (kv.second == id) { used = true; ++id; break; }
                }
                fingers_[key] = id;
                fingerPos_[id] = wp;
                Touch(id, wp.x, wp.y, kTouchBegan);
            } else if (it != fingers_.end()) {
                int id = it->second;
                fingerPos_[id] = wp;
                if (e.type == SDL_FINGERUP) {
                    // The finger is forgotten before the callback, so activeTouches no longer
                    // counts it there. Its id was copied because erasing invalidates the iterator.
                    fingers_.erase(it);
                    fingerPos_.erase(id);
                    Touch(id, wp.x, wp.y, kTouchEnded);
                } else {
                    Touch(id, wp.x, wp.y, kTouchMoved);
                }
            }
            break;
        }
        case SDL_TEXTINPUT:
            if (onText && e.text.text[0] != '\0') onText(e.text.text);
            break;
        case SDL_KEYDOWN:
            if (!onTextKey) break;
            if (e.key.keysym.sym == SDLK_BACKSPACE)
                onTextKey(kKeyBackspace);
            else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)
                onTextKey(kKeyEnter);
            break;
        default: break;
    }
}

}  // namespace engine
