// Templates: loading and checking, instantiation, cloning with reference remapping, round trips.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"

using namespace engine;

namespace {

// Checks how JSON templates become trees of objects and components, and how live objects are
// cloned or written back as JSON. Components declare their fields by name, and those names serve
// parsing, instantiation, cloning and serialising alike. Object references are written as paths
// and turned into handles once the tree exists. The fixture serves template text from a map the
// tests can change, which lets them cover overrides, caching and errors without files on disk.
enum class Mood { Calm = 0, Angry = 1, Sleepy = 2 };

// Holds a field of each kind the templates here use: numbers, text, enum, vectors, colours, lists
// and handles. The initial values matter, because a field absent from the JSON keeps them.
class Mover : public Component {
public:
    int m_Count = 1;
    // The template gives 9000000000, which does not fit in 32 bits, so a conversion through int
    // would show.
    std::int64_t m_Id = 0;
    float m_Speed = 1.5f;
    bool m_Loop = false;
    std::string m_Label = "none";
    Mood m_Mood = Mood::Calm;
    Vector2 m_Dir{1, 0};
    Vector3 m_Offset;
    Color m_Tint = Color::white();
    std::vector<int> m_Steps;
    std::vector<float> m_Weights;
    std::vector<std::string> m_Names;
    std::vector<Vector2> m_Path;
    std::vector<Color> m_Palette;
    // std::vector<bool> packs its elements and yields no real bool references, so it cannot be
    // handled quite like the other lists.
    std::vector<bool> m_Flags;
    Handle<GameObject> target;
    Handle<Transform> anchor;
    std::vector<Handle<GameObject>> waypoints;
    // Seen at Awake: every field and reference is set by then.
    float speedAtAwake = -1;
    bool targetAtAwake = false;

    void Awake() override {
        speedAtAwake = m_Speed;
        targetAtAwake = static_cast<bool>(target);
    }
    // Ties each JSON key to its member. A key that is not declared here is reported as an unknown
    // field, so a new member needs its line before a template can set it.
    static void DeclareFields(FieldList& f) {
        f.Add("m_Count", &Mover::m_Count);
        f.Add("m_Id", &Mover::m_Id);
        f.Add("m_Speed", &Mover::m_Speed);
        f.Add("m_Loop", &Mover::m_Loop);
        f.Add("m_Label", &Mover::m_Label);
        f.Add("m_Mood", &Mover::m_Mood);
        f.Add("m_Dir", &Mover::m_Dir);
        f.Add("m_Offset", &Mover::m_Offset);
        f.Add("m_Tint", &Mover::m_Tint);
        f.Add("m_Steps", &Mover::m_Steps);
        f.Add("m_Weights", &Mover::m_Weights);
        f.Add("m_Names", &Mover::m_Names);
        f.Add("m_Path", &Mover::m_Path);
        f.Add("m_Palette", &Mover::m_Palette);
        f.Add("m_Flags", &Mover::m_Flags);
        f.Add("target", &Mover::target);
        f.Add("anchor", &Mover::anchor);
        f.Add("waypoints", &Mover::waypoints);
    }
};
// Makes the type known under the name that templates give in "type".
ENGINE_REGISTER_COMPONENT(Mover);

// A derived component declares its base's fields first.
class FastMover : public Mover {
public:
    float boost = 2;
    // Written in JSON as the path of an object; the handle takes the Mover found on that object,
    // and instantiation fails if there is none.
    Handle<Mover> buddy;
    static void DeclareFields(FieldList& f) {
        // Without this call the inherited keys, such as m_Speed, would be unknown on a FastMover.
        Mover::DeclareFields(f);
        f.Add("boost", &FastMover::boost);
        f.Add("buddy", &FastMover::buddy);
    }
};
ENGINE_REGISTER_COMPONENT(FastMover);

class Plain : public Component {};
ENGINE_REGISTER_COMPONENT(Plain);

// Deliberately not registered, so that cloning an object which carries it can be shown to fail.
class Unregistered : public Component {};

// Paths start at the template's root: "Body/Arm" is the grandchild, "." the root itself, and null
// an empty handle. Two-number positions and scales leave z at 0 and 1, a three-number colour gets
// alpha 1, and m_Mood is given as the enum's number. The Body child is inactive, which puts Arm in
// an inactive subtree although Arm itself is not marked.
const char* kEnemy = R"({
  "name": "Enemy", "layer": "CharaWalk", "tag": "Enemy",
  "position": [1, 2], "rotation": 30, "scale": [2, 3],
  "components": [
    {"type": "Mover", "m_Count": 4, "m_Id": 9000000000, "m_Speed": 2.5, "m_Loop": true, "m_Label": "grunt",
     "m_Mood": 2, "m_Dir": [0, 1], "m_Offset": {"x": 1, "y": 2, "z": 3}, "m_Tint": "#FF000080",
     "m_Steps": [1, 2, 3], "m_Weights": [0.5], "m_Names": ["a", "b"], "m_Path": [[0, 0], [1, 1]],
     "m_Palette": [[1, 0, 0], [0, 1, 0, 0.5]], "m_Flags": [true, false],
     "target": "Body/Arm", "anchor": ".", "waypoints": ["Body", null, "Body/Arm"]}
  ],
  "children": [
    {"name": "Body", "active": false, "children": [
      {"name": "Arm", "components": [{"type": "Plain", "enabled": false}]}
    ]}
  ]
})";

class CoreTemplate : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda reads files through this each time it is called, so a test can add or change
        // entries after SetUp. The exception stands for a missing file.
        SetTemplateTextLoader([this](const std::string& path) {
            auto it = files.find(path);
            if (it == files.end()) throw std::runtime_error("no such file");
            return it->second;
        });
        files["Prefabs/Enemy"] = kEnemy;
    }
    // The loader points into this fixture and must be gone before the fixture is.
    void TearDown() override { SetTemplateTextLoader(nullptr); }
    Engine engine{std::make_unique<VirtualClock>(1.0 / 60.0)};
    std::map<std::string, std::string> files;
};

}  // namespace

TEST_F(CoreTemplate, InstantiateBuildsTheTreeWithEveryFieldSetBeforeAwake) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* e = Instantiate("Prefabs/Enemy", parent->transform());
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->name(), "Enemy");
    EXPECT_EQ(e->transform()->parent(), parent->transform());
    // The layer was given by name and arrives as its number.
    EXPECT_EQ(e->layer(), 8);
    EXPECT_EQ(e->tag(), "Enemy");
    EXPECT_EQ(e->transform()->localPosition(), Vector3(1, 2, 0));
    EXPECT_FLOAT_EQ(e->transform()->localAngle(), 30);
    EXPECT_EQ(e->transform()->localScale(), Vector3(2, 3, 1));
    Mover* m = e->GetComponent<Mover>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->m_Count, 4);
    EXPECT_EQ(m->m_Id, 9000000000LL);
    EXPECT_FLOAT_EQ(m->m_Speed, 2.5f);
    EXPECT_TRUE(m->m_Loop);
    EXPECT_EQ(m->m_Label, "grunt");
    EXPECT_EQ(m->m_Mood, Mood::Sleepy);
    EXPECT_EQ(m->m_Dir, Vector2(0, 1));
    EXPECT_EQ(m->m_Offset, Vector3(1, 2, 3));
    // The last two hex digits are alpha: 80 is 128, hence 128/255.
    EXPECT_EQ(m->m_Tint, Color(1, 0, 0, 128.0f / 255.0f));
    EXPECT_EQ(m->m_Steps, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(m->m_Names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(m->m_Path, (std::vector<Vector2>{{0, 0}, {1, 1}}));
    EXPECT_EQ(m->m_Palette, (std::vector<Color>{{1, 0, 0, 1}, {0, 1, 0, 0.5f}}));
    EXPECT_EQ(m->m_Flags, (std::vector<bool>{true, false}));
    GameObject* arm = e->transform()->Find("Body/Arm")->gameObject();
    EXPECT_EQ(m->target.get(), arm);
    EXPECT_EQ(m->anchor.get(), e->transform());
    ASSERT_EQ(m->waypoints.size(), 3u);
    EXPECT_EQ(m->waypoints[0].get(), e->transform()->Find("Body")->gameObject());
    EXPECT_FALSE(m->waypoints[1]);
    EXPECT_EQ(m->waypoints[2].get(), arm);
    // These two were recorded inside Awake, so they show that fields and references were filled in
    // earlier, not merely by the time Instantiate returned.
    EXPECT_FLOAT_EQ(m->speedAtAwake, 2.5f);
    EXPECT_TRUE(m->targetAtAwake);
    // Inactive subtree: its components are not awake; disabled components stay disabled.
    EXPECT_FALSE(arm->activeInHierarchy());
    Plain* plain = arm->GetComponent<Plain>();
    EXPECT_FALSE(plain->awoken());
    EXPECT_FALSE(plain->enabled());
}

TEST_F(CoreTemplate, AbsentFieldsKeepDefaultsAndCopiesAreIndependent) {
    files["Prefabs/Small"] = R"({"components": [{"type": "Mover", "m_Speed": 4}]})";
    GameObject* a = Instantiate("Prefabs/Small");
    GameObject* b = Instantiate("Prefabs/Small");
    Mover* ma = a->GetComponent<Mover>();
    Mover* mb = b->GetComponent<Mover>();
    // The template gives no name, so the object gets the default one.
    EXPECT_EQ(a->name(), "GameObject");
    EXPECT_EQ(ma->m_Count, 1);
    EXPECT_EQ(ma->m_Label, "none");
    EXPECT_EQ(ma->m_Tint, Color::white());
    ma->m_Speed = 9;
    // b was made from the same template, so a list shared between the copies would show this
    // element there.
    ma->m_Steps.push_back(5);
    EXPECT_FLOAT_EQ(mb->m_Speed, 4);
    EXPECT_TRUE(mb->m_Steps.empty());
    EXPECT_NE(a, b);
}

TEST_F(CoreTemplate, CloneCopiesFieldsAndRemapsReferencesInsideTheTree) {
    GameObject* outside = GameObject::Create("outside");
    GameObject* original = Instantiate("Prefabs/Enemy");
    Mover* om = original->GetComponent<Mover>();
    // The original is changed after it was built, so the clone has to copy its present state and
    // not the template it came from.
    om->m_Speed = 7;
    om->waypoints[1] = outside;  // a reference leaving the tree stays as it is
    original->transform()->SetLocalPosition({5, 5, 0});
    GameObject* copy = Instantiate(*original);
    Mover* cm = copy->GetComponent<Mover>();
    ASSERT_NE(cm, nullptr);
    EXPECT_NE(cm, om);
    EXPECT_FLOAT_EQ(cm->m_Speed, 7);
    EXPECT_EQ(cm->m_Steps, om->m_Steps);
    EXPECT_EQ(cm->m_Mood, Mood::Sleepy);
    GameObject* copyArm = copy->transform()->Find("Body/Arm")->gameObject();
    // The path is looked up anew in the copy: a handle still pointing at the original's Arm would
    // fail here, whereas the outside object below has to stay the same one.
    EXPECT_EQ(cm->target.get(), copyArm);
    EXPECT_EQ(cm->anchor.get(), copy->transform());
    EXPECT_EQ(cm->waypoints[1].get(), outside);
    EXPECT_EQ(copy->transform()->position(), Vector3(5, 5, 0));
    EXPECT_FALSE(copy->transform()->Find("Body")->gameObject()->activeSelf());
    EXPECT_FALSE(copyArm->GetComponent<Plain>()->enabled());
    // Independent afterwards.
    om->m_Steps.clear();
    EXPECT_EQ(cm->m_Steps.size(), 3u);
    // The component form returns the clone's matching component.
    Mover* viaComponent = Instantiate(*om);
    EXPECT_NE(viaComponent, om);
    EXPECT_FLOAT_EQ(viaComponent->m_Speed, 7);
}

TEST_F(CoreTemplate, DerivedComponentsCarryBaseFieldsAndComponentReferences) {
    files["Prefabs/Pair"] = R"({"name": "pair",
        "components": [{"type": "FastMover", "m_Speed": 3, "boost": 5, "buddy": "other"}],
        "children": [{"name": "other", "components": [{"type": "Mover", "m_Count": 2}]}]})";
    GameObject* g = Instantiate("Prefabs/Pair");
    auto* fm = g->GetComponent<FastMover>();
    ASSERT_NE(fm, nullptr);
    EXPECT_FLOAT_EQ(fm->m_Speed, 3);
    EXPECT_FLOAT_EQ(fm->boost, 5);
    ASSERT_TRUE(fm->buddy);
    EXPECT_EQ(fm->buddy->m_Count, 2);
    GameObject* clone = Instantiate(*g);
    auto* cfm = clone->GetComponent<FastMover>();
    // A component reference inside the tree is remapped as well, to the Mover on the clone's own
    // child.
    EXPECT_EQ(cfm->buddy.get(), clone->transform()->Find("other")->gameObject()->GetComponent<Mover>());
}

TEST_F(CoreTemplate, SerialisedObjectsRoundTrip) {
    GameObject* original = Instantiate("Prefabs/Enemy");
    std::string first = SerializeObject(*original);
    auto t = Template::Parse("roundtrip", first);
    GameObject* rebuilt = Instantiate(*t);
    // Comparing text works only if keys and numbers are written the same way each time, so this
    // also checks that the output is stable.
    EXPECT_EQ(SerializeObject(*rebuilt), first);
    auto doc = nlohmann::json::parse(first);
    // Handles are written back as paths from the root, in the form the template used.
    EXPECT_EQ(doc["components"][0]["target"], "Body/Arm");
    EXPECT_EQ(doc["components"][0]["anchor"], ".");
    EXPECT_EQ(doc["children"][0]["active"], false);
    // A template taken straight from the object and one parsed from its text must hold the same
    // content.
    EXPECT_EQ(Template::FromObject(*original)->Dump(), t->Dump());
}

TEST_F(CoreTemplate, ErrorsNameTheFileAndTheJsonPath) {
    // Each text holds one mistake, and the message is compared in full: template name, JSON path,
    // then the reason. Indices count from zero, so the third child is children[2]. A mistake at
    // the top level has no path, and the reason follows the name directly.
    struct Case {
        std::string text;
        std::string message;
    };
    const std::vector<Case> cases = {
        {R"({"children": [{}, {}, {"components": [{"type": "Mover", "m_Speed": "fast"}]}]})",
         "Prefabs/Stages/b01: children[2].components[0].m_Speed: expected float"},
        {R"({"components": [{"type": "Mover", "m_Count": 1.5}]})", "Prefabs/Stages/b01: components[0].m_Count: expected int"},
        {R"({"components": [{"type": "Mover", "m_Steps": [1, "x"]}]})",
         "Prefabs/Stages/b01: components[0].m_Steps[1]: expected int"},
        {R"({"components": [{"type": "Mover", "m_Dir": [1]}]})",
         "Prefabs/Stages/b01: components[0].m_Dir: expected Vector2 ([x, y])"},
        {R"({"components": [{"type": "Mover", "m_Sped": 1}]})",
         "Prefabs/Stages/b01: components[0].m_Sped: unknown field of Mover"},
        {R"({"components": [{"type": "Nope"}]})", "Prefabs/Stages/b01: components[0].type: unknown component type \"Nope\""},
        {R"({"components": [{"m_Speed": 1}]})", "Prefabs/Stages/b01: components[0].type: missing component type"},
        {R"({"components": [{"type": "Mover", "target": "Missing"}]})",
         "Prefabs/Stages/b01: components[0].target: no object at path \"Missing\""},
        {R"({"components": [{"type": "Mover", "target": 3}]})",
         "Prefabs/Stages/b01: components[0].target: expected object path (string or null)"},
        {R"({"layer": "NoSuchLayer"})", "Prefabs/Stages/b01: layer: unknown layer \"NoSuchLayer\""},
        {R"({"colour": 1})", "Prefabs/Stages/b01: colour: unknown key"},
        {R"({"children": [{"active": 1}]})", "Prefabs/Stages/b01: children[0].active: expected bool"},
        {R"([1, 2])", "Prefabs/Stages/b01: expected object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            Template::Parse("Prefabs/Stages/b01", c.text);
            // Reached when Parse accepts the faulty text. The try block is used in place of
            // EXPECT_THROW because the message has to be compared too.
            ADD_FAILURE() << "no error";
        } catch (const TemplateError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // Text that is not JSON must surface as a TemplateError, not as the JSON library's own
    // exception.
    EXPECT_THROW(Template::Parse("Prefabs/x", "{not json"), TemplateError);
    EXPECT_THROW(Template::Load("Prefabs/Absent"), TemplateMissingError);
}

TEST_F(CoreTemplate, TryLoadIsQuietOnlyAboutAMissingTemplate) {
    EXPECT_EQ(Template::TryLoad("Prefabs/Absent"), nullptr);
    files["Prefabs/Broken"] = "{not json";
    // The file exists but cannot be read as JSON, so returning null would hide a real mistake.
    EXPECT_THROW(Template::TryLoad("Prefabs/Broken"), TemplateError);
    files["Prefabs/Absent"] = R"({"name": "late"})";
    auto t = Template::TryLoad("Prefabs/Absent");  // a miss is not remembered
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(Template::TryLoad("Prefabs/Absent"), t);  // a hit is loaded once and shared
}

TEST_F(CoreTemplate, AComponentReferenceToAnObjectWithoutThatComponentFailsAtInstantiation) {
    files["Prefabs/BadBuddy"] = R"({"components": [{"type": "FastMover", "buddy": "child"}], "children": [{"name": "child"}]})";
    auto t = Template::Load("Prefabs/BadBuddy");  // the path names an object: loading succeeds
    // Counted after loading and before building, so a root left behind by the failed attempt would
    // raise it.
    int rootsBefore = SceneManager::GetActiveScene().rootCount();
    try {
        Instantiate(*t);
        ADD_FAILURE() << "no error";
    } catch (const TemplateError& e) {
        EXPECT_EQ(std::string(e.what()), "Prefabs/BadBuddy: components[0].buddy: object at path \"child\" has no Mover");
    }
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), rootsBefore);  // the half-built tree is gone
}

TEST_F(CoreTemplate, UnregisteredComponentsCannotBeCloned) {
    GameObject* g = GameObject::Create("g");
    g->AddComponent<Unregistered>();
    int rootsBefore = SceneManager::GetActiveScene().rootCount();
    // The clone fails as a whole rather than dropping the component, and leaves no partial copy
    // among the roots.
    EXPECT_THROW(Instantiate(*g), TemplateError);
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), rootsBefore);
}

TEST_F(CoreTemplate, LoadedTemplatesAreCached) {
    auto a = Template::Load("Prefabs/Enemy");
    // Changing the text has no effect on a template already loaded; it is read again only after
    // the cache is cleared.
    files["Prefabs/Enemy"] = "{}";
    EXPECT_EQ(Template::Load("Prefabs/Enemy"), a);
    Template::ClearCache();
    EXPECT_NE(Template::Load("Prefabs/Enemy"), a);
}

TEST_F(CoreTemplate, AnObjectMadeFromAnotherTemplateKeepsItsTreeAndTakesTheOverrides) {
    // Leader overrides name and position, and adds a component and a child to what the enemy
    // brings. The component's paths start at Squad, hence the "Leader/" prefix, while the enemy's
    // own paths still start at the enemy. The second child overrides nothing.
    files["Prefabs/Squad"] = R"({"name": "Squad", "children": [
      {"template": "Prefabs/Enemy", "name": "Leader", "position": [5, 6],
       "components": [{"type": "FastMover", "buddy": "Leader", "target": "Leader/Body/Arm"}],
       "children": [{"name": "Badge"}]},
      {"template": "Prefabs/Enemy"}]})";
    GameObject* squad = Instantiate("Prefabs/Squad");
    Transform* leader = squad->transform()->Find("Leader");
    ASSERT_NE(leader, nullptr);
    // The enemy's own tree, layer, tag and scale; the position given here.
    EXPECT_EQ(leader->gameObject()->tag(), "Enemy");
    EXPECT_EQ(leader->localPosition().x, 5);
    EXPECT_EQ(leader->localScale().y, 3);
    auto* mover = leader->gameObject()->GetComponent<Mover>();
    ASSERT_NE(mover, nullptr);
    // Its references resolve inside it, the outer ones from the outer root (into the nested tree too).
    EXPECT_EQ(mover->target.get(), leader->Find("Body/Arm")->gameObject());
    auto* fast = leader->gameObject()->GetComponent<FastMover>();
    ASSERT_NE(fast, nullptr);
    // FastMover is itself a Mover, so the object carries two candidates; the handle has to match
    // the one that GetComponent<Mover> returns.
    EXPECT_EQ(fast->buddy.get(), static_cast<Mover*>(mover));
    EXPECT_EQ(fast->target.get(), leader->Find("Body/Arm")->gameObject());
    EXPECT_NE(leader->Find("Badge"), nullptr);
    // Without overrides the copy keeps the enemy's own name and place.
    Transform* plain = squad->transform()->Find("Enemy");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->localPosition().x, 1);

    files["Prefabs/Loop"] = R"({"children": [{"template": "Prefabs/Loop"}]})";
    // A template that contains itself would expand without end, so loading has to detect the cycle
    // and throw.
    EXPECT_THROW(Template::Load("Prefabs/Loop"), TemplateError);
    files["Prefabs/BadNested"] = R"({"children": [{"template": "Prefabs/Absent"}]})";
    try {
        Template::Load("Prefabs/BadNested");
        ADD_FAILURE() << "no error";
    } catch (const TemplateError& e) {
        // The error names the outer template and the key that asked for the absent one. Only this
        // beginning is checked, as the rest comes from the nested failure.
        EXPECT_NE(std::string(e.what()).find("Prefabs/BadNested: children[0].template: "), std::string::npos) << e.what();
    }
}
