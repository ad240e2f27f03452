// Baked navigation files are outside data: a damaged one (a flipped byte, a forged count with a
// checksum to match, a cut file) is refused with the check that failed, logged, and baked anew;
// Detour never sees it.
#include "MeshImpl.h"

#include <ash/core/Core.h>
#include <ash/log/Log.h>
#include <ash/nav/Nav.h>
#include <ash/physics/Physics.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace ash::test {
namespace {

using nav::MeshImpl;

class NavFileTest : public ::testing::Test {
protected:
    NavFileTest() : dir(std::filesystem::temp_directory_path() / ("ash-navfile-" + std::to_string(::getpid()))) {
        log::setEcho(false);
        physics::install(rt);
        nav::install(rt);
        std::filesystem::create_directories(dir);
        rt.assets().setRoot(dir.string());
    }
    ~NavFileTest() override { std::filesystem::remove_all(dir); }

    void rooms() {
        rt.setScene(std::make_unique<Scene>(rt, "t"));
        auto box = [&](Vec3 lo, Vec3 hi) {
            SceneObject& o = rt.scene().create("Box");
            o.setStatic(true);
            o.transform().setPosition((lo + hi) * 0.5f);
            o.addComponent<BoxShape>().size = hi - lo;
        };
        box({-10, -0.5f, -5}, {10, 0, 5});
        box({-0.1f, 0, -5}, {0.1f, 3, -0.45f});
        box({-0.1f, 0, 0.45f}, {0.1f, 3, 4});
        box({2, 0, 1}, {3, 1, 2});
    }
    NavMesh& nav() { return rt.scene().service<NavMesh>(); }

    Runtime rt;
    std::filesystem::path dir;
};

// The tile's parts, found the way Detour lays them out.
struct Tile {
    unsigned char* base;
    dtMeshHeader* header() const { return reinterpret_cast<dtMeshHeader*>(base); }
    static int align4(int x) { return (x + 3) & ~3; }
    unsigned char* at(int part) const {
        const dtMeshHeader& h = *header();
        const int sizes[] = {align4(int(sizeof(dtMeshHeader))),
                             align4(int(sizeof(float)) * 3 * h.vertCount),
                             align4(int(sizeof(dtPoly)) * h.polyCount),
                             align4(int(sizeof(dtLink)) * h.maxLinkCount),
                             align4(int(sizeof(dtPolyDetail)) * h.detailMeshCount),
                             align4(int(sizeof(float)) * 3 * h.detailVertCount),
                             align4(4 * h.detailTriCount)};
        int off = 0;
        for (int i = 0; i < part; ++i) off += sizes[i];
        return base + off;
    }
    dtPoly* poly(int i) const { return reinterpret_cast<dtPoly*>(at(2)) + i; }
    dtPolyDetail* detail(int i) const { return reinterpret_cast<dtPolyDetail*>(at(4)) + i; }
    unsigned char* tris() const { return at(6); }
    dtBVNode* node(int i) const { return reinterpret_cast<dtBVNode*>(at(7)) + i; }
};

TEST_F(NavFileTest, DamagedFilesAreRefusedByTheirFaultAndTheMeshIsBakedInstead) {
    rooms();
    ASSERT_TRUE(nav().bake());
    const int polys = nav().polygonCount();
    const std::string good = nav().saveBaked();
    ASSERT_GT(good.size(), MeshImpl::kFileHeaderBytes);

    // Each change is made to the tile; `resum` puts the checksum right again, as a forger would.
    const struct Case {
        const char* what;
        std::function<void(std::string&, Tile)> damage;
        bool resum;
        const char* reason;  // in the logged error
    } cases[] = {
        {"a flipped bit in the tile", [](std::string& f, Tile) { f[f.size() / 2] ^= 4; }, false, "checksum"},
        {"the file cut short", [](std::string& f, Tile) { f.resize(f.size() - 10); }, false, "checksum"},
        {"only the header", [](std::string& f, Tile) { f.resize(MeshImpl::kFileHeaderBytes); }, false, "not a navigation mesh file"},
        {"another format", [](std::string& f, Tile) { f[7] = '1'; }, false, "not a navigation mesh file"},
        {"one more vertex counted", [](std::string&, Tile t) { t.header()->vertCount += 1; }, true, "bytes in a tile of"},
        {"a negative polygon count", [](std::string&, Tile t) { t.header()->polyCount = -1; }, true, "count out of range"},
        {"a vertex past the end", [](std::string&, Tile t) { t.poly(0)->verts[1] = std::uint16_t(t.header()->vertCount); }, true,
         "vertex out of range"},
        {"too many vertices in a polygon", [](std::string&, Tile t) { t.poly(0)->vertCount = DT_VERTS_PER_POLYGON + 1; }, true,
         "vertex count"},
        // Found by the fuzzer: a link without its way back sent Detour's ray walk round for ever.
        {"a one-way neighbour",
         [](std::string&, Tile t) {
             for (int j = 0; j < t.poly(0)->vertCount; ++j)
                 if (t.poly(0)->neis[j] == 0) {
                     t.poly(0)->neis[j] = 2;  // polygon 1, which has no such edge back
                     return;
                 }
             t.poly(0)->neis[0] = std::uint16_t(t.poly(0)->neis[0] == 2 ? 3 : 2);
         },
         true, "does not share the edge back"},
        {"a neighbour past the end", [](std::string&, Tile t) { t.poly(0)->neis[0] = std::uint16_t(t.header()->polyCount + 1); }, true,
         "neighbour out of range"},
        {"detail triangles past the end",
         [](std::string&, Tile t) { t.detail(t.header()->polyCount - 1)->triBase = unsigned(t.header()->detailTriCount); }, true,
         "detail ranges"},
        {"detail vertices past the end",
         [](std::string&, Tile t) { t.detail(0)->vertBase = unsigned(t.header()->detailVertCount) + 1; t.detail(0)->vertCount = 1; },
         true, "detail ranges"},
        {"a detail corner past the polygon", [](std::string&, Tile t) { t.tris()[t.detail(0)->triBase * 4] = 200; }, true,
         "detail triangle out of range"},
        // Found by the fuzzer: Detour read a null pointer looking for the nearest boundary edge.
        {"detail triangles without a boundary edge",
         [](std::string&, Tile t) {
             for (unsigned k = 0; k < t.detail(0)->triCount; ++k) t.tris()[(t.detail(0)->triBase + k) * 4 + 3] = 0;
         },
         true, "no boundary edge"},
        {"a tree leaf past the polygons", [](std::string&, Tile t) { t.node(0)->i = t.header()->polyCount; }, true,
         "bounding volume node"},
        {"a tree skip past the end", [](std::string&, Tile t) { t.node(0)->i = -(t.header()->bvNodeCount + 1); }, true,
         "bounding volume node"},
        {"infinite bounds", [](std::string&, Tile t) { t.header()->bmax[0] = INFINITY; }, true, "not finite"},
        {"a vertex at NaN", [](std::string&, Tile t) { reinterpret_cast<float*>(t.at(1))[4] = NAN; }, true, "not finite"},
        // Found by the fuzzer: a crowd agent's wall segments near a vertex at 1e30 wrote out of bounds.
        {"a vertex far outside", [](std::string&, Tile t) { reinterpret_cast<float*>(t.at(1))[3] = 1e30f; }, true, "outside the tile's bounds"},
        {"a vertex below the floor", [](std::string&, Tile t) { reinterpret_cast<float*>(t.at(1))[4] = t.header()->bmin[1] - 5; }, true,
         "outside the tile's bounds"},
        {"bounds of a planet", [](std::string&, Tile t) { t.header()->bmin[2] = -1e9f; }, true, "bounds out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string file = good;
        // The tile is copied to aligned memory for the change, and back.
        std::vector<std::uint64_t> aligned((file.size() - MeshImpl::kFileHeaderBytes + 7) / 8);
        auto* tile = reinterpret_cast<unsigned char*>(aligned.data());
        std::memcpy(tile, file.data() + MeshImpl::kFileHeaderBytes, file.size() - MeshImpl::kFileHeaderBytes);
        const std::size_t tileSize = file.size() - MeshImpl::kFileHeaderBytes;
        c.damage(file, Tile{tile});
        if (c.resum) {
            std::uint64_t key = 0;
            std::memcpy(&key, good.data() + 8, sizeof key);
            file = MeshImpl::fileBytes(key, tile, tileSize);
        }
        std::ofstream(dir / "rooms.nav", std::ios::binary | std::ios::trunc) << file;

        rooms();
        rt.scene().create("Settings").addComponent<NavMeshSettings>().bakedFile = "rooms.nav";
        log::Capture cap;
        ASSERT_TRUE(nav().ensureBaked());
        ASSERT_EQ(cap.count(log::Level::Error), 1);
        const std::string& said = cap.entries().front().text;
        EXPECT_NE(said.find("rooms.nav is damaged"), std::string::npos) << said;
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;
        EXPECT_NE(said.find("baking instead"), std::string::npos) << said;
        EXPECT_EQ(nav().polygonCount(), polys);
        NavPath p;
        EXPECT_TRUE(nav().computePath({-5, 0, 0}, {5, 0, 0}, p));
    }
}

// A file from other geometry is not damage: it is logged as stale, without an error.
TEST_F(NavFileTest, AFileOfOtherGeometryIsStaleNotDamaged) {
    rooms();
    ASSERT_TRUE(nav().bake());
    std::ofstream(dir / "rooms.nav", std::ios::binary) << nav().saveBaked();
    rooms();
    rt.scene().find("Box")->transform().translate({0, -0.01f, 0});
    rt.scene().create("Settings").addComponent<NavMeshSettings>().bakedFile = "rooms.nav";
    log::Capture cap;
    ASSERT_TRUE(nav().ensureBaked());
    EXPECT_EQ(cap.count(log::Level::Error), 0);
    bool stale = false;
    for (const auto& e : cap.entries()) stale = stale || e.text.find("does not match the scene") != std::string::npos;
    EXPECT_TRUE(stale);
}

// What is not a regular file, or is larger than any mesh, is not read at all.
TEST_F(NavFileTest, DevicesAndHugeFilesAreNotRead) {
    const struct {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
        const char* reason;
    } cases[] = {
        {"a link to /dev/zero", [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); }, "not a regular file"},
        {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }, "not a regular file"},
        {"a FIFO", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "not a regular file"},
        {"a file past the limit", [](const std::filesystem::path& p) { std::filesystem::resize_file((std::ofstream(p), p), nav::kMaxNavFileBytes + 1); },
         "limit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir / "rooms.nav");
        c.make(dir / "rooms.nav");
        rooms();
        rt.scene().create("Settings").addComponent<NavMeshSettings>().bakedFile = "rooms.nav";
        log::Capture cap;
        ASSERT_TRUE(nav().ensureBaked());
        bool said = false;
        for (const auto& e : cap.entries())
            said = said || (e.text.find("cannot be read") != std::string::npos && e.text.find(c.reason) != std::string::npos);
        EXPECT_TRUE(said);
        EXPECT_GT(nav().polygonCount(), 0);
    }
}

}  // namespace
}  // namespace ash::test
