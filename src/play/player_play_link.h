#pragma once
// What the player's movement calls in the parts of the play scene that are built around it:
// the landing stamp (the stamp skill's shock waves) and the hiding of those waves when the
// player is reset. The combat side of the player installs the real link; without one these
// calls do nothing, and tests install a fake that records them.
class PlayerAction;

class IPlayerPlayLink {
public:
    virtual ~IPlayerPlayLink() = default;
    // A landing that does not end a hang.
    virtual void StampAttack(PlayerAction& player) = 0;
    // The state reset: both shock waves hidden and put back under the player's parent.
    virtual void HideStampWaves(PlayerAction& player) = 0;
    // The player was placed at a new stage's entrance (after its movement state was reset).
    virtual void EnterGate(PlayerAction& player) = 0;
};
