#pragma once
// The rules and shapes of a procedural plant: a data asset read from JSON.
//
//   {"imgNodes": ["Images/plants/stem_green"], "imgLeaves": ["Images/plants/leaf_round"],
//    "initiator": "F", "ruleFs": [{"rate": 3, "rule": "F[+F]F"}, {"rate": 1, "rule": "F[-F]"}],
//    "ruleGs": [], "angleMin": [0, 0, -25], "angleMax": [0, 0, 25], "distMin": 0.3, "distMax": 0.5,
//    "generations": 2, "thickness": 0.05, "tipScale": 0.5, "leafScale": 1, "leafZOffset": 0}
//
// Pictures are sprite paths ("<deck>/<name>") of one deck (the plant is one mesh on one texture);
// every key is optional and keeps its default when left out. An F or G whose rule list is empty
// is kept as it is when the string is rewritten.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/vector_math.h"
#include "engine/render/texture.h"

namespace engine {
class SpriteDeck;
}

class PlantConfig {
public:
    struct Rule {
        float rate = 1.0f;  // the share of this replacement
        std::string rule;
        std::vector<char> ruleCache;  // the rule in upper case, made on first use

        const std::vector<char>& ToCharArrayRule();
    };

    std::vector<std::string> imgNodes;   // stem segments and tip caps
    std::vector<std::string> imgLeaves;  // leaves
    std::string initiator;
    std::vector<Rule> ruleFs;
    std::vector<Rule> ruleGs;
    engine::Vector3 angleMin{0, 0, 20};
    engine::Vector3 angleMax{0, 0, 20};
    float distMin = 0.5f;
    float distMax = 0.5f;
    int generations = 1;
    float thickness = 0.05f;
    float tipScale = 0.5f;
    float leafScale = 5.0f;
    float leafZOffset = 0.0f;

    // The first rule whose share is at least `rate` (the rate falls by each share passed), the
    // last rule when none is; null for an empty list.
    static Rule* GetRule(std::vector<Rule>& rules, float rate);
    // Turns the rates into shares that add up to 1 (a sum of 0 or less counts as 1), in place.
    static void NormalizeRule(std::vector<Rule>& rules);
    Rule* GetRuleF(float rate) { return GetRule(ruleFs, rate); }
    Rule* GetRuleG(float rate) { return GetRule(ruleGs, rate); }
    void Normalize() {
        NormalizeRule(ruleFs);
        NormalizeRule(ruleGs);
    }

    // The pictures, resolved on first use (null entries for paths that name no sprite).
    const std::vector<const engine::Sprite*>& nodeSprites();
    const std::vector<const engine::Sprite*>& leafSprites();

    // Reads a config; std::runtime_error naming `path` for malformed text or an unknown key.
    static std::shared_ptr<PlantConfig> Parse(const std::string& path, const std::string& text);
    // Loads (once per path; plants sharing a config share one object) the resource at `path`;
    // null when there is none. Throws as Parse for a malformed one.
    static std::shared_ptr<PlantConfig> Load(const std::string& path);
    static void ClearCache();

private:
    void Resolve();
    bool m_resolved = false;
    std::vector<std::shared_ptr<engine::SpriteDeck>> m_decks;  // keep the pictures' textures alive
    std::vector<const engine::Sprite*> m_nodeSprites;
    std::vector<const engine::Sprite*> m_leafSprites;
};
