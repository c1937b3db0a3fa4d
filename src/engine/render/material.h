#pragma once
// A material is a plain bag of values that a draw routine reads by name.
// The "shader" is the name of the C++ routine meant to interpret it.
#include <map>
#include <string>

#include "engine/render/render_types.h"

namespace engine {

class Texture;
class TextureArray;

struct Material {
    std::string shader;
    std::map<std::string, float> floats;
    std::map<std::string, RColor> colors;
    std::map<std::string, Texture*> textures;
    std::map<std::string, TextureArray*> textureArrays;  // layered pictures (borrowed)

    float GetFloat(const std::string& key, float fallback = 0.0f) const {
        auto it = floats.find(key);
        return it == floats.end() ? fallback : it->second;
    }
    RColor GetColor(const std::string& key, RColor fallback = RColor::White()) const {
        auto it = colors.find(key);
        return it == colors.end() ? fallback : it->second;
    }
    Texture* GetTexture(const std::string& key) const {
        auto it = textures.find(key);
        return it == textures.end() ? nullptr : it->second;
    }
    void SetFloat(const std::string& key, float v) { floats[key] = v; }
    void SetColor(const std::string& key, RColor c) { colors[key] = c; }
    void SetTexture(const std::string& key, Texture* t) { textures[key] = t; }
    TextureArray* GetTextureArray(const std::string& key) const {
        auto it = textureArrays.find(key);
        return it == textureArrays.end() ? nullptr : it->second;
    }
    // Binds (or, with null, unbinds) a texture array.
    void SetTextureArray(const std::string& key, TextureArray* t) {
        if (t)
            textureArrays[key] = t;
        else
            textureArrays.erase(key);
    }
    bool HasFloat(const std::string& key) const { return floats.count(key) != 0; }
    bool HasColor(const std::string& key) const { return colors.count(key) != 0; }
};

}  // namespace engine
