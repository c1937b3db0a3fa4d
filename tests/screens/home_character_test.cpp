// The home scene's character is the player of a run, dressed by the avatar model: it stands on the
// home floor, walks to each tab page's place and idles there facing the page's side, stops where it
// is while a run starts, and the avatar record's colours reach the picture drawn for it.
#include <cmath>
#include <optional>

#include "home_test_support.h"
#include "models/area_stage_model.h"
#include "play/avatar_material.h"
#include "play/chara_animation.h"
#include "play/chara_physics.h"
#include "engine/render/texture.h"
#include "engine/scene_render/skinned_mesh_renderer.h"

namespace hometest {
namespace {

using TabPage = HomeView::TabPage;

class HomeCharacterTest : public HomeFixture {
protected:
    PlayerAction* Player() {
        engine::GameObject* g = presenter().m_Player.get();
        return g ? g->GetComponent<PlayerAction>() : nullptr;
    }
    static bool Finite(const engine::Vector3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
    // On the floor: feet at the floor's top, the ground seen below them.
    static void ExpectOnFloor(PlayerAction* p, const char* when) {
        const engine::Vector3 pos = p->transform()->position();
        EXPECT_TRUE(Finite(pos)) << when;
        EXPECT_NEAR(pos.y, 0.0f, 0.02f) << when;
        EXPECT_TRUE(p->charaPhysics()->IsGrounded()) << when;
        EXPECT_TRUE(p->charaPhysics()->IsHitGround()) << when;
    }
};

TEST_F(HomeCharacterTest, ThePlayerStandsOnTheFloorAndWalksToEachTabsPlace) {
    PrepareSave(kMorning - 60);
    Boot();
    PlayerAction* p = Player();
    ASSERT_NE(p, nullptr);
    IHomeCharacter* chara = FindHomeCharacter(presenter().m_Player.get());
    ASSERT_NE(chara, nullptr);
    EXPECT_EQ(chara->avatarCharacter(), static_cast<IPlayerAction*>(p));
    ASSERT_NE(chara->followCamera(), nullptr);
    EXPECT_EQ(p->followerCamera3D(), chara->followCamera());

    // The start sends it to the guild's place, facing right.
    Seconds(2);
    ExpectOnFloor(p, "start");
    EXPECT_NEAR(p->transform()->position().x, HomeScene::MovePositions[2], PlayerAction::NearTarget);
    EXPECT_TRUE(p->IsFacingRight());
    EXPECT_TRUE(p->IsIdle());

    struct Case {
        TabPage page;
        bool right;
    };
    const Case cases[] = {{TabPage::Shop, false}, {TabPage::Skill, true}, {TabPage::Equip, false},
                          {TabPage::SysConf, true}, {TabPage::Guild, true}};
    for (const Case& c : cases) {
        const int i = static_cast<int>(c.page);
        TapTab(c.page);
        // The longest walk (2.4 units at 1.6 a second) and the drift pose before idling.
        Seconds(2.5);
        ExpectOnFloor(p, "tab");
        EXPECT_NEAR(p->transform()->position().x, HomeScene::MovePositions[i], PlayerAction::NearTarget) << i;
        EXPECT_EQ(p->IsFacingRight(), c.right) << i;
        EXPECT_TRUE(p->IsIdle()) << i;
        EXPECT_NEAR(p->charaPhysics()->physRigid2D()->velocity().x, 0.0f, 1e-4f) << i;
        // Idling stays put (the idle extras included).
        Seconds(6);
        EXPECT_NEAR(p->transform()->position().x, HomeScene::MovePositions[i], PlayerAction::NearTarget) << i;
        EXPECT_EQ(p->IsFacingRight(), c.right) << i;
        ExpectOnFloor(p, "idle");
    }
    // The body hangs under the player and stays finite all along.
    for (engine::Transform* t : p->gameObject()->GetComponentsInChildren<engine::Transform>(true))
        EXPECT_TRUE(Finite(t->position())) << t->gameObject()->name();
}

TEST_F(HomeCharacterTest, ARunStartStopsThePlayerWhereItStands) {
    PrepareSave(kMorning - 60);
    Boot();
    Seconds(2);
    PlayerAction* p = Player();
    ASSERT_NE(p, nullptr);
    IHomeCharacter* chara = FindHomeCharacter(presenter().m_Player.get());
    TapTab(TabPage::Shop);
    ASSERT_GT(std::fabs(p->charaPhysics()->physRigid2D()->velocity().x), 0.5f) << "walking to the shop";

    std::optional<DBMArea> area = AreaStageModel::Instance().GetMasterArea(2);
    presenter().StartExplore(*area, AppDef::RunMode::Daily, AppDef::AdBuff::None);
    EXPECT_TRUE(chara->IsPause());
    EXPECT_TRUE(p->IsPause);
    // A paused player takes no steps: its walking speed must not carry it on across the floor.
    EXPECT_NEAR(p->charaPhysics()->physRigid2D()->velocity().x, 0.0f, 1e-6f);
    // The play scene cannot be switched to here, so the start is undone and the walk goes on.
    for (int i = 0; i < 600 && SceneLoader::Instance()->IsLoading(); ++i) Frames();
    EXPECT_FALSE(chara->IsPause());
    Seconds(3);
    EXPECT_NEAR(p->transform()->position().x, HomeScene::MovePositions[0], PlayerAction::NearTarget);
    ExpectOnFloor(p, "after the undone start");
}

TEST_F(HomeCharacterTest, TheAvatarModelDressesTheAvatarOfThePlayersBody) {
    PrepareSave(kMorning - 60);
    Boot();
    PlayerAction* p = Player();
    ASSERT_NE(p, nullptr);
    auto* material = p->gameObject()->GetComponentInChildren<AvatarMaterial>(true);
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(p->charaAvatar(), static_cast<IAvatarMaterial*>(material));
    auto* renderer = material->GetComponent<engine::SkinnedMeshRenderer>();
    ASSERT_NE(renderer, nullptr);

    // The start dressed it in the saved colours.
    DBTAvatar avatar = AvatarModel::Instance().GetAvatar();
    EXPECT_EQ(material->colorHair(), avatar.color_hair.ToColor());

    const engine::Texture* before = renderer->ResolveTexture();
    ASSERT_NE(before, nullptr);
    std::vector<engine::RGBA8> old;
    for (int y = 0; y < before->height(); ++y)
        for (int x = 0; x < before->width(); ++x) old.push_back(before->GetPixel32(x, y));

    avatar.color_hair = DBTAvatarColor(220, 20, 20);
    AvatarModel::Instance().SetAvatarSetting(avatar);
    AvatarModel::Instance().SetPlayerAvatar(FindHomeCharacter(presenter().m_Player.get())->avatarCharacter());
    EXPECT_EQ(material->colorHair(), avatar.color_hair.ToColor());

    const engine::Texture* after = renderer->ResolveTexture();
    ASSERT_NE(after, nullptr);
    ASSERT_EQ(after->width() * after->height(), static_cast<int>(old.size()));
    int changed = 0, reddened = 0;
    for (int y = 0; y < after->height(); ++y)
        for (int x = 0; x < after->width(); ++x) {
            const engine::RGBA8 a = after->GetPixel32(x, y);
            const engine::RGBA8 b = old[static_cast<size_t>(y * after->width() + x)];
            if (a.r != b.r || a.g != b.g || a.b != b.b) ++changed;
            if (a.a > 0 && a.r > a.g + 60 && !(b.r > b.g + 60)) ++reddened;
        }
    EXPECT_GT(reddened, 100) << "the hair shows the new colour";
    EXPECT_LT(changed, static_cast<int>(old.size()) / 2) << "only the hair-weighted texels change";
}

}  // namespace
}  // namespace hometest
