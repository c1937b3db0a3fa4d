/*
 * Turns requests made on a source into SDL2_mixer channel calls or, on a silent device, into
 * recorded events. A source forwards to its device's Do methods, which first branch on silent_.
 * Channels 0 and 1 carry the sources' own clips; channels 2 to 17 are shared by one-shots, with
 * oneShotOwner_ and oneShotScale_ remembering who started each and how loud. The file-wide
 * g_mixerOpen flag tells clips, which may outlive the device, whether their samples can still be
 * freed or decoded.
 */
#include "engine/audio/audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace engine {

namespace {
// Set while the mixer is open; chunks freed after it closed are left to the OS.
bool g_mixerOpen = false;

// Adding 0.5 before the cast rounds to nearest: 0.7 gives 89.6 + 0.5 = 90.1, so 90 of SDL_mixer's
// 128.
int ToMixVolume(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }
}  // namespace

AudioClip::~AudioClip() {
    if (chunk_ && g_mixerOpen) Mix_FreeChunk(chunk_);
}

// A clip decoded earlier returns at once, so callers can run this before each play. A closed mixer
// is not recorded as a failure, whereas a file that fails to load is never tried again.
bool AudioClip::Decode() {
    if (chunk_) return true;
    if (decodeFailed_ || !g_mixerOpen) return false;
    chunk_ = Mix_LoadWAV(path_.c_str());
    if (!chunk_) {
        // Said once; the clip stays silent.
        decodeFailed_ = true;
        std::fprintf(stderr, "audio: cannot load clip %s: %s\n", path_.c_str(), Mix_GetError());
    }
    return chunk_ != nullptr;
}

// Clips decoded at load time keep their samples. For a long clip, the null chunk_ makes the next
// Decode read the file again.
void AudioClip::Release() {
    if (!decodeOnPlay_ || !chunk_) return;
    if (g_mixerOpen) Mix_FreeChunk(chunk_);
    chunk_ = nullptr;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float scale) {
    if (!clip || !device_) return;
    device_->DoOneShot(*this, *clip, scale);
}

void AudioSource::Play() {
    if (!clip_ || !device_) return;
    device_->DoPlay(*this);
}

void AudioSource::Stop() {
    if (device_) device_->DoStop(*this);
}

// The clamped value is stored even without a device, so the mixing code can rely on 0..1.
void AudioSource::setVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    if (device_) device_->DoVolume(*this);
}

bool AudioSource::isPlaying() const { return device_ && device_->DoIsPlaying(*this); }

AudioDevice::AudioDevice(bool silent) : silent_(silent) {
    for (int i = 0; i < kSources; ++i) {
        sources_[i].device_ = this;
        sources_[i].index_ = i;
    }
    // Owner -1 matches no source index, so DoStop and DoVolume skip channels that have not carried
    // a one-shot.
    std::fill(std::begin(oneShotOwner_), std::end(oneShotOwner_), -1);
    std::fill(std::begin(oneShotScale_), std::end(oneShotScale_), 1.0f);
}

std::unique_ptr<AudioDevice> AudioDevice::Open(bool silent) {
    if (silent) return std::unique_ptr<AudioDevice>(new AudioDevice(true));
    // The mixer is global to the process, so one audible device may exist at a time; further ones
    // fall back to silent.
    if (g_mixerOpen) {
        std::fprintf(stderr, "audio: the device is already open; using silent audio\n");
        return std::unique_ptr<AudioDevice>(new AudioDevice(true));
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "audio: no audio device (%s); using silent audio\n", SDL_GetError());
        return std::unique_ptr<AudioDevice>(new AudioDevice(true));
    }
    Mix_Init(MIX_INIT_OGG);
    // The game's sounds are all 22050 Hz: mixing at that rate keeps every decoded clip at half the
    // size it would take at 44100 Hz, with nothing lost.
    if (Mix_OpenAudio(22050, MIX_DEFAULT_FORMAT, 2, 512) != 0) {
        std::fprintf(stderr, "audio: cannot open the audio device (%s); using silent audio\n", Mix_GetError());
        // Undoes the two initialisations above in reverse order, since a silent device's
        // destructor does not touch SDL.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::unique_ptr<AudioDevice>(new AudioDevice(true));
    }
    g_mixerOpen = true;
    Mix_AllocateChannels(kChannels);
    // Channel i (< kSources) is source i's own clip; the rest take one-shots.
    Mix_ReserveChannels(kSources);
    // Tag 1 names the one-shot channels, so Mix_GroupOldest(1) in DoOneShot cannot pick a source's
    // own channel.
    Mix_GroupChannels(kSources, kChannels - 1, 1);
    return std::unique_ptr<AudioDevice>(new AudioDevice(false));
}

AudioDevice::~AudioDevice() {
    if (!silent_) {
        // The order matters: playback halts before samples go, and the clip references are dropped
        // while g_mixerOpen is still true, so clips held only here free their chunks before the
        // mixer closes. Left to member destruction, they would be released after the flag is
        // cleared and skip Mix_FreeChunk.
        Mix_HaltChannel(-1);
        for (auto& s : sources_) s.clip_.reset();
        for (auto& c : channelClip_) c.reset();
        Mix_CloseAudio();
        g_mixerOpen = false;
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

std::shared_ptr<AudioClip> AudioDevice::LoadClip(const std::string& path) {
    std::string name = std::filesystem::path(path).stem().string();
    if (!std::ifstream(path, std::ios::binary)) {
        std::fprintf(stderr, "audio: cannot read clip %s\n", path.c_str());
        return nullptr;
    }
    // Silent clips need only a file that opens; the contents are not decoded or checked.
    if (silent_) {
        return std::shared_ptr<AudioClip>(new AudioClip(path, name, nullptr));
    }
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(path, ec);
    // A file of exactly 262144 bytes is still decoded now, as is one whose size cannot be read. A
    // longer file that cannot be decoded is reported at its first play, not here.
    if (!ec && static_cast<long long>(bytes) > kDecodeOnPlayBytes)
        return std::shared_ptr<AudioClip>(new AudioClip(path, name, nullptr, true));
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        std::fprintf(stderr, "audio: cannot load clip %s: %s\n", path.c_str(), Mix_GetError());
        return nullptr;
    }
    return std::shared_ptr<AudioClip>(new AudioClip(path, name, chunk));
}

void AudioDevice::DoOneShot(AudioSource& s, AudioClip& clip, float scale) {
    scale = std::clamp(scale, 0.0f, 1.0f);
    if (silent_) {
        events_.push_back({AudioEvent::OneShot, s.index_, clip.name(), s.volume_ * scale, false});
        return;
    }
    if (!clip.Decode()) return;
    // Channel -1 asks for a free unreserved channel, which leaves the sources' own two alone.
    int ch = Mix_PlayChannel(-1, clip.chunk(), 0);
    if (ch < 0) {
        // All one-shot channels busy: the oldest takes the new sound.
        ch = Mix_GroupOldest(1);
        if (ch < kSources) return;
        Mix_HaltChannel(ch);
        ch = Mix_PlayChannel(ch, clip.chunk(), 0);
        if (ch < 0) return;
    }
    // The entries outlive the sound and stay until the channel is reused or its owner is stopped.
    // Keeping the scale apart lets DoVolume recompute the product later.
    oneShotOwner_[ch] = s.index_;
    oneShotScale_[ch] = scale;
    Mix_Volume(ch, ToMixVolume(s.volume_ * scale));
}

void AudioDevice::DoPlay(AudioSource& s) {
    if (silent_) {
        s.playing_ = true;
        events_.push_back({AudioEvent::Play, s.index_, s.clip_->name(), s.volume_, s.loop_});
        return;
    }
    // Halting comes first because Release frees the samples, which must not be playing on this
    // channel.
    Mix_HaltChannel(s.index_);
    // The long clip this channel played before gives its samples back, unless the other
    // source plays it too.
    std::shared_ptr<AudioClip>& previous = channelClip_[s.index_];
    if (previous && previous != s.clip_ && previous->isDecodedOnPlay()) {
        // One chunk can be heard on several channels, so the other source and the one-shots are
        // both checked before it is freed.
        bool elsewhere = false;
        for (int i = 0; i < kSources; ++i)
            if (i != s.index_ && channelClip_[i] == previous && Mix_Playing(i)) elsewhere = true;
        for (int ch = kSources; ch < kChannels; ++ch)
            if (Mix_Playing(ch) && Mix_GetChunk(ch) == previous->chunk()) elsewhere = true;
        if (!elsewhere) previous->Release();
    }
    // Holding the clip here keeps it alive while it plays, even if setClip drops the source's
    // reference. When Decode then fails, the channel simply stays halted.
    previous = s.clip_;
    if (!s.clip_->Decode()) return;
    Mix_Volume(s.index_, ToMixVolume(s.volume_));
    Mix_PlayChannel(s.index_, s.clip_->chunk(), s.loop_ ? -1 : 0);
}

// A stopped long clip stays decoded; its samples go when DoPlay switches this source to another
// clip.
void AudioDevice::DoStop(AudioSource& s) {
    if (silent_) {
        s.playing_ = false;
        events_.push_back({AudioEvent::Stop, s.index_, "", s.volume_, false});
        return;
    }
    Mix_HaltChannel(s.index_);
    for (int ch = kSources; ch < kChannels; ++ch)
        if (oneShotOwner_[ch] == s.index_) {
            Mix_HaltChannel(ch);
            oneShotOwner_[ch] = -1;
        }
}

// One-shots keep their own scale: source volume 0.5 with scale 0.5 gives 0.25, mixer volume 32.
void AudioDevice::DoVolume(AudioSource& s) {
    if (silent_) {
        events_.push_back({AudioEvent::Volume, s.index_, "", s.volume_, false});
        return;
    }
    Mix_Volume(s.index_, ToMixVolume(s.volume_));
    for (int ch = kSources; ch < kChannels; ++ch)
        if (oneShotOwner_[ch] == s.index_ && Mix_Playing(ch)) Mix_Volume(ch, ToMixVolume(s.volume_ * oneShotScale_[ch]));
}

// One-shots do not count. On a silent device nothing ends by itself, so a non-looping clip reports
// playing until Stop.
bool AudioDevice::DoIsPlaying(const AudioSource& s) const {
    if (silent_) return s.playing_;
    return Mix_Playing(s.index_) != 0;
}

}  // namespace engine
