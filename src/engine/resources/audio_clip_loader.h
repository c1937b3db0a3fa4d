#pragma once
// Audio clips as resources: "Sounds/SE/se_select" is assets/Sounds/SE/se_select.wav
// (or .ogg), found through the resource store's path rules and loaded by the
// current audio device. Clips are cached per device, store and path.
//
// The current device is the one given to SetDevice (the runner's); without
// one, a silent device is opened on first use, whose clips play by recording
// what was asked (AudioDevice::events()).
#include <memory>
#include <string>

#include "engine/audio/audio_device.h"

namespace engine {

class ResourceStore;

class AudioClipLoader {
public:
    static constexpr std::initializer_list<const char*> Extensions = {".wav", ".ogg"};

    // Makes `device` current (borrowed; it must outlive its use here) and forgets the
    // cached clips of the previous one. Null: back to the silent device of our own.
    static void SetDevice(AudioDevice* device);
    static AudioDevice& device();

    // The clip at a resource path; null when there is no such file or it cannot be read (logged).
    static std::shared_ptr<AudioClip> LoadClip(const std::string& path);
    static std::shared_ptr<AudioClip> LoadClip(const std::string& path, ResourceStore& store);

    // Forgets one cached clip / every cached clip.
    static void Release(const std::string& path);
    static void ClearCache();
};

// Shorthand for AudioClipLoader::LoadClip.
inline std::shared_ptr<AudioClip> LoadClip(const std::string& path) { return AudioClipLoader::LoadClip(path); }

}  // namespace engine
