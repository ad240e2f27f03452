// A writer killed at random moments must always leave a whole file: the old content or the new.
#include "PrefsTestUtil.h"

#include <ash/prefs/Prefs.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <set>

namespace ash {
namespace {

using PrefsKillTest = test::PrefsFolder;

constexpr int kKeys = 120;  // enough text that a kill can land in the middle of a write

void fill(Prefs& p, int gen) {
    p.setInt("gen", gen);
    for (int k = 0; k < kKeys; ++k) {
        p.setInt("int " + std::to_string(k), gen);
        p.setFloat("float " + std::to_string(k), float(gen) + 0.5f);
    }
}

// Says on `ready` when its first save is done, so the kills land among saves however slow the
// build is (a sanitizer build takes many times longer to start and save).
[[noreturn]] void writeForever(const std::string& file, int startGen, int ready) {
    Prefs p(file);
    for (int gen = startGen;; ++gen) {
        fill(p, gen);
        if (!p.save()) ::_exit(3);
        if (gen == startGen && ::write(ready, "x", 1) != 1) ::_exit(4);
    }
}

TEST_F(PrefsKillTest, FileIsWholeAfterEveryKill) {
    const std::string file = at("prefs.json");
    // Kills are spread over a few saves' time, measured here: a sanitizer build saves far slower.
    long saveUs = 0;
    {
        Prefs first(file);
        fill(first, 0);
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(first.save());
        saveUs = long(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count() / 3);
    }
    std::mt19937 rng(12345);
    std::uniform_int_distribution<long> delayUs(0, std::max(12000L, 6 * saveUs));
    std::set<int> seen;
    int lastGen = 0;
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        // Each writer carries on from the generation found on disk, so every new file differs.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) writeForever(file, lastGen + 1, ready[1]);
        char byte = 0;
        const bool started = ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        ::close(ready[1]);
        ::usleep(useconds_t(delayUs(rng)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(started);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself (status " << status << ")";

        log::Capture cap;
        Prefs p(file);
        ASSERT_EQ(cap.count(log::Level::Error), 0) << cap.entries().front().text;
        ASSERT_EQ(p.size(), std::size_t(2 * kKeys + 1));
        const int gen = p.getInt("gen", -1);
        ASSERT_GE(gen, lastGen);
        for (int k = 0; k < kKeys; ++k) {
            ASSERT_EQ(p.getInt("int " + std::to_string(k), -1), gen);
            ASSERT_EQ(p.getFloat("float " + std::to_string(k), -1), float(gen) + 0.5f);
        }
        seen.insert(gen);
        lastGen = gen;
        // The killed writer's temporary was cleared away by the load above.
        int entries = 0;
        for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir)) ++entries;
        EXPECT_EQ(entries, 1);
    }
    // The kills must have landed while writes were going on, not only before the first one.
    EXPECT_GT(seen.size(), 5u);
}

}  // namespace
}  // namespace ash
