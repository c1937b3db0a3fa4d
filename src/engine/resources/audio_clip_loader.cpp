/*
 * Finds audio files by resource path, has the current device load them and shares the resulting
 * clips through one process-wide cache. Cache keys join the store's root and the path, so the same
 * path under two roots gives two entries.
 */
#include "engine/resources/audio_clip_loader.h"

#include <map>

#include "engine/debug_log.h"
#include "engine/resources/resource_store.h"

namespace engine {

namespace {
struct State {
    AudioDevice* device = nullptr;
    std::unique_ptr<AudioDevice> own;
    std::map<std::string, std::shared_ptr<AudioClip>> clips;  // store root + '\n' + path
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void AudioClipLoader::SetDevice(AudioDevice* device) {
    State& s = S();
    // Setting the current device again keeps the cache, but null clears it even when no device was
    // set.
    if (s.device == device && device) return;
    s.clips.clear();
    s.device = device;
}

AudioDevice& AudioClipLoader::device() {
    State& s = S();
    if (s.device) return *s.device;
    // Opened once and kept, so a later SetDevice(nullptr) returns to this same device.
    if (!s.own) s.own = AudioDevice::Open(true);
    return *s.own;
}

std::shared_ptr<AudioClip> AudioClipLoader::LoadClip(const std::string& path) {
    return LoadClip(path, ResourceStore::Shared());
}

std::shared_ptr<AudioClip> AudioClipLoader::LoadClip(const std::string& path, ResourceStore& store) {
    State& s = S();
    std::string key = store.Root() + '\n' + path;
    if (auto it = s.clips.find(key); it != s.clips.end()) return it->second;
    auto file = store.ResolveFile(path, Extensions);
    if (!file) {
        DebugLogError("audio clip not found: " + path);
        return nullptr;
    }
    auto clip = device().LoadClip(*file);
    // A failed load is not cached, so the next call tries the file again.
    if (clip) s.clips[key] = clip;
    return clip;
}

void AudioClipLoader::Release(const std::string& path) {
    auto& m = S().clips;
    for (auto it = m.begin(); it != m.end();) {
        auto nl = it->first.find('\n');
        // Only the part after the newline is compared, so the path is dropped for whichever store
        // root loaded it.
        if (it->first.compare(nl + 1, std::string::npos, path) == 0)
            it = m.erase(it);
        else
            ++it;
    }
}

void AudioClipLoader::ClearCache() { S().clips.clear(); }

}  // namespace engine
