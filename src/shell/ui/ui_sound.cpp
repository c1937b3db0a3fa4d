/*
 * Holds the kit's sound player in one function-local static, built on first use.
 */
#include "shell/ui/ui_sound.h"

namespace {
UISound::Player& Slot() {
    static UISound::Player player;
    return player;
}
}  // namespace

void UISound::SetPlayer(Player player) { Slot() = std::move(player); }

void UISound::Play(int sound) {
    if (Slot()) Slot()(sound);
}
