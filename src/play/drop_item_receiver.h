#pragma once
// Who a collected pick-up is handed to: a component on the player (or the player's controller
// itself) that implements this. The player's combat side cures a life cure's share and passes
// every pick-up on to the play presenter for banking. Without one on the player, a collected
// pick-up is only hidden and removed.
class DropItem;
class PlayerAction;

class IDropItemReceiver {
public:
    virtual ~IDropItemReceiver() = default;
    virtual void OnGetDropItem(PlayerAction& player, DropItem& item) = 0;
};
