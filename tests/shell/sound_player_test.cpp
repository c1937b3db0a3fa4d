// The two sound tracks and the audio tables, on the silent device (which records
// what it was asked to play).
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/audio_device.h"
#include "engine/core/engine.h"
#include "engine/platform/screen.h"
#include "engine/resources/audio_clip_loader.h"
#include "shell/app_res.h"
#include "shell/sound_player.h"

using engine::AudioEvent;
using Track = SoundPlayer::Track;

namespace {

// Both audio hooks are pointed at one silent device, so a test reads back through device->events()
// what the tables and tracks asked for. Members are destroyed in reverse order, the device before
// the engine, so TearDown has to clear both hooks while the device still exists.
struct SoundPlayerTest : ::testing::Test {
    engine::Engine engine{std::make_unique<engine::VirtualClock>(1.0 / 60.0)};
    std::unique_ptr<engine::AudioDevice> device = engine::AudioDevice::Open(true);

    void SetUp() override {
        engine::Screen::SetAudio(device.get());
        engine::AudioClipLoader::SetDevice(device.get());
    }
    void TearDown() override {
        // The clips are freed while the loader still has its device, then the engine is reset, and
        // only after that are the pointers to the device dropped.
        AppRes::FreeAudio();
        engine.Reset();
        engine::AudioClipLoader::SetDevice(nullptr);
        engine::Screen::Reset();
    }
};

TEST_F(SoundPlayerTest, InitAudioLoadsEveryTableEntry) {
    AppRes::InitAudio();
    for (size_t i = 0; i < AppRes::audioClips.size(); ++i) EXPECT_TRUE(AppRes::audioClips[i]) << AppRes::SoundFiles[i];
    for (size_t i = 0; i < AppRes::bgmClips.size(); ++i) EXPECT_TRUE(AppRes::bgmClips[i]) << AppRes::BGMFiles[i];
    // Goes through the enum value as an index, so a table whose order drifts from the enum shows
    // up as a wrong clip name.
    EXPECT_EQ(AppRes::audioClips[static_cast<int>(AppRes::Sound::LevelUp)]->name(), "Stinger_01");
    EXPECT_EQ(AppRes::GetClip(AppRes::BGM::Boss)->name(), "Emergency");
}

TEST_F(SoundPlayerTest, EffectsOverlapAndATuneReplacesThePlayingOne) {
    AppRes::InitAudio();
    // Drops whatever was recorded during loading, so ev[0] below is the first jump.
    device->ClearEvents();
    AppRes::Play(AppRes::Sound::Jump, true);  // the loop flag means nothing for effects
    AppRes::Play(AppRes::Sound::Jump);
    AppRes::Play(AppRes::BGM::Home, true);
    AppRes::Play(AppRes::BGM::Boss, false);
    const auto& ev = device->events();
    ASSERT_GE(ev.size(), 4u);
    EXPECT_EQ(ev[0].kind, AudioEvent::OneShot);
    EXPECT_EQ(ev[1].kind, AudioEvent::OneShot);
    EXPECT_EQ(ev[0].clip, "se_jump");
    EXPECT_EQ(ev[0].source, 0);
    SoundPlayer* player = SoundPlayer::Instance();
    EXPECT_EQ(player->gameObject()->name(), "SoundPlayer");
    EXPECT_EQ(player->GetClip(Track::BGM), AppRes::GetClip(AppRes::BGM::Boss));
    EXPECT_FALSE(player->GetAudioSource(Track::BGM)->loop());
    EXPECT_TRUE(player->GetAudioSource(Track::BGM)->isPlaying());
    // The event total is only bounded from below, so the tunes are counted by kind: two plays,
    // both on source 1, while effects go to source 0.
    int plays = 0;
    for (const AudioEvent& e : ev)
        if (e.kind == AudioEvent::Play) {
            ++plays;
            EXPECT_EQ(e.source, 1);
        }
    EXPECT_EQ(plays, 2);
    EXPECT_EQ(ev.back().kind, AudioEvent::Play);
    EXPECT_EQ(ev.back().clip, "Emergency");
    EXPECT_EQ(ev[ev.size() - 2].kind, AudioEvent::Stop);  // the old tune stops first

    SoundPlayer::StopSound(Track::BGM);
    EXPECT_FALSE(player->GetAudioSource(Track::BGM)->isPlaying());
    EXPECT_EQ(player->GetClip(Track::BGM), nullptr);

    // The volume is checked through the next effect, whose event must carry 0.3.
    SoundPlayer::SetVolume(Track::SE, 0.3f);
    AppRes::Play(AppRes::Sound::Coin);
    EXPECT_FLOAT_EQ(device->events().back().volume, 0.3f);
}

TEST_F(SoundPlayerTest, MissingClipsPlayNothing) {
    // Before InitAudio every clip is empty.
    device->ClearEvents();
    AppRes::Play(AppRes::Sound::Decide);
    AppRes::Play(AppRes::BGM::Play01);
    // A path that names no sound must still give a clip value that PlaySound accepts and ignores.
    SoundPlayer::PlaySound(engine::LoadClip("Sounds/SE/no_such_sound"), Track::SE, false);
    EXPECT_TRUE(device->events().empty());
}

}  // namespace
