// The silent device's record and the real mixer on SDL's dummy driver.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/audio_device.h"

using namespace engine;

namespace {

// Writes a short 16-bit mono WAV of silence.
std::string WriteWav(const std::string& name, int samples = 4410) {
    // The name is fixed, so a file left over from an earlier run is overwritten; each caller
    // removes its own file at the end.
    auto path = std::filesystem::temp_directory_path() / name;
    std::ofstream f(path, std::ios::binary);
    // Both helpers write the integer's bytes as they lie in memory. WAV fields are little-endian,
    // so the header comes out right only on a little-endian host.
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    uint32_t data = samples * 2;
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the fmt chunk and 8 for
    // the data header make 36. The default 4410 samples give 8820 data bytes and a size of 8856.
    f.write("RIFF", 4); u32(36 + data); f.write("WAVE", 4);
    // In order: chunk length, PCM, one channel, sample rate, bytes per second (22050 * 2), bytes
    // per frame, bits per sample.
    f.write("fmt ", 4); u32(16); u16(1); u16(1); u32(22050); u32(44100); u16(2); u16(16);
    f.write("data", 4); u32(data);
    for (int i = 0; i < samples; ++i) u16(0);
    return path.string();
}

}  // namespace

TEST(AudioSilent, RecordsOneShotsPlaysVolumesAndStops) {
    auto dev = AudioDevice::Open(/*silent=*/true);
    ASSERT_TRUE(dev->isSilent());
    std::string path = WriteWav("blockrun_jump.wav");
    auto jump = dev->LoadClip(path);
    ASSERT_TRUE(jump);
    // The clip's name is the file name without directory or extension, and events refer to the
    // clip by it.
    EXPECT_EQ(jump->name(), "blockrun_jump");
    EXPECT_EQ(dev->LoadClip("/nonexistent/clip.ogg"), nullptr);

    AudioSource& se = dev->source(0);
    AudioSource& bgm = dev->source(1);
    se.setVolume(0.5f);
    se.PlayOneShot(jump);
    // The one-shot's own scale multiplies the source volume, so 0.5 * 0.5 is recorded as 0.25.
    se.PlayOneShot(jump, 0.5f);
    se.PlayOneShot(nullptr);  // a missing clip plays nothing
    // Setting the clip or the loop flag records no event; the loop flag shows up in the later Play
    // event.
    bgm.setClip(jump);
    bgm.setLoop(true);
    bgm.setVolume(2.0f);  // clamped
    bgm.Play();
    EXPECT_TRUE(bgm.isPlaying());
    bgm.Stop();
    EXPECT_FALSE(bgm.isPlaying());

    const auto& ev = dev->events();
    // Three events come from each source: volume and two one-shots, then volume, play and stop.
    // The assert ends the test on a shorter list, before the indexing below could run past it.
    ASSERT_EQ(ev.size(), 6u);
    EXPECT_EQ(ev[0].kind, AudioEvent::Volume);
    EXPECT_FLOAT_EQ(ev[0].volume, 0.5f);
    EXPECT_EQ(ev[1].kind, AudioEvent::OneShot);
    EXPECT_EQ(ev[1].clip, "blockrun_jump");
    EXPECT_FLOAT_EQ(ev[1].volume, 0.5f);
    EXPECT_FLOAT_EQ(ev[2].volume, 0.25f);
    EXPECT_EQ(ev[3].kind, AudioEvent::Volume);
    EXPECT_EQ(ev[3].source, 1);
    EXPECT_FLOAT_EQ(ev[3].volume, 1.0f);
    EXPECT_EQ(ev[4].kind, AudioEvent::Play);
    EXPECT_TRUE(ev[4].loop);
    EXPECT_EQ(ev[5].kind, AudioEvent::Stop);
    EXPECT_EQ(ev[5].source, 1);
    std::filesystem::remove(path);
}

TEST(AudioSilent, PlayWithoutClipDoesNothing) {
    auto dev = AudioDevice::Open(true);
    dev->source(1).Play();
    EXPECT_FALSE(dev->source(1).isPlaying());
    EXPECT_TRUE(dev->events().empty());
}

TEST(AudioMixer, FallsBackToSilentWithoutAnAudioDevice) {
    // The variable must be set before Open, since SDL reads it when audio starts.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto dev = AudioDevice::Open();
    EXPECT_TRUE(dev->isSilent());
    unsetenv("SDL_AUDIODRIVER");
}

TEST(AudioMixer, PlaysOnTheDummyDriver) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto dev = AudioDevice::Open();
    // Cleared before the skip below can return, so the setting doesn't leak into later tests in
    // this process.
    unsetenv("SDL_AUDIODRIVER");
    if (dev->isSilent()) GTEST_SKIP() << "no dummy audio driver in this SDL build";
    std::string path = WriteWav("blockrun_tune.wav", 22050);
    auto tune = dev->LoadClip(path);
    ASSERT_TRUE(tune);
    EXPECT_EQ(dev->LoadClip("/nonexistent/x.wav"), nullptr);
    AudioSource& bgm = dev->source(1);
    bgm.setClip(tune);
    // Looping keeps isPlaying true however slowly the test runs.
    bgm.setLoop(true);
    bgm.Play();
    EXPECT_TRUE(bgm.isPlaying());
    bgm.setVolume(0.3f);
    for (int i = 0; i < 40; ++i) dev->source(0).PlayOneShot(tune);  // more than there are channels
    bgm.Stop();
    EXPECT_FALSE(bgm.isPlaying());
    EXPECT_TRUE(dev->events().empty()) << "only the silent device records";
    std::filesystem::remove(path);
}

TEST(AudioMixer, LongClipsAreDecodedWhilePlayedAndGiveTheirSamplesBackWhenReplaced) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto dev = AudioDevice::Open();
    unsetenv("SDL_AUDIODRIVER");
    if (dev->isSilent()) GTEST_SKIP() << "no dummy audio driver in this SDL build";
    // Two pieces of music (each file over the limit) and a short sound.
    const int longSamples = static_cast<int>(AudioDevice::kDecodeOnPlayBytes / 2) + 1000;
    // Samples take two bytes, so half the limit fills it; the extra 1000 samples put the data 2000
    // bytes above.
    std::string pathA = WriteWav("blockrun_music_a.wav", longSamples);
    std::string pathB = WriteWav("blockrun_music_b.wav", longSamples);
    std::string pathShort = WriteWav("blockrun_click.wav", 2205);
    std::string pathBroken = std::filesystem::temp_directory_path() / "blockrun_broken_music.wav";
    {
        // The inner scope closes the stream, so the whole file is on disk before LoadClip reads
        // it.
        std::ofstream f(pathBroken, std::ios::binary);
        f << std::string(AudioDevice::kDecodeOnPlayBytes + 10, 'x');
    }
    auto a = dev->LoadClip(pathA);
    auto b = dev->LoadClip(pathB);
    auto click = dev->LoadClip(pathShort);
    auto broken = dev->LoadClip(pathBroken);
    // Even the broken file yields a clip: at this size decoding is put off, so bad content only
    // shows on Play.
    ASSERT_TRUE(a && b && click && broken);
    EXPECT_FALSE(click->isDecodedOnPlay());
    EXPECT_NE(click->chunk(), nullptr) << "a short sound is decoded when loaded";
    EXPECT_TRUE(a->isDecodedOnPlay());
    EXPECT_EQ(a->chunk(), nullptr) << "music waits until it plays";
    EXPECT_EQ(b->chunk(), nullptr);

    AudioSource& bgm = dev->source(1);
    bgm.setClip(a);
    bgm.setLoop(true);
    bgm.Play();
    EXPECT_TRUE(bgm.isPlaying());
    EXPECT_NE(a->chunk(), nullptr);
    bgm.Play();  // the same clip again keeps its samples
    EXPECT_NE(a->chunk(), nullptr);
    bgm.setClip(b);
    bgm.Play();
    EXPECT_TRUE(bgm.isPlaying());
    EXPECT_NE(b->chunk(), nullptr);
    EXPECT_EQ(a->chunk(), nullptr) << "the replaced music gave its samples back";

    // Music that the other source still plays is kept.
    AudioSource& other = dev->source(0);
    // Both sources now hold b, so moving bgm on to a must not release samples that are still in
    // use.
    other.setClip(b);
    other.setLoop(true);
    other.Play();
    bgm.setClip(a);
    bgm.Play();
    EXPECT_NE(b->chunk(), nullptr);
    EXPECT_TRUE(other.isPlaying());

    // A long file that is no sound plays nothing.
    bgm.setClip(broken);
    // The source was playing a until now; the failed decode must leave it stopped, not still
    // reporting the old music.
    bgm.Play();
    EXPECT_FALSE(bgm.isPlaying());
    EXPECT_EQ(broken->chunk(), nullptr);
    bgm.Stop();
    other.Stop();
    for (const std::string& p : {pathA, pathB, pathShort, pathBroken}) std::filesystem::remove(p);
}
