#pragma once
// Sound output on SDL2_mixer, or a silent stand-in that records what was asked.
//
// The device has two sources. Each source plays one clip of its own (Play,
// optionally looping; a new Play replaces it) and any number of overlapping
// one-shots (PlayOneShot). A source's volume (0..1) scales both, including
// one-shots already playing.
//
// Long clips (music: files over AudioDevice::kDecodeOnPlayBytes) are decoded when
// they are first played rather than when loaded, and a source's previous long clip
// gives its samples back once another clip replaces it; so only the music that
// plays is held decoded.
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {

class AudioDevice;

class AudioClip {
public:
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    Mix_Chunk* chunk() const { return chunk_; }
    // Whether the samples are decoded only while the clip plays (a long clip).
    bool isDecodedOnPlay() const { return decodeOnPlay_; }

private:
    friend class AudioDevice;
    AudioClip(std::string path, std::string name, Mix_Chunk* chunk, bool decodeOnPlay = false)
        : path_(std::move(path)), name_(std::move(name)), chunk_(chunk), decodeOnPlay_(decodeOnPlay) {}
    // Decodes a long clip's samples when they are not held (false when the file cannot be).
    bool Decode();
    // Gives a long clip's samples back (the clip must not be playing).
    void Release();
    std::string path_, name_;
    Mix_Chunk* chunk_ = nullptr;
    bool decodeOnPlay_ = false;
    bool decodeFailed_ = false;
};

// One request the device received (kept by the silent device).
struct AudioEvent {
    enum Kind { OneShot, Play, Stop, Volume } kind;
    int source = 0;
    std::string clip;   // clip name, empty for Stop and Volume
    float volume = 1;   // effective volume of the sound (source volume x scale), or the new volume
    bool loop = false;
};

class AudioSource {
public:
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
    void setClip(std::shared_ptr<AudioClip> clip) { clip_ = std::move(clip); }
    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    void setLoop(bool loop) { loop_ = loop; }
    bool loop() const { return loop_; }
    // Plays the source's clip from the start (nothing without a clip).
    void Play();
    // Stops the clip and the one-shots of this source.
    void Stop();
    void setVolume(float v);
    float volume() const { return volume_; }
    // Whether the source's own clip is playing.
    bool isPlaying() const;

private:
    friend class AudioDevice;
    AudioDevice* device_ = nullptr;
    int index_ = 0;
    std::shared_ptr<AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
    bool playing_ = false;  // for the silent device
};

class AudioDevice {
public:
    static constexpr int kSources = 2;
    // Clips whose file is larger are decoded only while they play (see above).
    static constexpr long long kDecodeOnPlayBytes = 256 * 1024;

    // Opens the sound output; with `silent`, or when no audio device can be
    // opened (logged on stderr), the silent device.
    static std::unique_ptr<AudioDevice> Open(bool silent = false);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool isSilent() const { return silent_; }
    // Loads a wav or ogg file; the name is the file name without folder and
    // extension. Returns nullptr (with a log line) when it cannot be read.
    std::shared_ptr<AudioClip> LoadClip(const std::string& path);

    AudioSource& source(int index) { return sources_[index < 0 ? 0 : index >= kSources ? kSources - 1 : index]; }

    // What was asked of the device, oldest first (silent device only).
    const std::vector<AudioEvent>& events() const { return events_; }
    void ClearEvents() { events_.clear(); }

private:
    friend class AudioSource;
    explicit AudioDevice(bool silent);
    void DoOneShot(AudioSource& s, AudioClip& clip, float scale);
    void DoPlay(AudioSource& s);
    void DoStop(AudioSource& s);
    void DoVolume(AudioSource& s);
    bool DoIsPlaying(const AudioSource& s) const;

    bool silent_;
    AudioSource sources_[kSources];
    std::vector<AudioEvent> events_;
    static constexpr int kChannels = 18;
    int oneShotOwner_[kChannels];
    float oneShotScale_[kChannels];
    // The clip each source's channel was last given (to release a replaced long clip).
    std::shared_ptr<AudioClip> channelClip_[kSources];
};

}  // namespace engine
