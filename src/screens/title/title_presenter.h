#pragma once
// The presenter of the boot scene. At its start it prepares what the whole process uses (the
// publisher bridge, the screen, the frame rate, the sounds, the settings record, the volumes and
// the text language) and applies the built-in server settings; after the logo splash it asks for
// the tracking status, loads the master tables and the player's database (creating and saving a
// first-run user when there is none) and then waits for one touch, which asks the scene loader
// for the home scene.
//
// A save of the start-up that fails is logged with the file and the reason, and the title tells
// the player that progress cannot be saved; the start goes on.
//
// Two start-ups cannot go on: a master table that cannot be read leaves the title locked with a
// short error text (the table's resource is named in the debug log), and a switch to the home
// scene that is undone gives the touch back (the view unlocks and the touch text fades again).
#include <functional>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/routine.h"
#include "screens/popups/notices/privacy_policy_popup.h"
#include "screens/title/terms_of_use_popup.h"
#include "screens/title/title_view.h"
#include "screens/title/versionup_popup.h"
#include "shell/scene_presenter.h"

class TitlePresenter : public ScenePresenter<TitlePresenter> {
public:
    // The scene the touch asks for.
    static constexpr const char* HomeSceneName = "Home";

    // Set by the scene.
    engine::Handle<TitleView> titleView;
    engine::Handle<TermsOfUsePopup> termsOfUsePopup;
    engine::Handle<VersionupPopup> versionupPopup;
    engine::Handle<PrivacyPolicyPopup> privacyPolicyPopup;

    bool IsValidServerSetting = false;

    static void DeclareFields(engine::FieldList& f);

    // The presenter's own start, before the scene's first frame (see the file comment).
    void Start() override;
    void OnStart() override;

    void SetViewLanguage(int language);

    engine::Routine WaitForServerSetting();
    engine::Routine ShowTermsOfUsePopup(std::function<void()> onFinish);
    engine::Routine WaitForStartup();
    void ShowPrivacyPolicy(int attStatus, std::function<void()> onFinish);

    // How often the touch has asked for the home scene (for tests and the debug log).
    int homeRequests() const { return m_HomeRequests; }
    // The master-table resource whose read ended the start-up, empty when none did.
    const std::string& failedResource() const { return m_FailedResource; }
    // Whether a save of the start-up failed (the title then says so on screen).
    bool saveFailed() const { return m_SaveFailed; }

private:
    void OnCompleteSplash(UIView* view);
    void OnStartApp(UIView* view);
    void OnFailedHomeLoad();
    void OnSaveFailed();
    // The language of the settings record, the device's when it names none or one out of range.
    static int ConfigLanguage();

    int m_HomeRequests = 0;
    std::string m_FailedResource;
    bool m_SaveFailed = false;
};
