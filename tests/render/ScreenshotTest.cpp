// Starts the real game in a window on Mesa's software GL, renders the sample corridor and
// checks the screenshot: a picture, fog where the corridor fades, the label and the gauge.
#include <ash/render/Texture.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <tuple>

namespace fs = std::filesystem;

namespace {

struct Rgb {
    int r, g, b;
};

struct Picture {
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;  // rows bottom-up
    Rgb at(int x, int yFromTop) const {
        const std::uint8_t* p = &px[(std::size_t(h - 1 - yFromTop) * std::size_t(w) + std::size_t(x)) * 4];
        return {p[0], p[1], p[2]};
    }
};

bool near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

Rgb toRgb(const nlohmann::json& c) {
    return {int(std::lround(c[0].get<float>() * 255)), int(std::lround(c[1].get<float>() * 255)),
            int(std::lround(c[2].get<float>() * 255))};
}

// The sample scene's own values, so the test follows the file.
struct Sample {
    Rgb fog{}, label{}, gauge{}, gaugeBack{};
    float fill = 0;
    Sample() {
        std::ifstream in(std::string(ASH_ASSETS_DIR) + "/scenes/RenderSample.json");
        auto j = nlohmann::json::parse(in);
        for (auto& o : j["objects"]) {
            auto component = [&](const nlohmann::json& obj, const char* kind) -> const nlohmann::json* {
                for (auto& c : obj["components"])
                    if (c["kind"] == kind) return &c;
                return nullptr;
            };
            if (o["name"] == "Settings") fog = toRgb((*component(o, "EnvironmentSettings"))["fogColor"]);
            if (o["name"] == "HUD")
                for (auto& c : o["children"]) {
                    if (c["name"] == "Label") label = toRgb((*component(c, "Text"))["color"]);
                    if (c["name"] == "Gauge") {
                        gauge = toRgb((*component(c, "Image"))["color"]);
                        fill = (*component(c, "Image"))["fillAmount"].get<float>();
                    }
                    if (c["name"] == "GaugeBack") gaugeBack = toRgb((*component(c, "Image"))["color"]);
                }
        }
    }
};

struct Shot {
    int status = -1;
    std::string log;
    Picture pic;
};

// The context the picture is drawn through: desktop OpenGL 3.3, or OpenGL ES 3.0 as on phones.
enum class Context { Desktop, ES };
void PrintTo(Context c, std::ostream* os) { *os << (c == Context::ES ? "OpenGL ES 3" : "desktop OpenGL"); }

// A fixed full render scale unless `options` say otherwise: the automatic one follows how busy
// the machine is.
Shot render(const std::string& name, int quality, Context context, const std::string& assets = ASH_ASSETS_DIR,
            const std::string& prefs = "", const std::string& options = "--render-scale 100", int frames = 6) {
    fs::path dir = fs::temp_directory_path() /
                   ("ash-shot-" + std::to_string(::getpid()) + "-" + name + (context == Context::ES ? "-es" : ""));
    fs::create_directories(dir);
    if (!prefs.empty()) std::ofstream(dir / "prefs.json") << prefs;
    fs::path png = dir / "shot.png", log = dir / "log.txt";
    // The offscreen driver needs no display; set ASH_TEST_VIDEO=x11 to use a real (or Xvfb) one.
    const char* video = std::getenv("ASH_TEST_VIDEO");
    std::ostringstream cmd;
    cmd << "SDL_VIDEODRIVER=" << (video ? video : "offscreen") << " SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null "
        << "ASHGROVE_ASSETS='" << assets << "' '" << ASHGROVE_EXE << "' --scene RenderSample --frames " << frames << " --log-level debug"
        << " --width 1280 --height 720 " << options << " --quality " << quality << (context == Context::ES ? " --gles" : "")
        << " --strict --data-dir '" << dir.string()
        << "' --screenshot '" << png.string() << "' > '" << log.string() << "' 2>&1";
    Shot s;
    int rc = std::system(cmd.str().c_str());
    s.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    std::ifstream lf(log);
    s.log.assign(std::istreambuf_iterator<char>(lf), {});
    std::ifstream pf(png, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(pf)), {});
    std::string err;
    if (auto t = ash::render::decodeImage(bytes, err)) {
        s.pic.w = t->width;
        s.pic.h = t->height;
        s.pic.px = std::move(t->rgba);
    }
    fs::remove_all(dir);
    return s;
}

void checkPicture(const Shot& s, const Sample& sample) {
    ASSERT_EQ(s.status, 0) << s.log;
    ASSERT_EQ(s.pic.w, 1280) << s.log;
    ASSERT_EQ(s.pic.h, 720);
    const Picture& p = s.pic;

    // Not blank: many different colours and real contrast.
    std::set<int> colours;
    int darkest = 255 * 3, brightest = 0;
    for (int y = 0; y < p.h; y += 7)
        for (int x = 0; x < p.w; x += 7) {
            Rgb c = p.at(x, y);
            colours.insert((c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3));
            darkest = std::min(darkest, c.r + c.g + c.b);
            brightest = std::max(brightest, c.r + c.g + c.b);
        }
    EXPECT_GT(colours.size(), 60u);
    EXPECT_GT(brightest - darkest, 200);

    // The far end of the corridor, 28 m away beyond the fog's end, is the fog colour.
    int fogged = 0, total = 0;
    for (int y = 270; y < 330; ++y)
        for (int x = 590; x < 630; ++x, ++total) fogged += near(p.at(x, y), sample.fog, 6);
    EXPECT_GT(fogged, total * 9 / 10) << "far end " << p.at(610, 300).r << "," << p.at(610, 300).g << "," << p.at(610, 300).b;

    // The lit floor near the player is not fog: light and texture reach it.
    Rgb floor = p.at(640, 660);
    EXPECT_FALSE(near(floor, sample.fog, 12)) << floor.r << "," << floor.g << "," << floor.b;
    EXPECT_GT(floor.r, floor.b + 10) << floor.r << "," << floor.g << "," << floor.b;  // warm wood, warm light

    // The label in the top-left corner: glyph pixels of its colour, none beside it.
    int labelPixels = 0, strayPixels = 0;
    for (int y = 24; y < 80; ++y)
        for (int x = 24; x < 784; ++x) labelPixels += near(p.at(x, y), sample.label, 40);
    for (int y = 90; y < 150; ++y)
        for (int x = 24; x < 784; ++x) strayPixels += near(p.at(x, y), sample.label, 40);
    EXPECT_GT(labelPixels, 1500);
    EXPECT_LT(strayPixels, 20);

    // The gauge: filled from the left up to its fill amount, the dark back after it.
    const int gy = 720 - 40;
    const int filledX = 24 + int(400 * sample.fill * 0.5f), emptyX = 24 + int(400 * (sample.fill + (1 - sample.fill) * 0.5f));
    EXPECT_TRUE(near(p.at(filledX, gy), sample.gauge, 12)) << p.at(filledX, gy).r;
    EXPECT_TRUE(near(p.at(emptyX, gy), sample.gaugeBack, 12)) << p.at(emptyX, gy).r;
}

class Screenshot : public ::testing::TestWithParam<Context> {};

TEST_P(Screenshot, SampleCorridorAtTheDefaultQuality) {
    Sample sample;
    Shot s = render("q3", 3, GetParam());
    checkPicture(s, sample);
    EXPECT_NE(s.log.find("draw calls"), std::string::npos) << s.log;
    // The renderer names the context it got: the phone's path really ran.
    EXPECT_EQ(s.log.find("OpenGL ES") != std::string::npos, GetParam() == Context::ES) << s.log;
}

// The cheapest level draws the scene at half size and scales it up in hard pixels; the
// widgets stay sharp at the window's size.
TEST_P(Screenshot, CheapestLevelIsChunkyButComplete) {
    Sample sample;
    Shot s = render("q0", 0, GetParam());
    checkPicture(s, sample);
    if (s.pic.w != 1280) return;
    int pairs = 0, same = 0;
    for (int y = 400; y < 700; y += 2)
        for (int x = 500; x < 780; x += 2, ++pairs) {
            Rgb a = s.pic.at(x, y), b = s.pic.at(x + 1, y), c = s.pic.at(x, y + 1);
            same += near(a, b, 0) && near(a, c, 0);
        }
    EXPECT_GT(same, pairs * 95 / 100);
}

// A budget no frame can hold (1 ms): the automatic render scale goes to its floor within the
// six frames, the log says so, and only the 3D picture is drawn smaller: the label's glyphs are
// where they are at full scale, the scene behind them is not.
TEST_P(Screenshot, AutomaticScaleDrawsTheSceneSmallerAndTheWidgetsSharp) {
    Sample sample;
    Shot full = render("scale100", 3, GetParam());
    Shot low = render("scale-auto", 3, GetParam(), ASH_ASSETS_DIR, "", "--render-scale 0 --frame-rate 1000");
    checkPicture(low, sample);
    EXPECT_NE(low.log.find("640x360 at render scale 50% (lowest 50%)"), std::string::npos) << low.log;
    EXPECT_NE(full.log.find("1280x720 at render scale 100% (lowest 100%)"), std::string::npos) << full.log;
    if (low.pic.w != 1280 || full.pic.w != 1280) return;
    int glyph = 0, kept = 0;
    for (int y = 24; y < 80; ++y)
        for (int x = 24; x < 784; ++x)
            if (near(full.pic.at(x, y), sample.label, 20)) {
                ++glyph;
                kept += near(low.pic.at(x, y), full.pic.at(x, y), 6);
            }
    EXPECT_GT(glyph, 1000);
    EXPECT_GT(kept, glyph * 97 / 100);
    // The scene: neighbouring pixels of the floor differ less once a quarter of them is spread
    // over the window.
    auto edges = [](const Picture& p) {
        long n = 0;
        for (int y = 400; y < 700; ++y)
            for (int x = 300; x < 980; ++x) {
                Rgb a = p.at(x, y), b = p.at(x + 1, y);
                n += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24;
            }
        return n;
    };
    EXPECT_LT(edges(low.pic) * 10, edges(full.pic) * 8) << edges(low.pic) << " against " << edges(full.pic);
}

// How far two pictures of one size are apart below row y0: the mean of the summed channel
// differences and the number of pixels that differ by more than `over`.
struct PictureDiff {
    double mean = 0;
    long over = 0, pixels = 0;
};
PictureDiff pictureDiff(const Picture& a, const Picture& b, int over, int y0 = 0) {
    PictureDiff r;
    long sum = 0;
    for (int y = y0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x, ++r.pixels) {
            Rgb p = a.at(x, y), q = b.at(x, y);
            const int d = std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
            sum += d;
            r.over += d > over;
        }
    r.mean = r.pixels ? double(sum) / double(r.pixels) : 0;
    return r;
}

// A copy of the assets whose sample scene `edit` has changed; removed with the object.
struct EditedAssets {
    fs::path root;
    template <class Edit>
    EditedAssets(const std::string& name, Edit edit) {
        root = fs::temp_directory_path() / ("ash-shot-assets-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(root);
        fs::copy(ASH_ASSETS_DIR, root, fs::copy_options::recursive);
        fs::path scene = root / "scenes" / "RenderSample.json";
        std::ifstream in(scene);
        auto j = nlohmann::json::parse(in);
        in.close();
        edit(j);
        std::ofstream(scene) << j.dump(1);
    }
    ~EditedAssets() { fs::remove_all(root); }
};

// The post-processing volume switched on: the 3D picture changes, the widgets drawn over it
// do not.
TEST_P(Screenshot, ImageEffectsGradeTheSceneButNotTheWidgets) {
    Shot graded;
    {
        EditedAssets assets(GetParam() == Context::ES ? "effects-es" : "effects", [](nlohmann::json& j) {
            for (auto& o : j["objects"])
                if (o["name"] == "Settings")
                    for (auto& c : o["components"])
                        if (c["kind"] == "PostEffects") c["enabled"] = true;
        });
        graded = render("graded", 3, GetParam(), assets.root.string());
    }
    Shot plain = render("plain", 3, GetParam());
    ASSERT_EQ(plain.status, 0) << plain.log;
    ASSERT_EQ(graded.status, 0) << graded.log;
    ASSERT_EQ(plain.pic.w, graded.pic.w);
    auto meanDiff = [&](int x0, int y0, int x1, int y1) {
        long sum = 0, n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++n) {
                Rgb a = plain.pic.at(x, y), b = graded.pic.at(x, y);
                sum += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
            }
        return double(sum) / double(n);
    };
    EXPECT_GT(meanDiff(400, 200, 880, 700), 6.0);   // the corridor is graded, grained, dithered
    // The label is drawn after the effects: its solid glyph pixels keep their colour.
    Sample sample;
    int glyph = 0, kept = 0;
    for (int y = 24; y < 80; ++y)
        for (int x = 24; x < 784; ++x)
            if (near(plain.pic.at(x, y), sample.label, 2)) {
                ++glyph;
                kept += near(graded.pic.at(x, y), sample.label, 2);
            }
    EXPECT_GT(glyph, 500);
    EXPECT_GT(kept, glyph * 95 / 100);
    // The vignette darkens the corners more than the middle.
    auto lum = [](const Picture& p, int x, int y) {
        Rgb c = p.at(x, y);
        return c.r + c.g + c.b;
    };
    long cornerPlain = 0, cornerGraded = 0;
    for (int y = 150; y < 250; ++y)
        for (int x = 1180; x < 1270; ++x) {
            cornerPlain += lum(plain.pic, x, y);
            cornerGraded += lum(graded.pic, x, y);
        }
    EXPECT_LT(cornerGraded, cornerPlain * 8 / 10);
}

INSTANTIATE_TEST_SUITE_P(Contexts, Screenshot, ::testing::Values(Context::Desktop, Context::ES),
                         [](const auto& info) { return std::string(info.param == Context::ES ? "GLES3" : "Desktop"); });


// Calls `f` on every component of `kind` in the scene, at any depth.
template <class F>
void eachComponent(nlohmann::json& objects, const char* kind, F f) {
    for (auto& o : objects) {
        if (o.contains("components"))
            for (auto& c : o["components"])
                if (c["kind"] == kind) f(c);
        if (o.contains("children")) eachComponent(o["children"], kind, f);
    }
}

// Bright light in high dynamic range is tone-mapped where the colour is made: the brightly lit
// floor keeps its shading where the same light without it clips to white.
TEST(ScreenshotOptions, HighDynamicRangeKeepsBrightLightFromClipping) {
    auto brighter = [](bool hdr) {
        return [hdr](nlohmann::json& j) {
            eachComponent(j["objects"], "Light", [](nlohmann::json& c) { c["intensity"] = c["intensity"].get<float>() * 5; });
            eachComponent(j["objects"], "Camera", [hdr](nlohmann::json& c) { c["allowHdr"] = hdr; });
        };
    };
    EditedAssets ldrAssets("ldr", brighter(false)), hdrAssets("hdr", brighter(true));
    Shot ldr = render("ldr", 3, Context::Desktop, ldrAssets.root.string());
    Shot hdr = render("hdr", 3, Context::Desktop, hdrAssets.root.string());
    ASSERT_EQ(ldr.status, 0) << ldr.log;
    ASSERT_EQ(hdr.status, 0) << hdr.log;
    ASSERT_EQ(ldr.pic.w, hdr.pic.w);
    // The near floor under the player's light: clipped pixels, and how many shades it has.
    auto floor = [](const Picture& p) {
        int clipped = 0, n = 0;
        std::set<int> shades;
        for (int y = 560; y < 710; y += 2)
            for (int x = 480; x < 800; x += 2, ++n) {
                Rgb c = p.at(x, y);
                clipped += std::max({c.r, c.g, c.b}) >= 254;
                shades.insert(c.r + c.g + c.b);
            }
        return std::tuple{clipped, n, int(shades.size())};
    };
    auto [ldrClipped, n, ldrShades] = floor(ldr.pic);
    auto [hdrClipped, n2, hdrShades] = floor(hdr.pic);
    EXPECT_GT(ldrClipped, n / 4) << "the brighter light should clip without high dynamic range";
    EXPECT_LT(hdrClipped, n / 50);
    EXPECT_GT(hdrShades, ldrShades);
}

// The default level's edge filter blends along the edges it finds (from the luma the scene
// leaves in alpha) and leaves the rest: against the same view without it (anti-aliasing off on
// the camera), many edge pixels change, the picture as a whole hardly.
TEST(ScreenshotOptions, EdgeFilterSmoothsEdgesOnly) {
    EditedAssets noFilter("no-edge-filter", [](nlohmann::json& j) {
        eachComponent(j["objects"], "Camera", [](nlohmann::json& c) { c["allowMsaa"] = false; });
    });
    Shot filtered = render("edge-on", 3, Context::Desktop);
    Shot plain = render("edge-off", 3, Context::Desktop, noFilter.root.string());
    ASSERT_EQ(filtered.status, 0) << filtered.log;
    ASSERT_EQ(plain.status, 0) << plain.log;
    ASSERT_EQ(filtered.pic.w, plain.pic.w);
    const PictureDiff d = pictureDiff(plain.pic, filtered.pic, 12);
    EXPECT_GT(d.over, 1000) << "the edge filter blended next to nothing";
    EXPECT_LT(d.mean, 1.5) << "the edge filter blurred the picture";
}

// A faint third lamp over the whole corridor puts every object into the program for three local
// lights (each light in its own slot, with its own colour and reach): the picture stays as it was.
TEST(ScreenshotOptions, AFaintThirdLampChangesNothing) {
    EditedAssets threeLamps("three-lamps", [](nlohmann::json& j) {
        j["objects"].push_back({{"name", "FaintLamp"},
                                {"position", {0, 2, 0}},
                                {"components", {{{"kind", "Light"}, {"lightType", "Point"}, {"color", {1, 1, 1}},
                                                 {"intensity", 0.0001}, {"range", 40}}}}});
    });
    Shot two = render("two-lamps", 3, Context::Desktop);
    Shot three = render("three-lamps", 3, Context::Desktop, threeLamps.root.string());
    ASSERT_EQ(two.status, 0) << two.log;
    ASSERT_EQ(three.status, 0) << three.log;
    ASSERT_EQ(two.pic.w, three.pic.w);
    const PictureDiff d = pictureDiff(two.pic, three.pic, 6, 100);  // below the label
    EXPECT_LT(d.mean, 0.3);
    EXPECT_LT(d.over, d.pixels / 1000);
}

// Where nothing is drawn the background shows, finished like the scene: with the far plane
// before the corridor's end and the fog ending before it, the fully fogged walls and the
// background beyond them are one colour in every finishing (the same on every pixel: done on
// the CPU for the clear; a vignette: drawn as a background triangle).
struct Finishing {
    const char* name;
    bool hdr;
    bool volume;     // the post-processing volume on (grading)
    float vignette;  // in the middle of the picture a vignette changes nothing
};
void PrintTo(const Finishing& f, std::ostream* os) { *os << f.name; }

class ScreenshotFinish : public ::testing::TestWithParam<Finishing> {};

TEST_P(ScreenshotFinish, FogAndBackgroundMeet) {
    const Finishing f = GetParam();
    EditedAssets assets(std::string("bg-") + f.name, [&](nlohmann::json& j) {
        eachComponent(j["objects"], "EnvironmentSettings", [](nlohmann::json& c) {
            c["fogStart"] = 1;
            c["fogEnd"] = 7;
        });
        eachComponent(j["objects"], "Camera", [&](nlohmann::json& c) {
            c["farClip"] = 11;
            c["allowHdr"] = f.hdr;
        });
        eachComponent(j["objects"], "PostEffects", [&](nlohmann::json& c) {
            c["enabled"] = f.volume;
            c["exposure"] = 1.4;
            c["contrast"] = 1.3;
            c["saturation"] = 0.5;
            c["tint"] = {1.0, 0.9, 0.8};
            c["vignette"] = f.vignette;
            c["grain"] = 0;
            c["dither"] = false;
        });
    });
    Shot s = render(std::string("bg-") + f.name, 3, Context::Desktop, assets.root.string());
    ASSERT_EQ(s.status, 0) << s.log;
    ASSERT_EQ(s.pic.w, 1280) << s.log;
    // The middle of the picture: background past the far plane, fogged walls, floor and ceiling.
    Rgb mid = s.pic.at(640, 300);
    int off = 0, total = 0;
    for (int y = 200; y < 400; y += 2)
        for (int x = 520; x < 760; x += 2, ++total) off += !near(s.pic.at(x, y), mid, 2);
    EXPECT_LT(off, total / 100) << "middle " << mid.r << "," << mid.g << "," << mid.b;
    // And the finishing did reach it (the fog colour graded, tone-mapped or both).
    const Rgb fog = Sample().fog;
    EXPECT_EQ(near(mid, fog, 3), !f.hdr && !f.volume) << mid.r << "," << mid.g << "," << mid.b;
}

INSTANTIATE_TEST_SUITE_P(Finishings, ScreenshotFinish,
                         ::testing::Values(Finishing{"Plain", false, false, 0}, Finishing{"ToneMapped", true, false, 0},
                                           Finishing{"Graded", true, true, 0}, Finishing{"Vignetted", true, true, 0.8f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The player's brightness is a gamma on the whole picture: dark parts come up a lot, and it
// works without image effects.
TEST(ScreenshotOptions, BrightnessLiftsTheDarkOfThePicture) {
    Shot plain = render("bright1", 3, Context::Desktop);
    Shot bright = render("bright2", 3, Context::Desktop, ASH_ASSETS_DIR, R"({"Bright": 1.8})");
    ASSERT_EQ(plain.status, 0) << plain.log;
    ASSERT_EQ(bright.status, 0) << bright.log;
    ASSERT_EQ(plain.pic.w, bright.pic.w);
    long darkBefore = 0, darkAfter = 0, n = 0;
    for (int y = 200; y < 520; y += 3)
        for (int x = 100; x < 1180; x += 3) {
            Rgb a = plain.pic.at(x, y), b = bright.pic.at(x, y);
            if (a.r + a.g + a.b > 150) continue;  // the dark parts only
            darkBefore += a.r + a.g + a.b;
            darkAfter += b.r + b.g + b.b;
            ++n;
        }
    ASSERT_GT(n, 1000);
    EXPECT_GT(double(darkAfter), double(darkBefore) * 1.5 + double(n) * 6);
}

}  // namespace

// A skinned model in the sample corridor, its joint objects written from the model's skeleton
// (as the house generator writes them), the right arm's joint turned by `armPitch` degrees.
void addFigure(nlohmann::json& j, float armPitch) {
    const std::string model = "models/characters/mom.glb";
    std::ifstream in(std::string(ASH_ASSETS_DIR) + "/" + model, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::uint32_t length = 0;
    std::memcpy(&length, bytes.data() + 12, 4);
    auto doc = nlohmann::json::parse(bytes.substr(20, length));
    const auto& nodes = doc["nodes"];
    const auto& joints = doc["skins"][0]["joints"];
    std::map<int, int> parent;
    for (std::size_t n = 0; n < nodes.size(); ++n)
        if (nodes[n].contains("children"))
            for (int c : nodes[n]["children"]) parent[c] = int(n);
    auto isJoint = [&](int n) { return std::find(joints.begin(), joints.end(), n) != joints.end(); };
    std::function<nlohmann::json(int)> build = [&](int n) {
        auto t = nodes[std::size_t(n)].value("translation", std::vector<float>{0, 0, 0});
        nlohmann::json o = {{"name", nodes[std::size_t(n)]["name"]}, {"position", {-t[0], t[1], t[2]}}};
        if (o["name"] == "ArmR") o["rotation"] = {armPitch, 0, 0};
        nlohmann::json kids = nlohmann::json::array();
        for (std::size_t c = 0; c < nodes.size(); ++c)
            if (parent.count(int(c)) && parent[int(c)] == n && isJoint(int(c))) kids.push_back(build(int(c)));
        if (!kids.empty()) o["children"] = kids;
        return o;
    };
    std::function<std::string(int)> path = [&](int n) {
        const std::string name = nodes[std::size_t(n)]["name"];
        return parent.count(n) && isJoint(parent[n]) ? path(parent[n]) + "/" + name : "Figure/" + name;
    };
    nlohmann::json skin = nlohmann::json::array(), roots = nlohmann::json::array();
    for (int n : joints) {
        skin.push_back(path(n));
        if (!parent.count(n) || !isJoint(parent[n])) roots.push_back(build(n));
    }
    j["objects"].push_back({{"name", "Figure"}, {"position", {0, 0, -10.5}}, {"rotation", {0, 180, 0}},
                            {"components", {{{"kind", "MeshHolder"}, {"mesh", model}}, {{"kind", "MeshDrawer"}},
                                            {{"kind", "Skin"}, {"joints", skin}}}},
                            {"children", roots}});
}

// The vertex shader poses a skinned model by its joints: the figure shows in the corridor, and
// turning one joint's object moves that arm's pixels and no others' beyond it.
TEST_P(Screenshot, ASkinnedFigureTakesThePoseOfItsJoints) {
    const std::string es = GetParam() == Context::ES ? "-es" : "";
    Shot rest, raised;
    {
        EditedAssets a("figure-rest" + es, [](nlohmann::json& j) { addFigure(j, 0); });
        rest = render("figure-rest", 3, GetParam(), a.root.string());
    }
    {
        EditedAssets a("figure-raised" + es, [](nlohmann::json& j) { addFigure(j, -150); });
        raised = render("figure-raised", 3, GetParam(), a.root.string());
    }
    Shot empty = render("figure-none", 3, GetParam());
    ASSERT_EQ(rest.status, 0) << rest.log;
    ASSERT_EQ(raised.status, 0) << raised.log;
    ASSERT_EQ(empty.status, 0) << empty.log;
    // Drawn: the middle of the view, where she stands, is not the empty corridor.
    EXPECT_GT(pictureDiff(rest.pic, empty.pic, 30).over, 20000);
    // The raised right arm (on the left of the picture, as she faces the camera) changes a
    // good number of pixels, and only on that side of her.
    long left = 0, right = 0;
    for (int y = 0; y < rest.pic.h; ++y)
        for (int x = 0; x < rest.pic.w; ++x) {
            Rgb p = rest.pic.at(x, y), q = raised.pic.at(x, y);
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 30) (x < 640 ? left : right) += 1;
        }
    EXPECT_GT(left, 2000);
    EXPECT_LT(right, left / 10);
}

namespace {

// The figure as addFigure places it, lit by the moon with the shadow map, throwing a shadow or
// not, outlined or not.
void addLitFigure(nlohmann::json& j, float armPitch, bool casts, bool outlined) {
    addFigure(j, armPitch);
    for (auto& o : j["objects"]) {
        if (o["name"] == "Moon")
            for (auto& c : o["components"])
                if (c["kind"] == "Light") {
                    c["shadows"] = true;
                    c["intensity"] = 1.2;
                }
        if (o["name"] == "Figure") {
            for (auto& c : o["components"])
                if (c["kind"] == "MeshDrawer") c["castShadows"] = casts;
            if (outlined)
                o["components"].push_back(
                    {{"kind", "OutlineHighlight"}, {"outlineColor", {0.1, 1.0, 0.2, 1.0}}, {"width", 4}});
        }
    }
}

// Pixels of `b` darker than in `a` by more than `by` (summed over the channels).
std::vector<bool> darker(const Picture& a, const Picture& b, int by) {
    std::vector<bool> out(std::size_t(a.w) * std::size_t(a.h), false);
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) {
            Rgb p = a.at(x, y), q = b.at(x, y);
            out[std::size_t(y) * std::size_t(a.w) + std::size_t(x)] = (p.r + p.g + p.b) - (q.r + q.g + q.b) > by;
        }
    return out;
}

long count(const std::vector<bool>& v) { return std::count(v.begin(), v.end(), true); }

long differing(const std::vector<bool>& a, const std::vector<bool>& b) {
    long n = 0;
    for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}

}  // namespace

// A skinned figure throws its shadow in its pose: with the shadow map on, letting her cast
// darkens pixels that stay lit when she does not, and raising her arm moves that shadow.
// Outlined, her shell follows the raised arm as well.
TEST_P(Screenshot, ASkinnedFigureCastsItsPosedShadowAndTakesItsOutline) {
    const std::string es = GetParam() == Context::ES ? "-es" : "";
    auto shot = [&](const std::string& name, float pitch, bool casts, bool outlined) {
        EditedAssets a(name + es, [&](nlohmann::json& j) { addLitFigure(j, pitch, casts, outlined); });
        Shot s = render(name, 3, GetParam(), a.root.string());
        EXPECT_EQ(s.status, 0) << s.log;
        EXPECT_EQ(s.pic.w, 1280) << s.log;
        return s;
    };
    const Shot restLit = shot("shadow-rest", 0, false, false), restCast = shot("shadow-rest-cast", 0, true, false);
    const Shot raisedLit = shot("shadow-raised", -150, false, false),
               raisedCast = shot("shadow-raised-cast", -150, true, false);
    const Shot restOutlined = shot("outline-rest", 0, false, true), raisedOutlined = shot("outline-raised", -150, false, true);
    if (HasFailure()) return;

    const std::vector<bool> restShadow = darker(restLit.pic, restCast.pic, 24);
    const std::vector<bool> raisedShadow = darker(raisedLit.pic, raisedCast.pic, 24);
    EXPECT_GT(count(restShadow), 3000) << "no shadow of the figure in her rest pose";
    EXPECT_GT(count(raisedShadow), 3000) << "no shadow of the figure with her arm raised";
    // Casting only takes light away.
    EXPECT_LT(count(darker(restCast.pic, restLit.pic, 24)), 50);
    // The raised arm's shadow is somewhere else than the lowered one's.
    EXPECT_GT(differing(restShadow, raisedShadow), 400);

    // The outline: pixels of its colour around her, and around the raised arm where it now is.
    auto outlinePixels = [](const Picture& p) {
        std::vector<bool> out(std::size_t(p.w) * std::size_t(p.h), false);
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x) {
                Rgb c = p.at(x, y);
                out[std::size_t(y) * std::size_t(p.w) + std::size_t(x)] = c.g > 150 && c.g > c.r + 80 && c.g > c.b + 80;
            }
        return out;
    };
    const std::vector<bool> restLine = outlinePixels(restOutlined.pic), raisedLine = outlinePixels(raisedOutlined.pic);
    EXPECT_EQ(count(outlinePixels(restLit.pic)), 0) << "the corridor already has the outline's colour";
    EXPECT_GT(count(restLine), 1500) << "the figure has no outline";
    EXPECT_GT(differing(restLine, raisedLine), 300) << "the outline does not follow the pose";
}

namespace {

// Shadows of still and moving casters together: the sample corridor under the moon with the
// shadow map, its props still (the cached map) and, in some runs, the figure walking on the
// spot (drawn over a copy of it each frame). Fixed steps of 1/60 s, so a run of n frames ends at
// the same moment every time.
struct ShadowScene {
    bool figure = false, figureCasts = true, propsCast = true;
    // A crate slid into its place, or the moon turned to its own, in the run's first 0.1 s
    // (by a clip); or either left where the slide or turn starts (where the first frame, drawn
    // before the clip, has them).
    bool slide = false, crateAtStart = false, turnMoon = false, moonAtStart = false;
    // The moon turned by a five-hundredth of a degree and back each second: its shadow map is drawn
    // whole every frame (the light moved) and its shadows stay where they are.
    bool jitterMoon = false;
    // The moon low behind the camera (the props' shadows fall towards it, in view) instead of
    // behind the props; the turn ends there.
    bool moonAhead = false;
};

const char* kSlideClip = R"({"name": "Slide", "wrap": "once", "length": 0.1,
  "curves": [{"property": "position", "keys": [[0, 0, 0.5, -6.5], [0.1, 2.1, 0.5, -4]]}]})";
const char* kJitterClip = R"({"name": "Jitter", "wrap": "loop", "length": 1,
  "curves": [{"property": "rotation", "keys": [[0, 55, 30, 0], [0.5, 55.002, 30, 0], [1, 55, 30, 0]]}]})";
// Mom's walk without its footstep events (the sample has no footsteps to take them).
const char* kWalkClip = R"({"name": "Walk", "wrap": "loop", "motion": "models/characters/mom.glb#Walk", "curves": []})";
const char* kTurnClip = R"({"name": "Turn", "wrap": "once", "length": 0.1,
  "curves": [{"property": "rotation", "keys": [[0, 35, 240, 0], [0.1, 50, 200, 0]]}]})";

void editShadowScene(nlohmann::json& j, const ShadowScene& s) {
    if (s.figure) addFigure(j, 0);
    auto player = [](const std::string& clip, const std::string& name) {
        return nlohmann::json{{"kind", "AnimationPlayer"}, {"clips", {clip}}, {"defaultClip", name}, {"playAutomatically", true}};
    };
    for (auto& o : j["objects"]) {
        if (o["name"] == "Moon") {
            for (auto& c : o["components"])
                if (c["kind"] == "Light") {
                    c["shadows"] = true;
                    c["intensity"] = 1.2;
                }
            if (s.moonAhead) o["rotation"] = {50, 200, 0};
            if (s.moonAtStart) o["rotation"] = {35, 240, 0};
            if (s.turnMoon) o["components"].push_back(player("anim/test/MoonTurn.json", "Turn"));
            if (s.jitterMoon) o["components"].push_back(player("anim/test/MoonJitter.json", "Jitter"));
        }
        if (o["name"] == "Figure") {
            for (auto& c : o["components"])
                if (c["kind"] == "MeshDrawer") c["castShadows"] = s.figureCasts;
            o["components"].push_back(player("anim/test/Walk.json", "Walk"));
        }
        if (o["name"] == "Props")
            for (auto& p : o["children"]) {
                for (auto& c : p["components"])
                    if (c["kind"] == "MeshDrawer") c["castShadows"] = s.propsCast;
                if (p["name"] != "Crate3") continue;
                if (s.crateAtStart) p["position"] = {0, 0.5, -6.5};
                if (s.slide) p["components"].push_back(player("anim/test/CrateSlide.json", "Slide"));
            }
    }
}

Shot shadowShot(const std::string& name, Context context, const ShadowScene& scene, int frames) {
    const std::string es = context == Context::ES ? "-es" : "";
    EditedAssets a("moving-" + name + es, [&](nlohmann::json& j) { editShadowScene(j, scene); });
    fs::create_directories(a.root / "anim" / "test");
    std::ofstream(a.root / "anim" / "test" / "CrateSlide.json") << kSlideClip;
    std::ofstream(a.root / "anim" / "test" / "MoonTurn.json") << kTurnClip;
    std::ofstream(a.root / "anim" / "test" / "Walk.json") << kWalkClip;
    std::ofstream(a.root / "anim" / "test" / "MoonJitter.json") << kJitterClip;
    Shot s = render("moving-" + name, 3, context, a.root.string(), "", "--render-scale 100 --dt 0.0166667", frames);
    EXPECT_EQ(s.status, 0) << name << ": " << s.log;
    EXPECT_EQ(s.pic.w, 1280) << name << ": " << s.log;
    return s;
}

long both(const std::vector<bool>& a, const std::vector<bool>& b) {
    long n = 0;
    for (std::size_t i = 0; i < a.size(); ++i) n += a[i] && b[i];
    return n;
}

}  // namespace

// A walking figure's shadow follows her stride from frame to frame, while the still props'
// shadows (drawn once, then copied under hers) stay where they are: the picture is the one of
// a run whose whole shadow map is drawn every frame.
TEST_P(Screenshot, AMovingCastersShadowMovesOverTheStillOnes) {
    const Context ctx = GetParam();
    const Shot still = shadowShot("still", ctx, {}, 20);
    const Shot bare = shadowShot("bare", ctx, {.propsCast = false}, 20);
    const Shot walk20 = shadowShot("walk20", ctx, {.figure = true}, 20);
    const Shot walk26 = shadowShot("walk26", ctx, {.figure = true}, 26);
    const Shot walk20Unshadowed = shadowShot("walk20-unshadowed", ctx, {.figure = true, .figureCasts = false}, 20);
    const Shot walk26Unshadowed = shadowShot("walk26-unshadowed", ctx, {.figure = true, .figureCasts = false}, 26);
    const Shot walk26Whole = shadowShot("walk26-whole", ctx, {.figure = true, .jitterMoon = true}, 26);
    if (HasFailure()) return;

    // The props' shadows: there without a figure, and still there while she walks.
    const std::vector<bool> props = darker(bare.pic, still.pic, 24);
    ASSERT_GT(count(props), 1500) << "the props throw no shadow";
    EXPECT_GT(both(props, darker(bare.pic, walk20.pic, 24)), count(props) * 8 / 10) << "the props' shadows went";
    EXPECT_GT(both(props, darker(bare.pic, walk26.pic, 24)), count(props) * 8 / 10) << "the props' shadows went";

    // Her shadow, at two moments of her stride: there, and not in one place.
    const std::vector<bool> at20 = darker(walk20Unshadowed.pic, walk20.pic, 24);
    const std::vector<bool> at26 = darker(walk26Unshadowed.pic, walk26.pic, 24);
    EXPECT_GT(count(at20), 1500) << "no shadow of the walking figure";
    EXPECT_GT(count(at26), 1500) << "no shadow of the walking figure";
    EXPECT_LT(count(at26), 30000) << "more than her shadow is dark";
    EXPECT_GT(differing(at20, at26), 300) << "her shadow stayed where it was";

    // What the two maps make is what drawing every caster each frame makes.
    EXPECT_LT(pictureDiff(walk26.pic, walk26Whole.pic, 30).over, 100);
}

// A still caster moved, or the light turned, redraws the cached map: the picture once they
// have stopped is the one of a run where they stood there from the start, both while the
// moved crate is still drawn as moving (20 frames) and after it went back into the cached map
// (60). A map kept from before the move would show the crate's shadow where it slid from.
TEST_P(Screenshot, AMovedStillCasterOrTheLightRefreshesTheCachedShadows) {
    const Context ctx = GetParam();
    const Shot placed = shadowShot("placed", ctx, {.moonAhead = true}, 20);
    const Shot fromStart = shadowShot("crate-at-start", ctx, {.crateAtStart = true, .moonAhead = true}, 20);
    const Shot slid20 = shadowShot("slid20", ctx, {.slide = true, .crateAtStart = true, .moonAhead = true}, 20);
    const Shot slid60 = shadowShot("slid60", ctx, {.slide = true, .crateAtStart = true, .moonAhead = true}, 60);
    const Shot walk = shadowShot("walk", ctx, {.figure = true, .moonAhead = true}, 20);
    const Shot moonBefore = shadowShot("moon-before", ctx, {.figure = true, .moonAtStart = true}, 20);
    const Shot moonTurned = shadowShot("moon-turned", ctx, {.figure = true, .turnMoon = true, .moonAtStart = true}, 20);
    if (HasFailure()) return;

    ASSERT_GT(pictureDiff(fromStart.pic, placed.pic, 30).over, 2000) << "the slide moves no shadow";
    EXPECT_LT(pictureDiff(slid20.pic, placed.pic, 30).over, 50) << "the slid crate, still drawn as moving";
    EXPECT_LT(pictureDiff(slid60.pic, placed.pic, 30).over, 50) << "the slid crate, back in the cached map";
    ASSERT_GT(pictureDiff(moonBefore.pic, walk.pic, 30).over, 2000) << "the turn moves no shadow";
    EXPECT_LT(pictureDiff(moonTurned.pic, walk.pic, 30).over, 50) << "the turned moon";
}
