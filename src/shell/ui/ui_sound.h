#pragma once
// The sounds the widget kit plays, through a player the game installs at start (its resource
// table's one-shot player). Until one is installed the widgets play nothing.
#include <functional>

// Sound ids as the game's sound table numbers them.
namespace ui_sound {
constexpr int Select = 0;
constexpr int Decide = 1;
constexpr int Cancel = 2;
constexpr int Choice = 3;
}  // namespace ui_sound

class UISound {
public:
    using Player = std::function<void(int sound)>;
    // Installs the player (an empty one silences the kit).
    static void SetPlayer(Player player);
    // Plays a sound once, without looping.
    static void Play(int sound);
};
