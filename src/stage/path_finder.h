#pragma once
// A small best-first path finder over a graph of points and links. Nothing in the game builds a
// graph or calls it; it is kept as a library.
//
// Its cost rule is its own, not textbook A*: the step cost of every expansion already includes
// the distance still to go, and a point is closed the moment it is first reached, so the first
// way found to a point is the one kept.
//
//   std::vector<PathPoint> pts = {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}};
//   pts[0].AddCrossLink(&pts[1]); pts[1].AddCrossLink(&pts[2]);
//   PathFinderAStar finder;
//   finder.Prepare({&pts[0], &pts[1], &pts[2]});
//   float cost = 0;
//   auto path = finder.FindPath(&pts[0], &pts[2], 16, nullptr, cost);   // optional list
//
// Points are owned by the caller and must outlive the finder's use of them; a point's index must
// equal its place in the prepared list. Links are shared by both ends of a cross link.
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/vector_math.h"

namespace Libs::PathFinder {

class PathPoint;

class PathLink {
public:
    int pathIndexA = -1;
    int pathIndexB = -1;
    PathPoint* m_PathPointA = nullptr;
    PathPoint* m_PathPointB = nullptr;
    float m_Cost = 0.0f;  // the only cost the search reads
    float m_CostAtoB = 0.0f;
    float m_CostBtoA = 0.0f;
    int tagNo = 0;
    std::any tagObj;
    bool isClose = false;

    PathLink(PathPoint* ppA, PathPoint* ppB);

    PathPoint* pathPointA() const { return m_PathPointA; }
    PathPoint* pathPointB() const { return m_PathPointB; }
    bool IsClose() const { return isClose; }
    void IsClose(bool v) { isClose = v; }

    // The other end when `ppoint` is one end (B is tested first), else null.
    PathPoint* GetOtherPath(const PathPoint* ppoint) const;
    // A when the index is B's (and B exists), else B when it is A's (and A exists), else null.
    PathPoint* GetOtherPath(int pathIndex) const;
};

class PathPoint {
public:
    int m_IndexNo = 0;
    engine::Vector3 m_Position{0, 0, 0};
    bool m_IsClose = false;
    // Links by the neighbour's index, kept in the order they were first added (the search walks
    // them in this order).
    std::vector<std::pair<int, std::shared_ptr<PathLink>>> m_Links;
    float m_Cost = 0.0f;  // extra cost of leaving this point
    int m_TagNo = 0;
    std::any m_TagObj;

    PathPoint(int pathIdx, float x, float y) : PathPoint(pathIdx, engine::Vector3{x, y, 0}) {}
    PathPoint(int pathIdx, float x, float y, float z) : PathPoint(pathIdx, engine::Vector3{x, y, z}) {}
    PathPoint(int pathIdx, engine::Vector3 position) : m_IndexNo(pathIdx), m_Position(position) {}
    virtual ~PathPoint() = default;

    // Clears the closed flag, the cost and the tags.
    void Prepare();

    // Stores a link to `ppoint` under its index (replacing an earlier one) and returns it; a new
    // link from this point to `ppoint` when none is given; null when `ppoint` is absent.
    virtual std::shared_ptr<PathLink> AddLink(PathPoint* ppoint, std::shared_ptr<PathLink> pathLink = nullptr);
    // One link object in both directions; null when `ppoint` is this point (or absent).
    virtual std::shared_ptr<PathLink> AddCrossLink(PathPoint* ppoint, std::shared_ptr<PathLink> pathLink = nullptr);
    // Removes the link to `ppoint` here and the link back from `ppoint`, where each exists.
    void RemoveLink(PathPoint* ppoint);
    // The stored link to `ppoint`, or null.
    std::shared_ptr<PathLink> GetLink(const PathPoint* ppoint) const;
};

// One search record per point.
struct NodeStatus {
    static constexpr int PathStatNone = 0;
    static constexpr int PathStatOpen = 1;
    static constexpr int PathStatClose = 2;

    PathPoint* m_PathPoint = nullptr;
    int m_Depth = 0;
    float m_TotalCost = 0.0f;
    float m_Cost = 0.0f;
    float m_CostHeuristic = 0.0f;
    NodeStatus* m_Parent = nullptr;
    NodeStatus* m_Prev = nullptr;
    NodeStatus* m_Next = nullptr;

    void Clear() { *this = NodeStatus{}; }
};

class PathFinderAStar {
public:
    // (the point being expanded, the link, the heuristic, the point the expanded one was reached
    // from or null) -> step cost; a negative result hides that neighbour.
    using CallbackCostCalc = std::function<float(PathPoint*, PathLink*, float, PathPoint*)>;
    using PathList = std::vector<PathPoint*>;

    std::vector<PathPoint*> m_PathList;
    std::vector<NodeStatus> nodeStatus;
    std::vector<int> closeList;  // non-zero: reached

    const std::vector<PathPoint*>& pathList() const { return m_PathList; }

    void Prepare(std::vector<PathPoint*> pathList);
    void FreePathData();
    void Finish() { FreePathData(); }

    // Points from the start to the goal, cut after `depthFind` points, with the whole path's cost
    // in `totalCost`; nullopt when there is no path. A depth of 0 or less finds nothing.
    std::optional<PathList> FindPath(PathPoint* pointStart, PathPoint* pointGoal, int depthFind,
                                     const CallbackCostCalc& cbCostCalc, float& totalCost);
    // The route between a place on `linkStart` and a place on `linkGoal`: the points to walk, the
    // list possibly ending with a null entry that marks the goal's own link.
    std::optional<PathList> FindPath(engine::Vector3 posNow, engine::Vector3 posTarget, const PathLink* linkStart,
                                     const PathLink* linkGoal, int depthFind, const CallbackCostCalc& cbCostCalc,
                                     float& totalCost);

    // Inserts `node` into the open list, walking forward from `from`: before the first record
    // whose total is at least the new one, or right after it when the totals are equal and that
    // record's heuristic is smaller.
    static void AddNodeWithCostSort(NodeStatus* from, NodeStatus* node);

private:
    bool Holds(const PathPoint* p) const {
        return p && p->m_IndexNo >= 0 && static_cast<size_t>(p->m_IndexNo) < m_PathList.size();
    }
};

}  // namespace Libs::PathFinder
