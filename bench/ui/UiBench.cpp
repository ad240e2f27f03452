// Costs of the widget layer on the CPU: a settings menu's whole frame (routing, layout twice,
// overlay fill), laying out a paragraph, and hit testing a crowded canvas.
#include <ash/core/Core.h>
#include <ash/log/Log.h>
#include <ash/render/Overlay.h>
#include <ash/ui/Ui.h>

#include <benchmark/benchmark.h>

#include <string>

namespace {

using ash::Vec2;

// Puts both anchors and the pivot at 0, so pos and size alone place the box inside its parent. The
// returned reference lets callers add further components or children to the same object.
ash::SceneObject& box(ash::Scene& s, ash::SceneObject& parent, Vec2 pos, Vec2 size) {
    auto& o = s.create("w", &parent);
    auto& r = o.addComponent<ash::RectLayout>();
    r.anchorMin = r.anchorMax = r.pivot = Vec2(0);
    r.anchoredPosition = pos;
    r.sizeDelta = size;
    o.addComponent<ash::Image>();
    return o;
}

// Stretches over the whole parent: the anchors span 0 to 1 and a zero sizeDelta adds nothing, so
// the text is centred in whatever box it was given.
ash::Text& label(ash::Scene& s, ash::SceneObject& parent, std::string text) {
    auto& o = s.create("label", &parent);
    auto& r = o.addComponent<ash::RectLayout>();
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.sizeDelta = {0, 0};
    auto& t = o.addComponent<ash::Text>();
    t.text = std::move(text);
    t.fontSize = 22;
    t.alignment = ash::TextAlign::Center;
    return t;
}

// The main menu's size: a dozen toggles with labels, a slider, a dropdown, a few buttons.
struct Menu {
    ash::Runtime rt;
    // Each pass of the button loop overwrites this, so it ends up on the third button's label.
    ash::Text* counter = nullptr;
    Menu() {
        ash::log::setEcho(false);
        ash::ui::install(rt);
        rt.setScene(std::make_unique<ash::Scene>(rt, "bench"));
        ash::Scene& s = rt.scene();
        auto& c = s.create("Canvas");
        c.addComponent<ash::Canvas>();
        const char* names[] = {"G\xC3\xB6r\xC3\xBCnt\xC3\xBC efektleri", "Geli\xC5\x9Fmi\xC5\x9F grafik", "Ekstra kilitler",
                               "Kabus modu", "Ekstra e\xC5\x9Fya", "Vorna", "Baby", "Mom", "Thaelis", "Karanl\xC4\xB1k sis"};
        // The bound has to match the entries in names. Rows go down by 50 from 600, so the tenth
        // toggle sits at y = 150.
        for (int i = 0; i < 10; ++i) {
            auto& t = box(s, c, {100, 600 - 50.0f * float(i)}, {40, 40});
            t.addComponent<ash::Toggle>();
            auto& l = box(s, t, {50, 0}, {300, 40});
            label(s, l, names[i]);
        }
        auto& slider = box(s, c, {600, 500}, {300, 20});
        slider.addComponent<ash::Slider>().setRange(1, 4);
        auto& dd = box(s, c, {600, 400}, {300, 40});
        auto& d = dd.addComponent<ash::Dropdown>();
        d.options = {"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
        d.captionText = ash::Ref<ash::Text>(label(s, dd, ""));
        for (int i = 0; i < 3; ++i) {
            auto& b = box(s, c, {600, 300 - 60.0f * float(i)}, {300, 50});
            b.addComponent<ash::Button>();
            counter = &label(s, b, "Devam et");
        }
        // Runs one frame during construction, which keeps the first frame's work out of the timed
        // loop.
        rt.frame(1.0f / 60.0f);
    }
};

void MenuFrame(benchmark::State& state) {
    Menu m;
    // Taken modulo 10, so the label changes every frame but keeps its length, from "Anahtar: 0" to
    // "Anahtar: 9".
    int n = 0;
    for (auto _ : state) {
        // A changing label each frame, as a counter would.
        m.counter->text = "Anahtar: " + std::to_string(n++ % 10);
        m.rt.frame(1.0f / 60.0f);
    }
    // Read after the loop, so it reports what the overlay held after the last frame.
    state.counters["quads"] = double(m.rt.scene().service<ash::render::Overlay>().screen.size());
}
BENCHMARK(MenuFrame)->Unit(benchmark::kMicrosecond);

void LayoutParagraph(benchmark::State& state) {
    ash::Assets assets;
    auto font = ash::Font::defaultFont(assets);
    const std::string text =
        "Kap\xC4\xB1 kilitli. Anahtar\xC4\xB1 bulmadan \xC3\xA7\xC4\xB1kamazs\xC4\xB1n; sekiz kitab\xC4\xB1 topla, "
        "g\xC3\xB6r\xC3\xBClmeden ilerle ve \xC4\xB0\xC5\x9F\xC4\xB1\xC4\x9F\xC4\xB1 s\xC3\xB6nd\xC3\xBCrme. ";
    ash::TextStyle style;
    style.size = 24;
    for (auto _ : state) {
        // The joined string is a temporary that lives to the end of this statement, so the view
        // stays valid throughout the layoutText call.
        auto l = ash::layoutText(*font, std::string_view(text + text), style, ash::UiRect{{0, 0}, {400, 400}});
        benchmark::DoNotOptimize(l.glyphs.data());
    }
}
BENCHMARK(LayoutParagraph)->Unit(benchmark::kMicrosecond);

void RaycastCrowdedCanvas(benchmark::State& state) {
    ash::log::setEcho(false);
    ash::Runtime rt;
    ash::ui::install(rt);
    rt.setScene(std::make_unique<ash::Scene>(rt, "bench"));
    auto& c = rt.scene().create("Canvas");
    c.addComponent<ash::Canvas>();
    // Fills 20 columns by 10 rows at a spacing of 60, leaving gaps of 10 between boxes. For
    // example, i = 25 lands at (300, 60); i / 20 must stay an integer division.
    for (int i = 0; i < 200; ++i) box(rt.scene(), c, {float(i % 20) * 60, float(i / 20) * 60}, {50, 50});
    // Done before timing, so the loop measures raycast alone.
    rt.frame(1.0f / 60.0f);
    auto& ui = rt.scene().service<ash::UiSystem>();
    float x = 0;
    for (auto _ : state) {
        // Sweeps along one row of the grid in steps of 7 and starts again at 0 once past 1200, so
        // the queries don't repeat a single point.
        x = x > 1200 ? 0 : x + 7;
        benchmark::DoNotOptimize(ui.raycast({x, 300}));
    }
}
BENCHMARK(RaycastCrowdedCanvas)->Unit(benchmark::kMicrosecond);

}  // namespace
