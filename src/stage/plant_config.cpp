/*
 * Reads plant settings from JSON, picks rewriting rules by weight and looks up the pictures. Load
 * goes through a cache keyed by path and hands the text to Parse, which checks the type of each
 * value and stops at the first error. Sprites are looked up later, on the first request for either
 * picture list. Because plants share the cached object, normalized rates and resolved pictures are
 * shared as well. NormalizeRule has to run before GetRule is given a draw from 0 to 1.
 */
#include "stage/plant_config.h"

#include <cctype>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/resources/resource_store.h"
#include "engine/resources/sprite_deck_loader.h"

namespace {

using nlohmann::json;

// Builds messages that lead to the exact spot, such as "<path>: ruleFs[1].rate: expected a
// number".
[[noreturn]] void Fail(const std::string& path, const std::string& where, const std::string& what) {
    throw std::runtime_error(path + ": " + where + ": " + what);
}

float Number(const std::string& path, const std::string& at, const json& v) {
    if (!v.is_number()) Fail(path, at, "expected a number");
    return v.get<float>();
}

engine::Vector3 Vec(const std::string& path, const std::string& at, const json& v) {
    if (!v.is_array() || v.size() < 2 || v.size() > 3) Fail(path, at, "expected [x, y(, z)]");
    engine::Vector3 r{0, 0, 0};
    r.x = Number(path, at, v[0]);
    r.y = Number(path, at, v[1]);
    // With two elements z stays 0, which for an angle limit means no turn, since the plant uses z
    // alone.
    if (v.size() == 3) r.z = Number(path, at, v[2]);
    return r;
}

std::vector<std::string> Texts(const std::string& path, const std::string& at, const json& v) {
    if (!v.is_array()) Fail(path, at, "expected a list of sprite paths");
    std::vector<std::string> out;
    for (const json& e : v) {
        if (!e.is_string()) Fail(path, at, "expected a list of sprite paths");
        out.push_back(e.get<std::string>());
    }
    return out;
}

std::vector<PlantConfig::Rule> Rules(const std::string& path, const std::string& at, const json& v) {
    if (!v.is_array()) Fail(path, at, "expected a list of rules");
    std::vector<PlantConfig::Rule> out;
    for (size_t i = 0; i < v.size(); ++i) {
        const std::string where = at + "[" + std::to_string(i) + "]";
        const json& e = v[i];
        if (!e.is_object()) Fail(path, where, "expected {\"rate\", \"rule\"}");
        // Missing keys keep the defaults, rate 1 and an empty rule; an empty rule deletes its
        // letter when the string is rewritten.
        PlantConfig::Rule r;
        for (auto it = e.begin(); it != e.end(); ++it) {
            if (it.key() == "rate") r.rate = Number(path, where + ".rate", *it);
            else if (it.key() == "rule") {
                if (!it->is_string()) Fail(path, where + ".rule", "expected text");
                r.rule = it->get<std::string>();
            } else Fail(path, where + "." + it.key(), "unknown key");
        }
        out.push_back(std::move(r));
    }
    return out;
}

std::map<std::string, std::shared_ptr<PlantConfig>>& Cache() {
    static std::map<std::string, std::shared_ptr<PlantConfig>> cache;
    return cache;
}

}  // namespace

const std::vector<char>& PlantConfig::Rule::ToCharArrayRule() {
    // The upper-case copy is made once, so changing rule after the first call has no effect on the
    // result.
    if (ruleCache.empty() && !rule.empty()) {
        ruleCache.reserve(rule.size());
        // toupper is undefined for negative values other than EOF, hence the cast to unsigned
        // char.
        for (char c : rule) ruleCache.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
    return ruleCache;
}

PlantConfig::Rule* PlantConfig::GetRule(std::vector<Rule>& rules, float rate) {
    if (rules.empty()) return nullptr;
    // With shares 0.75 and 0.25, a draw of 0.5 takes the first rule; 0.8 passes it, leaves 0.05
    // and takes the second.
    for (Rule& r : rules) {
        if (r.rate >= rate) return &r;
        rate -= r.rate;
    }
    // Rounding can leave a remainder above the last share, so the last rule catches it. The
    // pointer refers into the caller's vector and lasts as long as its elements stay put.
    return &rules.back();
}

void PlantConfig::NormalizeRule(std::vector<Rule>& rules) {
    if (rules.empty()) return;
    float sum = 0.0f;
    for (const Rule& r : rules) sum += r.rate;
    // Written as a negation so that a NaN sum is caught too. Rates 0 and 0 end up as 1 and 0.
    if (!(sum > 0.0f)) sum = 1.0f;
    float others = 0.0f;
    for (size_t i = 1; i < rules.size(); ++i) {
        rules[i].rate /= sum;
        others += rules[i].rate;
    }
    // The first rule takes what the others leave, which keeps rounding from spoiling the total:
    // rates 3 and 1 become 0.25 for the second, then 0.75 for the first. A single rule gets 1
    // whatever its rate.
    rules[0].rate = 1.0f - others;
}

void PlantConfig::Resolve() {
    if (m_resolved) return;
    // Set up front, so paths that find nothing are not tried again and later edits to the path
    // lists are ignored.
    m_resolved = true;
    std::map<std::string, std::shared_ptr<engine::SpriteDeck>> decks;
    auto resolve = [&](const std::vector<std::string>& paths, std::vector<const engine::Sprite*>& out) {
        out.clear();
        for (const std::string& p : paths) {
            // The last slash splits deck from name: "Images/plants/leaf_round" is "leaf_round" in
            // the deck "Images/plants".
            const size_t slash = p.rfind('/');
            const engine::Sprite* sprite = nullptr;
            if (slash != std::string::npos) {
                const std::string deckPath = p.substr(0, slash);
                auto it = decks.find(deckPath);
                // A null deck is stored as well, so several pictures from a missing deck cost one
                // load attempt.
                if (it == decks.end()) it = decks.emplace(deckPath, engine::LoadSpriteDeck(deckPath)).first;
                if (it->second) sprite = it->second->Find(p.substr(slash + 1));
            }
            // Null entries are kept, so a missing picture still holds its place in the random
            // pick.
            out.push_back(sprite);
        }
    };
    resolve(imgNodes, m_nodeSprites);
    resolve(imgLeaves, m_leafSprites);
    // The sprite lists hold raw pointers, so the decks must outlive this local map.
    for (auto& [path, deck] : decks)
        if (deck) m_decks.push_back(deck);
}

const std::vector<const engine::Sprite*>& PlantConfig::nodeSprites() {
    Resolve();
    return m_nodeSprites;
}

const std::vector<const engine::Sprite*>& PlantConfig::leafSprites() {
    Resolve();
    return m_leafSprites;
}

std::shared_ptr<PlantConfig> PlantConfig::Parse(const std::string& path, const std::string& text) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        // Rethrown as runtime_error, since the JSON library's exceptions do not derive from it and
        // lack the resource path.
        Fail(path, "json", e.what());
    }
    if (!doc.is_object()) Fail(path, "root", "expected an object");
    auto c = std::make_shared<PlantConfig>();
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& k = it.key();
        const json& v = *it;
        if (k == "imgNodes") c->imgNodes = Texts(path, k, v);
        else if (k == "imgLeaves") c->imgLeaves = Texts(path, k, v);
        else if (k == "initiator") {
            if (!v.is_string()) Fail(path, k, "expected text");
            c->initiator = v.get<std::string>();
        } else if (k == "ruleFs") c->ruleFs = Rules(path, k, v);
        else if (k == "ruleGs") c->ruleGs = Rules(path, k, v);
        else if (k == "angleMin") c->angleMin = Vec(path, k, v);
        else if (k == "angleMax") c->angleMax = Vec(path, k, v);
        else if (k == "distMin") c->distMin = Number(path, k, v);
        else if (k == "distMax") c->distMax = Number(path, k, v);
        else if (k == "generations") {
            // A value written as 2.0 is refused too, because the parser stores it as floating
            // point.
            if (!v.is_number_integer()) Fail(path, k, "expected an integer");
            c->generations = v.get<int>();
        } else if (k == "thickness") c->thickness = Number(path, k, v);
        else if (k == "tipScale") c->tipScale = Number(path, k, v);
        else if (k == "leafScale") c->leafScale = Number(path, k, v);
        else if (k == "leafZOffset") c->leafZOffset = Number(path, k, v);
        else Fail(path, k, "unknown key");
    }
    return c;
}

std::shared_ptr<PlantConfig> PlantConfig::Load(const std::string& path) {
    if (path.empty()) return nullptr;
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::optional<std::string> text = engine::ResourceStore::Shared().LoadText(path);
    // Neither a missing resource nor a parse error enters the cache, so a later call tries again.
    if (!text) return nullptr;
    auto config = Parse(path, *text);
    cache[path] = config;
    return config;
}

// Plants keep the config they already hold; the next Load of a path builds a new object.
void PlantConfig::ClearCache() { Cache().clear(); }
