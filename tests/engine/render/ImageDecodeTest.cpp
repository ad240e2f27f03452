// Image files come from outside: a damaged one is refused with a reason, and never costs more
// memory than the picture it claims to hold.
#include <ash/render/Texture.h>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#if defined(__has_feature)
#define ASH_HAS_FEATURE(x) __has_feature(x)
#else
#define ASH_HAS_FEATURE(x) 0
#endif

namespace ash::render {
namespace {

std::string be32(std::uint32_t v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// A PNG's chunk: length, type, data and a checksum the decoder does not look at.
std::string chunk(const char* type, const std::string& data, std::uint32_t statedLength) {
    return be32(statedLength) + type + data + be32(0);
}

std::string pngHeader(std::uint32_t w, std::uint32_t h) {
    const std::string ihdr = be32(w) + be32(h) + std::string{8, 6, 0, 0, 0};  // 8-bit RGBA
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr, 13);
}

// A chunk that claims more bytes than the file holds: the decoder sized its buffer by the claim.
TEST(ImageDecode, ChunksLongerThanTheFileAreRefusedBeforeDecoding) {
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"2 GiB image data in a tiny file", pngHeader(16, 16) + chunk("IDAT", std::string(20, 'x'), 0x7ffffff0u)},
        {"largest length", pngHeader(16, 16) + chunk("IDAT", std::string(20, 'x'), 0xffffffffu)},
        {"one byte too long", pngHeader(16, 16) + chunk("IDAT", std::string(20, 'x'), 21)},
        {"an ancillary chunk", pngHeader(16, 16) + chunk("tEXt", "a", 1u << 30)},
        {"no end chunk", pngHeader(16, 16) + chunk("IDAT", std::string(20, 'x'), 20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_EQ(decodeImage(c.bytes, error), nullptr);
        EXPECT_NE(error.find("PNG"), std::string::npos) << error;
    }
}

// Under a memory cap far below 2 GiB the refusal is the same: the claim is never allocated.
TEST(ImageDecode, ALyingChunkCostsNoMemoryUnderACap) {
#if defined(__SANITIZE_ADDRESS__) || ASH_HAS_FEATURE(address_sanitizer)
    GTEST_SKIP() << "the address sanitizer's shadow memory does not fit under an address-space cap";
#endif
    const std::string bytes = pngHeader(16, 16) + chunk("IDAT", std::string(100, 'x'), 0x7ffffff0u);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        rlimit cap{rlim_t(1) << 30, rlim_t(1) << 30};
        ::setrlimit(RLIMIT_AS, &cap);
        std::string error;
        const bool refusedByLength = !decodeImage(bytes, error) && error.find("runs past the end") != std::string::npos;
        ::_exit(refusedByLength ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

TEST(ImageDecode, AWholeImageStillDecodes) {
    // A 2x1 image written by our own writer, read back.
    const std::string file = ::testing::TempDir() + "/decode-" + std::to_string(::getpid()) + ".png";
    const std::vector<std::uint8_t> px = {255, 0, 0, 255, 0, 0, 255, 128};
    ASSERT_TRUE(writePng(file, 2, 1, px));
    std::FILE* f = std::fopen(file.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::string bytes;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
    std::fclose(f);
    std::remove(file.c_str());
    std::string error;
    auto t = decodeImage(bytes, error);
    ASSERT_NE(t, nullptr) << error;
    EXPECT_EQ(t->width, 2);
    EXPECT_EQ(t->height, 1);
    EXPECT_EQ(t->rgba, px);
    // Cut anywhere, it is refused with a reason, never read past its end.
    for (std::size_t len = 0; len < bytes.size(); ++len) {
        SCOPED_TRACE(len);
        std::string why;
        EXPECT_EQ(decodeImage(std::string_view(bytes).substr(0, len), why), nullptr);
        EXPECT_FALSE(why.empty());
    }
}

}  // namespace
}  // namespace ash::render
