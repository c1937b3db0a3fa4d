// Interface costs on a home-sized screen (about 300 widgets): loading and binding its JSON
// layout, the hit test under a finger, the layout pass and drawing it offscreen.

#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/platform/display.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/ui_system.h"

using namespace engine;
using namespace engine::ui;

namespace {

// The four strings are spliced in as raw JSON, so each must already be an array such as [0,0.5].
// The result is one whole component object, and callers join further components to it with a
// comma.
std::string Rt(const std::string& amin, const std::string& amax, const std::string& pos, const std::string& size) {
    return R"({"type":"RectTransform","anchorMin":)" + amin + R"(,"anchorMax":)" + amax + R"(,"anchoredPosition":)" + pos +
           R"(,"sizeDelta":)" + size + "}";
}
// Components and children are comma-joined lists of finished objects. With no children the key is
// left out altogether. Nothing is escaped, so names must hold no quotes or backslashes.
std::string Obj(const std::string& name, const std::string& comps, const std::string& children = "") {
    return R"({"name":")" + name + R"(","components":[)" + comps + "]" + (children.empty() ? "" : R"(,"children":[)" + children + "]") + "}";
}
// Extra fields follow the type directly, so a non-empty argument has to begin with its own comma,
// as in ,"imageType":2.
std::string Img(const std::string& extra = "") { return R"({"type":"Image")" + extra + "}"; }
// Labels turn raycastTarget off, which leaves touches to the images around them.
std::string Txt(const std::string& s) { return R"({"type":"Text","raycastTarget":false,"fontSize":24,"text":")" + s + R"("})"; }

// The home screen: a tab bar, a scrolled list of item rows, a grid of slots, sliders and two popups.
std::string HomeLayout(int* widgets) {
    // Counts objects by hand beside the code that writes them, starting at 1 for Home itself, so a
    // change to the layout needs the matching change to n. The sum is 1 + 1 + 17 + 220 + 2 + 41 +
    // 13 + 8 = 303.
    int n = 1;
    std::ostringstream kids;
    kids << Obj("EventSystem", R"({"type":"EventSystem"})") << ",";
    ++n;
    std::string tabs;
    for (int i = 0; i < 8; ++i) {
        if (i) tabs += ",";
        // Tabs stand 80 apart and are 76 wide, which leaves gaps of 4. Positions run from 40 to
        // 600, so eight of them fill the 640 width.
        tabs += Obj("Tab" + std::to_string(i), Rt("[0,0]", "[0,1]", "[" + std::to_string(40 + i * 80) + ",0]", "[76,0]") + "," + Img() + R"(,{"type":"Toggle","isOn":false})",
                    Obj("Label", Rt("[0,0]", "[1,1]", "[0,0]", "[0,0]") + "," + Txt("Tab")));
        n += 2;
    }
    kids << Obj("TabBar", Rt("[0,0]", "[1,0]", "[0,60]", "[0,120]") + "," + Img(), tabs) << ",";
    ++n;
    std::string rows;
    for (int i = 0; i < 44; ++i) {
        if (i) rows += ",";
        rows += Obj("Row" + std::to_string(i), Rt("[0.5,0.5]", "[0.5,0.5]", "[0,0]", "[560,100]") + "," +
                                                   Img(R"(,"sprite":"Images/sysImages/panel","imageType":1)"),
                    Obj("Icon", Rt("[0,0.5]", "[0,0.5]", "[60,0]", "[80,80]") + "," + Img(R"(,"preserveAspect":true)")) + "," +
                        Obj("Name", Rt("[0,0]", "[1,1]", "[40,20]", "[-200,-40]") + "," + Txt("Item name")) + "," +
                        Obj("Count", Rt("[0,0]", "[1,1]", "[40,-20]", "[-200,-40]") + "," + Txt("x 12")) + "," +
                        Obj("Use", Rt("[1,0.5]", "[1,0.5]", "[-60,0]", "[100,60]") + "," + Img() + R"(,{"type":"Selectable"})"));
        n += 5;
    }
    // The content path starts below Home and must match the object names. On a 640 x 1136 screen
    // the list is 1136 - 480 = 656 tall, while 44 rows of 100 with 43 gaps of 6 come to 4658, so
    // most rows lie outside the mask.
    kids << Obj("List", Rt("[0,0]", "[1,1]", "[0,40]", "[-40,-480]") + "," + Img() + R"(,{"type":"RectMask"},{"type":"ScrollRect","content":"List/Content"})",
                Obj("Content", R"({"type":"RectTransform","anchorMin":[0,1],"anchorMax":[1,1],"pivot":[0.5,1],"sizeDelta":[0,0]},{"type":"VerticalLayoutGroup","spacing":6,"childAlignment":1},{"type":"ContentSizeFitter","verticalFit":2})",
                    rows))
         << ",";
    n += 2;
    std::string cells;
    for (int i = 0; i < 20; ++i) {
        if (i) cells += ",";
        // The slot's RectTransform carries no numbers because the GridLayoutGroup on Slots places
        // its cells at 100 x 100.
        cells += Obj("Slot" + std::to_string(i), R"({"type":"RectTransform"},)" + Img(),
                     Obj("Badge", Rt("[1,1]", "[1,1]", "[-10,-10]", "[20,20]") + "," + Img()));
        n += 2;
    }
    kids << Obj("Slots", Rt("[0,1]", "[1,1]", "[0,-200]", "[0,260]") + "," + Img() + R"(,{"type":"GridLayoutGroup","cellSize":[100,100],"spacing":[8,8],"constraint":1,"constraintCount":5,"childAlignment":1})",
                cells)
         << ",";
    ++n;
    std::string sliders;
    for (int i = 0; i < 4; ++i) {
        if (i) sliders += ",";
        std::string name = "Slider" + std::to_string(i);
        // Both rects are looked up by path, for example Sliders/Slider0/Fill, so the name built
        // above has to serve the object and the paths alike. The offsets are -360, -400, -440 and
        // -480.
        sliders += Obj(name, Rt("[0.5,1]", "[0.5,1]", "[0," + std::to_string(-360 - i * 40) + "]", "[400,24]") + "," + Img() +
                                 R"(,{"type":"Slider","fillRect":"Sliders/)" + name + R"(/Fill","handleRect":"Sliders/)" + name + R"(/Handle","value":0.5})",
                       Obj("Fill", R"({"type":"RectTransform","sizeDelta":[0,0]},)" + Img(R"(,"imageType":2)")) + "," +
                           Obj("Handle", R"({"type":"RectTransform","sizeDelta":[24,0]},)" + Img()));
        n += 3;
    }
    kids << Obj("Sliders", R"({"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]})", sliders) << ",";
    ++n;
    for (int p = 0; p < 2; ++p) {
        kids << Obj("Popup" + std::to_string(p), Rt("[0.5,0.5]", "[0.5,0.5]", "[0,0]", "[500,400]") + "," + Img() + R"(,{"type":"CanvasGroup","alpha":0.9})",
                    Obj("Message", Rt("[0,0]", "[1,1]", "[0,40]", "[-40,-120]") + "," + Txt("Really?")) + "," +
                        Obj("Ok", Rt("[0.5,0]", "[0.5,0]", "[100,50]", "[160,60]") + "," + Img() + R"(,{"type":"Selectable"})") + "," +
                        Obj("Cancel", Rt("[0.5,0]", "[0.5,0]", "[-100,50]", "[160,60]") + "," + Img() + R"(,{"type":"Selectable"})"));
        // Earlier children each add a comma because another follows. The second popup closes the
        // list, and a comma after it would make the JSON malformed.
        kids << (p == 0 ? "," : "");
        n += 4;
    }
    // Benchmarks that do not report the count pass null.
    if (widgets) *widgets = n;
    return R"({"name":"Home","components":[{"type":"Canvas"}],"children":[)" + kids.str() + "]}";
}

// The binding a home view does: find its widgets and listen to them.
int Bind(GameObject* home) {
    int bound = 0;
    for (Toggle* t : home->GetComponentsInChildren<Toggle>(true)) {
        t->onValueChanged.AddListener([](bool) {});
        ++bound;
    }
    for (Slider* s : home->GetComponentsInChildren<Slider>(true)) {
        s->onValueChanged.AddListener([](float) {});
        ++bound;
    }
    // Reads the state of each selectable and adds it to the result, which gives the caller a value
    // that depends on the whole search.
    for (Selectable* s : home->GetComponentsInChildren<Selectable>(true)) bound += s->IsInteractable() ? 1 : 0;
    return bound;
}

// The engine member is constructed before the constructor body runs, so components are registered
// and the screen sized with an Engine already in place. Each benchmark declares a Setup before it
// parses a layout.
struct Setup {
    Engine engine{std::make_unique<VirtualClock>(1.0 / 60.0)};
    Setup() {
        RegisterComponents();
        UISystem::SetScreenSize(640, 1136);
    }
};

// Parse (with every field checked), build the objects, bind, and run the first layout pass.
void BM_UILoadAndBindHome(benchmark::State& state) {
    Setup s;
    int widgets = 0;
    // The text is built outside the loop, so joining strings is not part of the measured time.
    const std::string json = HomeLayout(&widgets);
    for (auto _ : state) {
        auto tpl = Template::Parse("UI/bench_home", json);
        GameObject* home = Instantiate(*tpl);
        benchmark::DoNotOptimize(Bind(home));
        UISystem::UpdateLayout();
        // Tearing the screen down is kept out of the figure, yet it must happen in every
        // iteration. Otherwise each layout pass would also cover the screens of earlier
        // iterations.
        state.PauseTiming();
        DestroyImmediate(home);
        state.ResumeTiming();
    }
    state.counters["widgets"] = widgets;
}
BENCHMARK(BM_UILoadAndBindHome)->Unit(benchmark::kMillisecond);

// The same from a template already parsed (templates loaded by path are cached).
void BM_UIInstantiateAndBindHome(benchmark::State& state) {
    Setup s;
    // Parsing happens once, before timing starts. The gap between this figure and the one above is
    // therefore roughly the cost of Template::Parse.
    auto tpl = Template::Parse("UI/bench_home", HomeLayout(nullptr));
    for (auto _ : state) {
        GameObject* home = Instantiate(*tpl);
        benchmark::DoNotOptimize(Bind(home));
        UISystem::UpdateLayout();
        state.PauseTiming();
        DestroyImmediate(home);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UIInstantiateAndBindHome)->Unit(benchmark::kMillisecond);

// One hit test under a finger over the list (every target of the screen is considered).
void BM_UIHitTest(benchmark::State& state) {
    Setup s;
    GameObject* home = Instantiate(*Template::Parse("UI/bench_home", HomeLayout(nullptr)));
    // Hit tests depend on where the layout puts each rect, so one pass runs first, untimed.
    UISystem::UpdateLayout();
    // Declared outside the loop so that its storage can be reused from one test to the next.
    std::vector<RaycastResult> hits;
    for (auto _ : state) {
        // With middle pivots the popups, 500 wide about x = 320, end at 570. The point at 580
        // passes just beside them and still falls within the list, which spans 20 to 620.
        UISystem::Raycast({580, 700}, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits"] = static_cast<double>(hits.size());
    benchmark::DoNotOptimize(home);
}
BENCHMARK(BM_UIHitTest)->Unit(benchmark::kMicrosecond);

// Nothing changes between passes, so after the first one this measures a pass over a screen that
// is already settled.
void BM_UILayoutPass(benchmark::State& state) {
    Setup s;
    Instantiate(*Template::Parse("UI/bench_home", HomeLayout(nullptr)));
    for (auto _ : state) UISystem::UpdateLayout();
}
BENCHMARK(BM_UILayoutPass)->Unit(benchmark::kMicrosecond);

// Drawing the whole screen offscreen at 640 x 1136 (texts laid out once, then cached).
void BM_UIDrawOffscreen(benchmark::State& state) {
    Setup s;
    // The size equals the one given to UISystem in Setup, so the layout fills the picture exactly.
    // The renderer used below belongs to this display, which has to outlive the loop.
    OffscreenDisplay display(640, 1136);
    Instantiate(*Template::Parse("UI/bench_home", HomeLayout(nullptr)));
    Renderer& r = display.renderer();
    for (auto _ : state) {
        // Each frame starts again from black, so the popups at alpha 0.9 blend over the same
        // picture every time.
        r.BeginFrame(RColor::Black());
        UISystem::Draw(r);
        r.EndFrame();
    }
}
BENCHMARK(BM_UIDrawOffscreen)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
