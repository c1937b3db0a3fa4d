// List helpers and the test for callbacks that outlived their scene object.
#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "shell/delegate_extensions.h"
#include "shell/ilist_extensions.h"

// One table checks three containers against the same indices. An index counts as defined when it
// is at least 0 and below the length: 0 to 2 for the vector, 0 and 1 for the built-in array, none
// for the empty vector. Index 2 is the first one past the array's end and 3 the first past the
// vector's.
TEST(IListExtensions, IsDefinedAtNamesOnlyExistingIndices) {
    const std::vector<int> three{1, 2, 3};
    const std::vector<int> none;
    const int builtIn[2] = {4, 5};
    struct Case {
        int index;
        bool inThree, inNone, inBuiltIn;
    };
    for (const Case& c : {Case{-1, false, false, false}, Case{0, true, false, true}, Case{1, true, false, true},
                          Case{2, true, false, false}, Case{3, false, false, false}}) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(IListExtensions::IsDefinedAt(three, c.index), c.inThree);
        EXPECT_EQ(IListExtensions::IsDefinedAt(none, c.index), c.inNone);
        EXPECT_EQ(IListExtensions::IsDefinedAt(builtIn, c.index), c.inBuiltIn);
    }
}

TEST(IListExtensions, GetRandomGivesAnElementOfTheListItself) {
    std::vector<std::string> one{"only"};
    IListExtensions::GetRandom(one) = "changed";  // the element, not a copy
    EXPECT_EQ(one.front(), "changed");

    // Over many draws every element comes up and nothing else does.
    const std::deque<int> three{10, 20, 30};
    std::set<int> seen;
    // If the three elements are equally likely, a given one stays undrawn through 300 draws with
    // probability (2/3)^300, below 1e-52, so chance does not upset the comparison with the full
    // set.
    for (int i = 0; i < 300; ++i) seen.insert(IListExtensions::GetRandom(three));
    EXPECT_EQ(seen, (std::set<int>{10, 20, 30}));

    // The result is a reference, so an empty list has nothing to refer to and the call throws.
    std::vector<int> empty;
    EXPECT_THROW(IListExtensions::GetRandom(empty), std::out_of_range);
}

TEST(DelegateExtensions, FindsTheEntriesWhoseObjectWasDestroyed) {
    engine::Engine engine{std::make_unique<engine::VirtualClock>(1.0 / 60.0)};
    struct Target : engine::Component {};
    Target* kept = engine::GameObject::Create("kept")->AddComponent<Target>();
    engine::GameObject* doomed = engine::GameObject::Create("doomed");
    Target* gone = doomed->AddComponent<Target>();

    MulticastCallback<int> callback;
    callback.push_back({kept, [](int) {}});
    callback.push_back({gone, [](int) {}});
    callback.push_back({nullptr, [](int) {}});  // bound to no object: never invalid
    callback.push_back({doomed, [](int) {}});
    EXPECT_TRUE(DelegateExtensions::GetInvalidDelegates(callback).empty());

    // Destruction takes effect within the call, so the next query already sees it. The component
    // goes with its object, which invalidates entry 1 (the component) and entry 3 (the object
    // itself).
    engine::DestroyImmediate(doomed);
    const auto invalid = DelegateExtensions::GetInvalidDelegates(callback);
    ASSERT_EQ(invalid.size(), 2u);
    // The targets are gone, so identity is compared through their tokens. Entries 1 and 3 must
    // come back in callback order.
    EXPECT_TRUE(invalid[0].target.token() == callback[1].target.token());
    EXPECT_TRUE(invalid[1].target.token() == callback[3].target.token());
    const MulticastCallback<int>* noCallback = nullptr;
    EXPECT_TRUE(DelegateExtensions::GetInvalidDelegates(noCallback).empty());
    engine.Reset();
}
