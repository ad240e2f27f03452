// Every program the GL backend can build is valid GLSL ES 3.00 (the phone's dialect) and
// GLSL 3.30, checked by the reference compiler without a GPU.
#include "gl/GLShaders.h"

#include <ash/render/Mesh.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;
using ash::render::gl::programSources;

namespace {

struct Dialect {
    const char* name;
    bool es;
};

void PrintTo(const Dialect& d, std::ostream* os) { *os << d.name; }

class ShaderSources : public ::testing::TestWithParam<Dialect> {};

TEST_P(ShaderSources, EveryVariantCompiles) {
    if (std::system("glslangValidator --version > /dev/null 2>&1") != 0)
        FAIL() << "glslangValidator is missing (glslang-tools, see scripts/install-deps.sh)";
    const auto sources = programSources(GetParam().es);
    ASSERT_GT(sources.size(), 100u);  // the scene and post variants, not just a few programs
    fs::path dir = fs::temp_directory_path() / ("ash-glsl-" + std::to_string(::getpid()) + "-" + GetParam().name);
    fs::create_directories(dir);
    std::string files;
    for (const auto& p : sources) {
        for (auto [ext, text] : {std::pair{".vert", &p.vertex}, std::pair{".frag", &p.fragment}}) {
            fs::path f = dir / (p.name + ext);
            std::ofstream(f) << *text;
            files += " '" + f.string() + "'";
        }
    }
    fs::path log = dir / "log.txt";
    int rc = std::system(("glslangValidator" + files + " > '" + log.string() + "' 2>&1").c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    fs::remove_all(dir);
    EXPECT_EQ(rc, 0) << text.str();
}

INSTANTIATE_TEST_SUITE_P(Dialects, ShaderSources, ::testing::Values(Dialect{"GLSL_ES_300", true}, Dialect{"GLSL_330", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The variant names the backend caches programs under tell different sources apart.
TEST(ShaderSources, NamesAreDistinctForDistinctSources) {
    std::map<std::string, std::string> byName;
    for (const auto& p : programSources(true)) {
        auto [it, fresh] = byName.emplace(p.name, p.fragment + p.vertex);
        EXPECT_TRUE(fresh) << p.name;
    }
    std::set<std::string> texts;
    for (auto& [name, text] : byName) EXPECT_TRUE(texts.insert(text).second) << name << " repeats another variant";
}

// The skinned variants hold the palette the meshes may fill: as many matrices as a skin may have
// joints (Mesh::kMaxJoints), no more, and only where the scene program is skinned.
TEST(ShaderSources, TheSkinnedPaletteHoldsEveryJointAMeshMayHave) {
    const std::string palette = "uniform mat4 uJoints[" + std::to_string(ash::render::Mesh::kMaxJoints) + "];";
    int skinned = 0;
    for (const auto& p : programSources(true)) {
        const bool isSkinned = p.vertex.find("#define SKINNED") != std::string::npos;
        skinned += isSkinned;
        if (isSkinned) {
            EXPECT_NE(p.vertex.find(palette), std::string::npos) << p.name;
        }
    }
    EXPECT_GT(skinned, 0);
}

}  // namespace
