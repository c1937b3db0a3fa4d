/*
 * Runs screen shares through engine frames: a capture function writes the image, the share routine
 * waits for that file, and DesktopShare records what was shared. The fixture's capture counts its
 * calls and writes the frame number as text, which shows which frame was taken. Tests that need a
 * share to stay pending clear the capture function, so no image appears. The capture function, the
 * manager and the share record outlive a test, so they are reset at both ends.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/display.h"
#include "services/desktop_share.h"
#include "services/social_share_manager.h"
#include "services_fixture.h"
#include "shell/file_util.h"
#include "temp_data_dir.h"

namespace {
class ShareTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        SocialShareManager::ResetInstanceForTests();
        DesktopShare::ClearForTests();
        // Captures this, so TearDown has to clear it before the fixture is gone.
        SocialShareManager::SetCaptureFunction([this](const std::string& path) {
            ++captures;
            capturedPath = path;
            FileUtil::WriteText(path, "frame " + std::to_string(engine::Time::frameCount()));
            return true;
        });
    }
    void TearDown() override {
        SocialShareManager::SetCaptureFunction({});
        SocialShareManager::ResetInstanceForTests();
        DesktopShare::ClearForTests();
        ServicesFixture::TearDown();
    }
    std::string ImagePath() const { return AppModel::DataPath() + "screen.png"; }

    // Built before SetUp and destroyed after TearDown, so the directory exists for the whole test.
    TempDataDir dir;
    int captures = 0;
    std::string capturedPath;
};
}  // namespace

TEST_F(ShareTest, CapturesIntoTheDataDirectoryThenShares) {
    int done = 0;
    engine.Frame();
    // The request is made inside the next Frame(), so its number is one above the current count:
    // at a count of 1 the file must read "frame 2".
    const int requestFrame = engine::Time::frameCount() + 1;
    struct Asker : engine::Component {
        int* done = nullptr;
        bool asked = false;
        void Update() override {
            // Update is called again on later frames; the flag keeps it to a single request.
            if (asked) return;
            asked = true;
            SocialShareManager::Instance().ShareScreen("Look at my run", "", [this] { ++*done; });
        }
    };
    // The pointer is set before the next frame, in which Update starts the share that will use it.
    engine::GameObject::Create("Asker")->AddComponent<Asker>()->done = &done;
    engine.Frame();
    EXPECT_EQ(captures, 1) << "the frame of the request is captured at its end";
    EXPECT_EQ(capturedPath, ImagePath());
    // The image is written at the end of the request frame, but the share and the callback come
    // only in the frame after it.
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(DesktopShare::LastShare().has_value());
    engine.Frame();
    EXPECT_EQ(done, 1);
    ASSERT_TRUE(DesktopShare::LastShare().has_value());
    EXPECT_EQ(DesktopShare::LastShare()->message, "Look at my run");
    EXPECT_EQ(DesktopShare::LastShare()->link, "");
    EXPECT_EQ(DesktopShare::LastShare()->imagePath, ImagePath());
    EXPECT_EQ(FileUtil::ReadText(ImagePath()), "frame " + std::to_string(requestFrame));
    EXPECT_FALSE(SocialShareManager::Instance().IsSharing());
    // More frames must not repeat the share or the callback.
    engine.RunFrames(5);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(DesktopShare::ShareCount(), 1);
}

TEST_F(ShareTest, AnOldImageIsDeletedBeforeTheCapture) {
    FileUtil::WriteText(ImagePath(), "stale");
    // With no capture nothing rewrites the file, so its absence right after the call shows that
    // ShareScreen itself deletes it, before a frame has run. A stale file left in place could pass
    // for the new capture.
    SocialShareManager::SetCaptureFunction({});
    SocialShareManager::Instance().ShareScreen("m", "", {});
    EXPECT_FALSE(FileUtil::IxExistFile(ImagePath()));
    engine.RunFrames(10);
    EXPECT_EQ(DesktopShare::ShareCount(), 0) << "shared without a capture";
    EXPECT_TRUE(SocialShareManager::Instance().IsSharing()) << "keeps waiting for the capture";
}

TEST_F(ShareTest, ASecondShareCancelsTheFirst) {
    SocialShareManager::SetCaptureFunction({});
    int firstDone = 0, secondDone = 0;
    SocialShareManager::Instance().ShareScreen("first", "", [&] { ++firstDone; });
    engine.RunFrames(3);
    // Capture works again before the second request, so a first share that was still alive could
    // finish too and would show up in firstDone or in a share count of 2.
    SocialShareManager::SetCaptureFunction([](const std::string& path) {
        FileUtil::WriteText(path, "x");
        return true;
    });
    SocialShareManager::Instance().ShareScreen("second", "", [&] { ++secondDone; });
    engine.RunFrames(5);
    EXPECT_EQ(firstDone, 0);
    EXPECT_EQ(secondDone, 1);
    EXPECT_EQ(DesktopShare::ShareCount(), 1);
    EXPECT_EQ(DesktopShare::LastShare()->message, "second");
}

TEST_F(ShareTest, TheDisplaysScreenshotServesAsTheCapture) {
    engine::OffscreenDisplay display(64, 96);
    display.renderer().BeginFrame(engine::RColor{0.2f, 0.4f, 0.6f, 1});
    display.renderer().EndFrame();
    // Holds a reference to the local display, so it may only be called while this test runs;
    // TearDown clears it without calling it.
    SocialShareManager::SetCaptureFunction([&](const std::string& path) { return display.SavePNG(path); });
    int done = 0;
    SocialShareManager::Instance().ShareScreen("m", "", [&] { ++done; });
    engine.RunFrames(2);
    ASSERT_EQ(done, 1);
    std::ifstream in(ImagePath(), std::ios::binary);
    char sig[8] = {};
    in.read(sig, 8);
    // A PNG file starts with an 8-byte signature whose bytes 1 to 3 are the letters "PNG", hence
    // the skip of byte 0. The zeroed buffer makes a missing or empty file fail the comparison.
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
}

TEST_F(ShareTest, TheRoutineRunsOnTheGivenHostAndSurvivesSceneLoads) {
    struct Root : engine::Component {};
    engine::Component* host = engine::GameObject::Create("Root")->AddComponent<Root>();
    SocialShareManager::SetRoutineHost([host] { return host; });
    // Without a capture the share stays pending, so IsSharing() can turn false here only because
    // the routine itself has ended.
    SocialShareManager::SetCaptureFunction({});
    SocialShareManager::Instance().ShareScreen("m", "", {});
    EXPECT_TRUE(SocialShareManager::Instance().IsSharing());
    engine::Destroy(host->gameObject());
    engine.Frame();
    EXPECT_FALSE(SocialShareManager::Instance().IsSharing()) << "the routine lives on its host";
    // The host is destroyed by now, so the function returning its pointer must go before the next
    // share starts.
    SocialShareManager::SetRoutineHost({});

    SocialShareManager::Instance().ShareScreen("m", "", {});
    engine::SceneManager::RegisterScene("Other", [](engine::Scene&) {});
    // The second scene is loaded first, so one remains when "Main" is unloaded. The pending share
    // must outlast that unload with no host given.
    engine::SceneManager::LoadSceneAdditiveAsync("Other");
    engine.RunFrames(2);
    engine::SceneManager::UnloadSceneAsync("Main");
    engine.RunFrames(2);
    EXPECT_TRUE(SocialShareManager::Instance().IsSharing());
}
