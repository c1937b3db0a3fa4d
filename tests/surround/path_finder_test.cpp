// The point-graph path finder: paths on small graphs, its first-found cost rule, closed links and
// points, cost callbacks, the depth cut and the link-to-link search.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "stage/path_finder.h"

using namespace Libs::PathFinder;

namespace {

struct Graph {
    std::vector<std::unique_ptr<PathPoint>> points;
    PathFinderAStar finder;

    PathPoint* Add(float x, float y) {
        points.push_back(std::make_unique<PathPoint>(static_cast<int>(points.size()), x, y));
        return points.back().get();
    }
    PathPoint* operator[](int i) { return points[static_cast<size_t>(i)].get(); }
    std::shared_ptr<PathLink> Link(int a, int b) { return (*this)[a]->AddCrossLink((*this)[b]); }
    void Prepare() {
        std::vector<PathPoint*> list;
        for (auto& p : points) list.push_back(p.get());
        finder.Prepare(list);
    }
    // The path as point indices ("-" for an empty entry), or "none".
    std::string Find(int start, int goal, int depth, float& cost, const PathFinderAStar::CallbackCostCalc& cb = {}) {
        auto path = finder.FindPath((*this)[start], (*this)[goal], depth, cb, cost);
        return Text(path);
    }
    static std::string Text(const std::optional<PathFinderAStar::PathList>& path) {
        if (!path) return "none";
        std::string s;
        for (PathPoint* p : *path) {
            if (!s.empty()) s += ",";
            s += p ? std::to_string(p->m_IndexNo) : "-";
        }
        return s;
    }
};

// Five points in a row, 1 apart: 0 - 1 - 2 - 3 - 4.
void Chain(Graph& g, int n = 5) {
    for (int i = 0; i < n; ++i) g.Add(static_cast<float>(i), 0);
    for (int i = 0; i + 1 < n; ++i) g.Link(i, i + 1);
    g.Prepare();
}

}  // namespace

TEST(PathFinder, FindsThePathOnASmallGraphWithItsCostRule) {
    Graph g;
    Chain(g);
    // Each step costs the distance still to go plus the link: 4 + 3 + 2 + 1.
    float cost = -1;
    EXPECT_EQ(g.Find(0, 4, 16, cost), "0,1,2,3,4");
    EXPECT_FLOAT_EQ(cost, 10.0f);
    // Walked the other way the same.
    EXPECT_EQ(g.Find(4, 0, 16, cost), "4,3,2,1,0");
    EXPECT_FLOAT_EQ(cost, 10.0f);
}

TEST(PathFinder, DepthAndTrivialCases) {
    struct Case {
        int start, goal, depth;
        std::string path;
        float cost;
    } cases[] = {
        {2, 2, 16, "2", 0.0f},            // start is the goal
        {0, 4, 3, "0,1,2", 10.0f},        // cut after three points, cost of the whole path
        {0, 4, 5, "0,1,2,3,4", 10.0f},    // exactly as long as the path
        {0, 4, 1, "0", 10.0f},
        {0, 4, 0, "none", 0.0f},          // no points may be kept: nothing found, at once
        {0, 4, -3, "none", 0.0f},
        {2, 2, 0, "none", 0.0f},
    };
    Graph g;
    Chain(g);
    for (const Case& c : cases) {
        float cost = -1;
        EXPECT_EQ(g.Find(c.start, c.goal, c.depth, cost), c.path) << c.start << "->" << c.goal << " depth " << c.depth;
        EXPECT_FLOAT_EQ(cost, c.cost) << c.start << "->" << c.goal << " depth " << c.depth;
    }
}

TEST(PathFinder, FindsNothingOnADisconnectedGraphOrWithoutPreparation) {
    Graph g;
    for (int i = 0; i < 6; ++i) g.Add(static_cast<float>(i), 0);
    g.Link(0, 1);
    g.Link(1, 2);
    g.Link(3, 4);
    g.Link(4, 5);
    float cost = -1;
    EXPECT_EQ(g.Find(0, 5, 16, cost), "none") << "not prepared";
    g.Prepare();
    EXPECT_EQ(g.Find(0, 5, 16, cost), "none");
    EXPECT_FLOAT_EQ(cost, 0.0f);
    EXPECT_EQ(g.Find(3, 5, 16, cost), "3,4,5") << "the records are cleared between searches";
    EXPECT_EQ(g.Find(0, 2, 16, cost), "0,1,2");
    g.finder.Finish();
    EXPECT_EQ(g.Find(0, 2, 16, cost), "none");
    EXPECT_FALSE(g.finder.FindPath(nullptr, g[2], 16, {}, cost));
}

TEST(PathFinder, TheFirstWayFoundToAPointIsKeptEvenWhenDearer) {
    Graph g;
    g.Add(0, 0);  // 0 start
    g.Add(2, 0);  // 1 middle
    g.Add(1, 1);  // 2 a cheap detour to the middle
    g.Add(4, 0);  // 3 goal
    g.Link(0, 1)->m_Cost = 10;  // the direct way to the middle is dear
    g.Link(0, 2);
    g.Link(2, 1);
    g.Link(1, 3);
    g.Prepare();
    float cost = -1;
    // Point 1 is reached (and closed) from 0 at 2 + 10; the way over 2 would cost about 8.
    EXPECT_EQ(g.Find(0, 3, 16, cost), "0,1,3");
    EXPECT_FLOAT_EQ(cost, 14.0f);
}

TEST(PathFinder, ANeighbourAtTheCurrentTotalWithNoLargerHeuristicIsNeverExpanded) {
    Graph g;
    g.Add(0, 0);  // 0 start
    g.Add(1, 0);  // 1
    g.Add(2, 0);  // 2
    g.Add(5, 0);  // 3 goal
    g.Link(0, 1);
    g.Link(1, 2);
    g.Link(2, 3);
    g.Prepare();
    // Leaving the start costs 1, every later step 0: point 2 arrives at point 1's total with a
    // smaller heuristic, goes in front of point 1 in the open list and is never looked at.
    auto cb = [&](PathPoint* from, PathLink*, float, PathPoint*) { return from == g[0] ? 1.0f : 0.0f; };
    float cost = -1;
    EXPECT_EQ(g.Find(0, 3, 16, cost, cb), "none");
    // Equal totals with a larger heuristic go behind and are expanded.
    auto flat = [](PathPoint*, PathLink*, float, PathPoint*) { return 0.0f; };
    EXPECT_EQ(g.Find(3, 0, 16, cost, flat), "none") << "the start's own heuristic is 0";
    auto rising = [](PathPoint*, PathLink*, float h, PathPoint*) { return 10.0f - h; };
    EXPECT_EQ(g.Find(0, 3, 16, cost, rising), "0,1,2,3");
}

TEST(PathFinder, ClosedLinksClosedPointsAndHiddenNeighboursAreNotCrossed) {
    // A diamond: start 0, goal 3, over 1 (the cheaper) or 2.
    auto build = [](Graph& g) {
        g.Add(0, 0);
        g.Add(1, 0.5f);
        g.Add(1, -1.5f);
        g.Add(2, 0);
        g.Link(0, 1);
        g.Link(0, 2);
        g.Link(1, 3);
        g.Link(2, 3);
        g.Prepare();
    };
    struct Case {
        const char* what;
        int change;  // 0 none, 1 close link 0-1, 2 close point 1, 3 callback hides 1, 4 close both ways
        std::string path;
    } cases[] = {
        {"open", 0, "0,1,3"},
        {"closed link", 1, "0,2,3"},
        {"closed point", 2, "0,2,3"},
        {"callback -1", 3, "0,2,3"},
        {"both ways closed", 4, "none"},
    };
    for (const Case& c : cases) {
        Graph g;
        build(g);
        PathFinderAStar::CallbackCostCalc cb;
        if (c.change == 1) g[0]->GetLink(g[1])->isClose = true;
        if (c.change == 2) g[1]->m_IsClose = true;
        if (c.change == 3)
            cb = [&g](PathPoint* from, PathLink* link, float h, PathPoint*) {
                return link->GetOtherPath(from) == g[1] ? -1.0f : h + link->m_Cost;
            };
        if (c.change == 4) {
            g[1]->m_IsClose = true;
            g[2]->GetLink(g[3])->IsClose(true);
        }
        float cost = -1;
        EXPECT_EQ(g.Find(0, 3, 16, cost, cb), c.path) << c.what;
    }
}

TEST(PathFinder, CallbackHearsTheExpandedPointItsLinkAndWhereItCameFrom) {
    Graph g;
    Chain(g, 3);
    std::vector<std::string> heard;
    auto cb = [&](PathPoint* at, PathLink* link, float h, PathPoint* from) {
        heard.push_back(std::to_string(at->m_IndexNo) + ">" + std::to_string(link->GetOtherPath(at)->m_IndexNo) +
                        " h" + std::to_string(static_cast<int>(h)) + " from " +
                        (from ? std::to_string(from->m_IndexNo) : "-"));
        return 1.0f;
    };
    float cost = -1;
    EXPECT_EQ(g.Find(0, 2, 16, cost, cb), "0,1,2");
    EXPECT_FLOAT_EQ(cost, 2.0f);
    EXPECT_EQ(heard, (std::vector<std::string>{"0>1 h1 from -", "1>2 h0 from 0"}));
}

TEST(PathFinder, LinksAreSharedReplacedAndRemovedInPairs) {
    Graph g;
    g.Add(0, 0);
    g.Add(3, 4);
    g.Add(6, 8);
    auto link = g.Link(0, 1);
    ASSERT_TRUE(link);
    EXPECT_EQ(g[1]->GetLink(g[0]), link) << "one object for both directions";
    EXPECT_FLOAT_EQ(link->m_Cost, 5.0f);
    EXPECT_FLOAT_EQ(link->m_CostAtoB, 5.0f);
    EXPECT_FLOAT_EQ(link->m_CostBtoA, 5.0f);
    EXPECT_EQ(link->GetOtherPath(g[0]), g[1]);
    EXPECT_EQ(link->GetOtherPath(g[1]), g[0]);
    EXPECT_EQ(link->GetOtherPath(g[2]), nullptr);
    EXPECT_EQ(link->GetOtherPath(1), g[0]);
    EXPECT_EQ(link->GetOtherPath(0), g[1]);
    EXPECT_EQ(link->GetOtherPath(7), nullptr);
    EXPECT_EQ(g[0]->AddCrossLink(g[0]), nullptr) << "no link to itself";
    EXPECT_EQ(g[0]->AddLink(nullptr), nullptr);

    auto again = g[0]->AddLink(g[1]);
    EXPECT_NE(again, link) << "a new one-way link replaces the old one here";
    EXPECT_EQ(g[0]->m_Links.size(), 1u);
    EXPECT_EQ(g[1]->GetLink(g[0]), link);

    g[0]->RemoveLink(g[1]);
    EXPECT_EQ(g[0]->GetLink(g[1]), nullptr);
    EXPECT_EQ(g[1]->GetLink(g[0]), nullptr);
    g[0]->RemoveLink(g[1]);  // nothing left to remove

    PathLink loose(g[0], nullptr);
    EXPECT_FLOAT_EQ(loose.m_Cost, 0.0f) << "a link with one end has no length";
    EXPECT_EQ(loose.GetOtherPath(g[0]), nullptr);

    g[0]->m_IsClose = true;
    g[0]->m_Cost = 3;
    g[0]->m_TagNo = 9;
    g[0]->Prepare();
    EXPECT_FALSE(g[0]->m_IsClose);
    EXPECT_FLOAT_EQ(g[0]->m_Cost, 0.0f);
    EXPECT_EQ(g[0]->m_TagNo, 0);
}

TEST(PathFinder, PointCostsAreAddedWhenLeavingAPoint) {
    // Two equal ways from 0 to 5: over 1 and 3, or over 2 and 4.
    Graph g;
    g.Add(0, 0);
    g.Add(1, 1);
    g.Add(1, -1);
    g.Add(2, 1);
    g.Add(2, -1);
    g.Add(3, 0);
    g.Link(0, 1);
    g.Link(0, 2);
    g.Link(1, 3);
    g.Link(2, 4);
    g.Link(3, 5);
    g.Link(4, 5);
    g.Prepare();
    float cost = -1;
    // Records equal in total and heuristic: the later goes in front, so 2 is expanded before 1,
    // then 3 (reached last) before 4, and the goal is first reached from 3.
    EXPECT_EQ(g.Find(0, 5, 16, cost), "0,1,3,5");
    const float s2 = std::sqrt(2.0f), s5 = std::sqrt(5.0f);
    EXPECT_NEAR(cost, (s5 + s2) + (s2 + 1) + (0 + s2), 1e-5);
    // Leaving 1 is made dear: 3 now waits behind 4.
    g[1]->m_Cost = 5;
    EXPECT_EQ(g.Find(0, 5, 16, cost), "0,2,4,5");
    EXPECT_NEAR(cost, (s5 + s2) + (s2 + 1) + (0 + s2), 1e-5);
}

TEST(PathFinder, LinkToLinkSearch) {
    Graph g;
    Chain(g, 5);  // 0-1-2-3-4
    PathLink* l01 = g[0]->GetLink(g[1]).get();
    PathLink* l23 = g[2]->GetLink(g[3]).get();
    PathLink* l34 = g[3]->GetLink(g[4]).get();
    float cost = -1;
    auto find = [&](engine::Vector3 now, engine::Vector3 target, const PathLink* a, const PathLink* b, int depth = 16) {
        return Graph::Text(g.finder.FindPath(now, target, a, b, depth, {}, cost));
    };
    struct Case {
        const char* what;
        engine::Vector3 now, target;
        const PathLink* start;
        const PathLink* goal;
        int depth;
        std::string path;
    } cases[] = {
        // On one link: head for the end the target lies toward.
        {"same link, target beyond", {0.2f, 0, 0}, {0.8f, 0, 0}, l01, l01, 16, "1,-"},
        {"same link, target behind", {0.8f, 0, 0}, {0.2f, 0, 0}, l01, l01, 16, "0,-"},
        // From link 0-1 to link 2-3: the search runs from 0 to 3.
        {"two links", {0.5f, 0, 0}, {2.5f, 0, 0}, l01, l23, 16, "0,1,2,3,-"},
        {"goal link's near end added", {0.5f, 0, 0}, {3.5f, 0, 0}, l01, l34, 16, "0,1,2,3,4,-"},
        {"cut short of the goal", {0.5f, 0, 0}, {3.5f, 0, 0}, l01, l34, 3, "0,1,2"},
        {"no goal link", {0, 0, 0}, {0, 0, 0}, l01, nullptr, 16, "none"},
    };
    for (const Case& c : cases) EXPECT_EQ(find(c.now, c.target, c.start, c.goal, c.depth), c.path) << c.what;

    // A start link walked against its direction: from link 1-0 the search starts at 1 and the
    // link's other end is put in front.
    auto back = g[1]->AddLink(g[0]);
    EXPECT_EQ(find({0.5f, 0, 0}, {2.5f, 0, 0}, back.get(), l23), "0,1,2,3,-");
}
