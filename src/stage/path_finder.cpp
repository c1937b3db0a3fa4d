/*
 * Searches a graph of linked points with one record per point and a sorted open list threaded
 * through those records. The caller builds points and links, prepares the finder with the point
 * list, and may then search repeatedly, since each search resets the records. A search expands the
 * record at the front, inserts its unreached neighbours by total cost, and moves on until the goal
 * itself comes to the front. The parent pointers then give the path backwards. The link-to-link
 * search wraps the point-to-point one and adjusts both ends of its list.
 */
#include "stage/path_finder.h"

#include <algorithm>

namespace Libs::PathFinder {

using engine::Vector3;

// ------------------------------------------------------------------ PathLink

PathLink::PathLink(PathPoint* ppA, PathPoint* ppB) : m_PathPointA(ppA), m_PathPointB(ppB) {
    // Indices and distance are copied once here, so moving or renumbering a point later leaves the
    // link's values as they were.
    if (ppA) pathIndexA = ppA->m_IndexNo;
    if (ppB) pathIndexB = ppB->m_IndexNo;
    if (ppA && ppB) {
        const float d = Vector3::Distance(ppA->m_Position, ppB->m_Position);
        m_Cost = m_CostAtoB = m_CostBtoA = d;
    }
}

PathPoint* PathLink::GetOtherPath(const PathPoint* ppoint) const {
    if (!ppoint) return nullptr;
    if (ppoint == m_PathPointB) return m_PathPointA;
    if (ppoint == m_PathPointA) return m_PathPointB;
    return nullptr;
}

PathPoint* PathLink::GetOtherPath(int pathIndex) const {
    if (m_PathPointB && pathIndex == pathIndexB) return m_PathPointA;
    if (m_PathPointA && pathIndex == pathIndexA) return m_PathPointB;
    return nullptr;
}

// ------------------------------------------------------------------ PathPoint

void PathPoint::Prepare() {
    m_IsClose = false;
    m_Cost = 0.0f;
    m_TagNo = 0;
    m_TagObj.reset();
}

std::shared_ptr<PathLink> PathPoint::AddLink(PathPoint* ppoint, std::shared_ptr<PathLink> pathLink) {
    if (!ppoint) return nullptr;
    if (!pathLink) pathLink = std::make_shared<PathLink>(this, ppoint);
    for (auto& entry : m_Links) {
        if (entry.first == ppoint->m_IndexNo) {
            // Replacing in place keeps the neighbour's position in the search order. Entries are
            // matched by index alone, so two neighbours with the same index would share one entry.
            entry.second = pathLink;
            return pathLink;
        }
    }
    m_Links.emplace_back(ppoint->m_IndexNo, pathLink);
    return pathLink;
}

std::shared_ptr<PathLink> PathPoint::AddCrossLink(PathPoint* ppoint, std::shared_ptr<PathLink> pathLink) {
    if (!ppoint || ppoint == this) return nullptr;
    std::shared_ptr<PathLink> link = AddLink(ppoint, std::move(pathLink));
    // Both ends hold the same object, so closing the link or changing its cost acts in both
    // directions.
    ppoint->AddLink(this, link);
    return link;
}

void PathPoint::RemoveLink(PathPoint* ppoint) {
    if (!ppoint) return;
    auto drop = [](std::vector<std::pair<int, std::shared_ptr<PathLink>>>& links, int index) {
        links.erase(std::remove_if(links.begin(), links.end(), [index](const auto& e) { return e.first == index; }),
                    links.end());
    };
    drop(m_Links, ppoint->m_IndexNo);
    drop(ppoint->m_Links, m_IndexNo);
}

std::shared_ptr<PathLink> PathPoint::GetLink(const PathPoint* ppoint) const {
    if (!ppoint) return nullptr;
    for (const auto& entry : m_Links)
        if (entry.first == ppoint->m_IndexNo) return entry.second;
    return nullptr;
}

// ------------------------------------------------------------------ PathFinderAStar

void PathFinderAStar::Prepare(std::vector<PathPoint*> pathList) {
    m_PathList = std::move(pathList);
    // Records point at each other during a search, so this vector must keep its size until the
    // search ends.
    nodeStatus.assign(m_PathList.size(), NodeStatus{});
    closeList.assign(m_PathList.size(), 0);
}

void PathFinderAStar::FreePathData() {
    m_PathList.clear();
    nodeStatus.clear();
    closeList.clear();
}

void PathFinderAStar::AddNodeWithCostSort(NodeStatus* from, NodeStatus* node) {
    NodeStatus* at = from;
    while (at->m_TotalCost < node->m_TotalCost) {
        if (!at->m_Next) {
            at->m_Next = node;
            node->m_Prev = at;
            node->m_Next = nullptr;
            return;
        }
        at = at->m_Next;
    }
    // Only the first record with an equal total is compared. With totals 4, 9, 9 and heuristics 2
    // and 5 on the nines, a new 9 with heuristic 7 lands between the two nines, not after both.
    if (at->m_TotalCost == node->m_TotalCost && at->m_CostHeuristic < node->m_CostHeuristic) {
        // right after `at`
        node->m_Prev = at;
        node->m_Next = at->m_Next;
        if (at->m_Next) at->m_Next->m_Prev = node;
        at->m_Next = node;
    } else {
        // right before `at`
        node->m_Next = at;
        node->m_Prev = at->m_Prev;
        if (at->m_Prev) at->m_Prev->m_Next = node;
        at->m_Prev = node;
    }
}

std::optional<PathFinderAStar::PathList> PathFinderAStar::FindPath(PathPoint* pointStart, PathPoint* pointGoal,
                                                                    int depthFind, const CallbackCostCalc& cbCostCalc,
                                                                    float& totalCost) {
    totalCost = 0.0f;
    // The walk back from the goal keeps the points below depthFind; with none to keep there is
    // nothing to find.
    if (depthFind <= 0) return std::nullopt;
    if (m_PathList.empty() || nodeStatus.size() != m_PathList.size()) return std::nullopt;
    if (!Holds(pointStart) || !Holds(pointGoal)) return std::nullopt;

    for (NodeStatus& n : nodeStatus) n.Clear();
    closeList.assign(m_PathList.size(), 0);
    PathList result;
    result.reserve(static_cast<size_t>(depthFind));
    if (pointStart == pointGoal) {
        result.push_back(pointStart);
        return result;
    }

    NodeStatus* current = &nodeStatus[static_cast<size_t>(pointStart->m_IndexNo)];
    current->m_PathPoint = pointStart;
    NodeStatus* goal = &nodeStatus[static_cast<size_t>(pointGoal->m_IndexNo)];
    goal->m_PathPoint = pointGoal;

    while (current != goal) {
        PathPoint* here = current->m_PathPoint;
        closeList[static_cast<size_t>(here->m_IndexNo)]++;
        for (const auto& entry : here->m_Links) {
            PathLink* link = entry.second.get();
            if (!link) continue;
            PathPoint* next = link->GetOtherPath(here);
            if (!Holds(next)) continue;
            const size_t ni = static_cast<size_t>(next->m_IndexNo);
            // Skipping reached points also keeps each record in the open list at most once, which
            // its single pair of list pointers requires.
            if (closeList[ni] != 0 || link->isClose || next->m_IsClose) continue;
            const float h = Vector3::Distance(next->m_Position, pointGoal->m_Position);
            float cost;
            if (cbCostCalc) {
                PathPoint* from = current->m_Parent ? current->m_Parent->m_PathPoint : nullptr;
                cost = cbCostCalc(here, link, h, from);
                // The neighbour is not marked as reached here, so a later expansion may still
                // offer it through another link.
                if (cost < 0.0f) continue;
            } else {
                // The distance to go is added again at every step, so the total is not the path's
                // length. For points at (0, 0), (1, 1) and (2, 2) linked in a row, the steps cost
                // 2.83 and 1.41, giving 4.24 for a path 2.83 long.
                cost = h + link->m_Cost + here->m_Cost;
            }
            NodeStatus* rec = &nodeStatus[ni];
            rec->m_PathPoint = next;
            rec->m_Parent = current;
            rec->m_Cost = cost;
            rec->m_Depth = current->m_Depth + 1;
            rec->m_CostHeuristic = h;
            rec->m_TotalCost = current->m_TotalCost + cost;
            rec->m_Prev = nullptr;
            rec->m_Next = nullptr;
            AddNodeWithCostSort(current, rec);
            closeList[ni]++;
        }
        NodeStatus* following = current->m_Next;
        if (!following) return std::nullopt;
        // The expanded record is cut off, so the next one becomes the front of the list, where
        // insertions start walking.
        if (following->m_Prev) following->m_Prev->m_Next = nullptr;
        following->m_Prev = nullptr;
        current = following;
    }

    totalCost = goal->m_TotalCost;
    // Depth is 0 at the start, so a depthFind of 2 on a path of four points drops depths 3 and 2
    // and keeps the first two points. The cost above still covers the whole path.
    NodeStatus* rec = goal;
    while (rec && rec->m_Depth >= depthFind) rec = rec->m_Parent;
    for (; rec; rec = rec->m_Parent) result.insert(result.begin(), rec->m_PathPoint);
    return result;
}

std::optional<PathFinderAStar::PathList> PathFinderAStar::FindPath(Vector3 posNow, Vector3 posTarget,
                                                                    const PathLink* linkStart, const PathLink* linkGoal,
                                                                    int depthFind, const CallbackCostCalc& cbCostCalc,
                                                                    float& totalCost) {
    totalCost = 0.0f;
    if (!linkStart || !linkGoal) return std::nullopt;
    if (linkStart == linkGoal) {
        PathList same;
        const Vector3 a = linkStart->m_PathPointA ? linkStart->m_PathPointA->m_Position : Vector3{0, 0, 0};
        // On a shared link the walk heads for the end lying in the target's direction: with A at
        // 0, a walker at 1 and a target at 4, that is B. Equal distances give A. The two positions
        // matter only in this case.
        const bool nowNearer = Vector3::Distance(posNow, a) < Vector3::Distance(posTarget, a);
        same.push_back(nowNearer ? linkStart->m_PathPointB : linkStart->m_PathPointA);
        same.push_back(nullptr);
        return same;
    }
    std::optional<PathList> found =
        FindPath(linkStart->m_PathPointA, linkGoal->m_PathPointB, depthFind, cbCostCalc, totalCost);
    if (!found) return std::nullopt;
    PathList& list = *found;

    bool droppedFirst = false;
    if (list.size() >= 3 && list[2] == linkStart->m_PathPointA) {
        list.erase(list.begin());
        droppedFirst = true;
    }
    // The search began at the start link's A. If the route doesn't go through B next, B is put in
    // front, so the list opens with both ends of that link: A, X becomes B, A, X.
    if (!droppedFirst && list.size() >= 2 && list[1] != linkStart->m_PathPointB)
        list.insert(list.begin(), linkStart->m_PathPointB);

    // A list cut short by depthFind doesn't end at the goal link's B and is returned without the
    // null, so the null tells the caller that the goal link was reached.
    if (list.empty() || list.back() != linkGoal->m_PathPointB) return found;
    // The goal link's other end is added unless the route came through it: X, B becomes X, B, A,
    // null. With B put in front as well, the result can be three entries longer than depthFind.
    if (list.size() >= 2 && list[list.size() - 2] != linkGoal->m_PathPointA) list.push_back(linkGoal->m_PathPointA);
    list.push_back(nullptr);
    return found;
}

}  // namespace Libs::PathFinder
