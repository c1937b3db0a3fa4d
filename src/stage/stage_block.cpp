/*
 * Keeps a block's links in four lists, one per side, and answers questions about them: how many
 * there are, which are still closed, and which one meets a given link of a neighbour.
 */
#include "stage/stage_block.h"

int32_t StageBlock::CountAllLink() const {
    return static_cast<int32_t>(m_TopLinks.size() + m_LeftLinks.size() + m_BottomLinks.size() + m_RightLinks.size());
}

std::vector<BlockLink>& StageBlock::Links(BlockLink::LinkPlace place) {
    return const_cast<std::vector<BlockLink>&>(static_cast<const StageBlock&>(*this).Links(place));
}

const std::vector<BlockLink>& StageBlock::Links(BlockLink::LinkPlace place) const {
    switch (place) {
        case BlockLink::LinkPlace::Top: return m_TopLinks;
        case BlockLink::LinkPlace::Left: return m_LeftLinks;
        case BlockLink::LinkPlace::Bottom: return m_BottomLinks;
        case BlockLink::LinkPlace::Right: return m_RightLinks;
    }
    static const std::vector<BlockLink> none;
    return none;
}

void StageBlock::ClearLinks() {
    m_TopLinks.clear();
    m_LeftLinks.clear();
    m_BottomLinks.clear();
    m_RightLinks.clear();
}

std::vector<BlockLink*> StageBlock::GetCloseLinks() {
    // The pointers aim into the side lists, so adding or clearing links makes them invalid.
    std::vector<BlockLink*> result;
    for (auto* list : {&m_TopLinks, &m_LeftLinks, &m_BottomLinks, &m_RightLinks})
        for (BlockLink& link : *list)
            if (!link.isOpen) result.push_back(&link);
    return result;
}

BlockLink* StageBlock::GetPairLink(const BlockLink& targetLink, CellPos targetOrigin, CellPos origin) {
    // Neighbours share ring cells, so paired links meet on one map cell: (3, 6) in a block at (0,
    // 0) and (3, 0) in a block at (0, 6) both give (3, 6).
    const CellPos target = targetLink.matrix + targetOrigin;
    for (BlockLink& link : Links(BlockLink::Opposite(targetLink.place)))
        if (link.matrix + origin == target) return &link;
    return nullptr;
}
