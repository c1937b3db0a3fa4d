#pragma once
// The game's two sound tracks on the sound output: sound effects, played
// one-shot on top of each other, and one music clip at a time (a new tune
// replaces the playing one). Lives on an object named "SoundPlayer" for the
// whole process. Its two sources are the sound output's two sources, looked
// up at each use so a replaced output (a new runner, a test) is never stale.
#include <memory>

#include "shell/singleton_behaviour.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

class SoundPlayer : public SingletonBehaviour<SoundPlayer> {
public:
    static constexpr int NumOfTracks = 2;
    enum class Track : int { SE = 0, BGM = 1 };

    using Clip = std::shared_ptr<engine::AudioClip>;

    static void PlaySound(const Clip& clip, Track track, bool isLoop);
    static void StopSound(Track track);
    static void SetVolume(Track track, float volume);

    engine::AudioSource* GetAudioSource(Track track);
    Clip GetClip(Track track);

    void ActionPlaySound(const Clip& clip, Track track, bool isLoop);
    void ActionStopSound(Track track);
    void ActionSetVolume(Track track, float volume);
};
