#pragma once
// Clearing the running stage without playing it, for the automation tools (the executable's
// --script "clear-stage" and "loot-stage" and the in-process run driver of the tests): on a boss
// stage the bosses are defeated first (the nearest living enemy killed, one at a time, the
// level-up's skill choice answered with its first skill by a touch), then the player is put on
// the exit gate, which clears the stage at the next physics step. Looting kills every enemy,
// opens every chest and brings every pick-up to the player, who takes it by touching it.
//
// It works a frame at a time: the caller calls Step once per frame and runs a frame between
// calls, until Step says Done or Failed.
#include <string>

class EnemyAction;

class StageAutoClear {
public:
    enum class Status { Running, Done, Failed };
    enum class Steps {
        BossesOnly,  // defeat the bosses and wait for the exit to open; the player stays
        ExitOnly,    // put the player on the exit gate (which must be open)
        Whole,       // bosses (when the stage has any), then the exit
        Loot,        // every living enemy killed, every chest opened, every pick-up taken; the
                     // player stays
    };

    explicit StageAutoClear(Steps steps = Steps::Whole);

    // Does the next piece of work of this frame; Running means "call again next frame".
    Status Step();
    // Why it failed (empty otherwise).
    const std::string& error() const { return m_Error; }

    // Whether a stage is running with a player to move (the play scene loaded, its flow running,
    // the view unlocked).
    static bool StageRunning();
    // A hit on the living enemy nearest the player that kills it (its no-damage window set
    // aside); the enemy, or null when the stage has none left.
    static EnemyAction* KillNearestEnemy();

private:
    enum class Phase {
        Start, Bosses, TapSkill, WaitExit, LiftPlayer, PlacePlayer,
        LootEnemies, LootChests, LootPickUps, Done, Failed
    };

    Status Fail(const std::string& why);
    bool SkillOffered() const;
    // Answers a skill choice on screen (from `phase`, which goes on afterwards); false when
    // none is offered.
    bool TakeSkillOffer(Phase phase);
    Status LootPickUps();

    Steps m_Steps;
    Phase m_Phase = Phase::Start;
    int m_Wait = 0;        // frames to let pass before the next piece of work
    int m_Kills = 0;
    int m_ExitFrames = 0;  // frames spent waiting for the exit to open
    int m_TapStep = 0;
    Phase m_AfterSkill = Phase::Bosses;
    int m_PickUpFrames = 0;  // frames spent bringing pick-ups to the player
    float m_TapX = 0, m_TapY = 0;
    std::string m_Error;
};
