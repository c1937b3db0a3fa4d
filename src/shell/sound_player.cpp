/*
 * Static calls go through Instance(), which creates the component if none is live, and on to the
 * matching Action method. These fetch the source by track at each call and do nothing when the
 * track has none.
 */
#include "shell/sound_player.h"

#include <algorithm>

#include "engine/audio/audio_device.h"
#include "engine/core/component_registry.h"
#include "engine/platform/screen.h"

ENGINE_REGISTER_COMPONENT(SoundPlayer);

void SoundPlayer::PlaySound(const Clip& clip, Track track, bool isLoop) { Instance()->ActionPlaySound(clip, track, isLoop); }
void SoundPlayer::StopSound(Track track) { Instance()->ActionStopSound(track); }
void SoundPlayer::SetVolume(Track track, float volume) { Instance()->ActionSetVolume(track, volume); }

// The enum value is the source index, SE 0 and BGM 1. A value cast from outside that range gives
// null, which callers must test.
engine::AudioSource* SoundPlayer::GetAudioSource(Track track) {
    const int i = static_cast<int>(track);
    return i >= 0 && i < NumOfTracks ? &engine::Screen::audio().source(i) : nullptr;
}

SoundPlayer::Clip SoundPlayer::GetClip(Track track) {
    engine::AudioSource* s = GetAudioSource(track);
    return s ? s->clip() : nullptr;
}

void SoundPlayer::ActionPlaySound(const Clip& clip, Track track, bool isLoop) {
    // A null clip returns before the source is touched, so the current music plays on.
    if (!clip) return;
    engine::AudioSource* s = GetAudioSource(track);
    if (!s) return;
    // One-shots ignore isLoop and leave the source's assigned clip alone.
    if (track == Track::SE) {
        s->PlayOneShot(clip);
        return;
    }
    s->Stop();
    s->setClip(nullptr);
    s->setClip(clip);
    s->setLoop(isLoop);
    s->Play();
}

void SoundPlayer::ActionStopSound(Track track) {
    engine::AudioSource* s = GetAudioSource(track);
    if (!s) return;
    s->Stop();
    s->setClip(nullptr);
}

void SoundPlayer::ActionSetVolume(Track track, float volume) {
    engine::AudioSource* s = GetAudioSource(track);
    if (s) s->setVolume(std::clamp(volume, 0.0f, 1.0f));
}
