#include "PrefsTestUtil.h"

#include <ash/prefs/Prefs.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

namespace ash {
namespace {

using test::PrefsFolder;
using PrefsTest = PrefsFolder;

TEST_F(PrefsTest, RoundTripKeepsValuesAndTypes) {
    struct IntCase {
        const char* key;
        int value;
    };
    struct FloatCase {
        const char* key;
        float value;
    };
    const IntCase ints[] = {{"Diff", 2}, {"zero", 0}, {"neg", -1}, {"max", INT_MAX}, {"min", INT_MIN},
                            {"diff", 7}, {"", 5}, {"Ağırlık", 3}, {"日本語 key", 9}};
    const FloatCase floats[] = {{"Sen", 3.5f},          {"whole", 3.0f},        {"zeroF", 0.0f},
                                {"tenth", 0.1f},        {"tiny", FLT_TRUE_MIN}, {"big", FLT_MAX},
                                {"huge whole", 1e20f},  {"negF", -2.25f},       {"ölçek", 0.333333f}};
    const std::string file = at("prefs.json");
    {
        Prefs p(file);
        for (const auto& c : ints) p.setInt(c.key, c.value);
        for (const auto& c : floats) p.setFloat(c.key, c.value);
        ASSERT_TRUE(p.save());
    }
    log::Capture cap;
    Prefs back(file);
    EXPECT_EQ(cap.count(log::Level::Error), 0);
    EXPECT_EQ(back.size(), std::size(ints) + std::size(floats));
    for (const auto& c : ints) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(back.hasKey(c.key));
        EXPECT_EQ(back.getInt(c.key, 12345), c.value);
        EXPECT_EQ(back.getFloat(c.key, -8.5f), float(c.value)) << "an int reads as the same float";
    }
    for (const auto& c : floats) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back.getFloat(c.key, -8.5f)), std::bit_cast<std::uint32_t>(c.value));
        EXPECT_EQ(back.getInt(c.key, 12345), 12345) << "a float must not read as an int";
    }
    // Keys differ by case only: two keys.
    EXPECT_EQ(back.getInt("Diff", 0), 2);
    EXPECT_EQ(back.getInt("diff", 0), 7);
    EXPECT_FALSE(back.hasKey("DIFF"));
    // The file itself says "float" for a whole-valued float and stays readable.
    const std::string text = get(file);
    EXPECT_NE(text.find("\"whole\": 3.0"), std::string::npos) << text;
    EXPECT_NE(text.find("\"Sen\": 3.5"), std::string::npos) << text;
    EXPECT_NE(text.find("\"tenth\": 0.1,"), std::string::npos) << text;
}

TEST_F(PrefsTest, TypeFollowsTheLastWrite) {
    Prefs p(at("prefs.json"));
    p.setInt("k", 1);
    p.setFloat("k", 2.0f);
    EXPECT_EQ(p.getInt("k", -1), -1);
    EXPECT_EQ(p.getFloat("k", -1), 2.0f);
    p.setInt("k", 4);
    EXPECT_EQ(p.getInt("k", -1), 4);
    EXPECT_EQ(p.getFloat("k", -1), 4.0f);
    EXPECT_EQ(p.size(), 1u);
}

TEST_F(PrefsTest, DeletedKeysAreGoneFromDisk) {
    const std::string file = at("prefs.json");
    Prefs p(file);
    p.setInt("a", 1);
    p.setInt("b", 2);
    p.setFloat("c", 3);
    p.deleteKey("b");
    p.deleteKey("not there");
    ASSERT_TRUE(p.save());
    {
        Prefs back(file);
        EXPECT_TRUE(back.hasKey("a"));
        EXPECT_FALSE(back.hasKey("b"));
        EXPECT_TRUE(back.hasKey("c"));
    }
    p.deleteAll();
    EXPECT_EQ(p.size(), 0u);
    ASSERT_TRUE(p.save());
    Prefs empty(file);
    EXPECT_EQ(empty.size(), 0u);
}

TEST_F(PrefsTest, MissingFileIsAnEmptyStoreWithoutError) {
    log::Capture cap;
    Prefs p(at("never-written.json"));
    EXPECT_EQ(p.size(), 0u);
    EXPECT_FALSE(p.hasKey("Diff"));
    EXPECT_EQ(p.getInt("Diff", 2), 2);
    EXPECT_EQ(p.getFloat("Sen", 3.5f), 3.5f);
    EXPECT_TRUE(cap.entries().empty());
}

TEST_F(PrefsTest, InMemoryStoreSavesNothing) {
    Prefs p;
    p.setInt("a", 1);
    EXPECT_TRUE(p.save());
    EXPECT_TRUE(p.file().empty());
    EXPECT_EQ(p.getInt("a", 0), 1);
}

// A damaged file: nothing of it that does not read, exactly one error naming the file, and the
// next save replaces it, keeping the damaged text beside it.
TEST_F(PrefsTest, DamagedFilesGiveAnEmptyStoreAndOneError) {
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty file", ""},
        {"only whitespace", "  \n"},
        {"open brace", "{"},
        {"cut after a comma", "{\"Diff\": 2,"},
        {"cut inside a key", "{\"Di"},
        {"cut inside a number", "{\"Sen\": 3."},
        {"binary garbage", std::string("\x00\xff\xfe garbage", 11)},
        {"two documents", "{\"a\": 1}{\"b\": 2}"},
        {"array", "[1, 2]"},
        {"bare number", "42"},
        {"null", "null"},
        {"string value", "{\"Diff\": \"2\"}"},
        {"bool value", "{\"IE\": true}"},
        {"null value", "{\"IE\": null}"},
        {"array value", "{\"IE\": [1]}"},
        {"object value", "{\"IE\": {\"x\": 1}}"},
        {"int too big", "{\"a\": 2147483648}"},
        {"int too small", "{\"a\": -2147483649}"},
        {"float too big", "{\"a\": 1e300}"},
        {"invalid UTF-8 key", "{\"\xc3\x28\": 1}"},
    };
    const std::string file = at("prefs.json");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        put(file, c.text);
        log::Capture cap;
        Prefs p(file);
        EXPECT_EQ(p.size(), 0u);
        EXPECT_FALSE(p.hasKey("a"));
        ASSERT_EQ(cap.count(log::Level::Error), 1);
        EXPECT_NE(cap.entries().back().text.find(file), std::string::npos) << cap.entries().back().text;

        p.setInt("fresh", 1);
        ASSERT_TRUE(p.save());
        cap.clear();
        Prefs again(file);
        EXPECT_EQ(cap.count(log::Level::Error), 0);
        EXPECT_EQ(again.size(), 1u);
        EXPECT_EQ(again.getInt("fresh", 0), 1);
        EXPECT_EQ(get(p.damagedCopy()), c.text);
    }
}

// One value the store cannot keep costs that value only: every other setting is kept, the bad
// ones are named, and the file as it was stays beside the new one.
TEST_F(PrefsTest, PartlyDamagedFilesKeepEveryKeyThatReads) {
    const struct {
        const char* what;
        std::string text;
        std::map<std::string, float> kept;  // ints compared as floats
        std::vector<std::string> named;
    } cases[] = {
        {"a string among numbers", "{\"Diff\": 3, \"Mode\": \"x\", \"Sen\": 4.5}", {{"Diff", 3}, {"Sen", 4.5f}}, {"\"Mode\" is not a number"}},
        {"a bool and a null", "{\"IE\": true, \"GE\": null, \"Quality\": 5}", {{"Quality", 5}}, {"\"IE\"", "\"GE\""}},
        {"an int too big", "{\"a\": 2147483648, \"b\": -7}", {{"b", -7}}, {"\"a\" is out of range"}},
        {"a float too big", "{\"a\": 1e300, \"b\": 0.25}", {{"b", 0.25f}}, {"\"a\" is out of range"}},
        {"a list and an object", "{\"l\": [1], \"o\": {}, \"k\": 1}", {{"k", 1}}, {"\"l\"", "\"o\""}},
    };
    const std::string file = at("prefs.json");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(at("prefs.json.damaged"));
        put(file, c.text);
        log::Capture cap;
        Prefs p(file);
        ASSERT_EQ(cap.count(log::Level::Error), 1);
        const std::string& said = cap.entries().back().text;
        EXPECT_NE(said.find(file), std::string::npos) << said;
        for (const auto& n : c.named) EXPECT_NE(said.find(n), std::string::npos) << said;
        ASSERT_EQ(p.size(), c.kept.size());
        for (const auto& [k, v] : c.kept) EXPECT_EQ(p.getFloat(k, -1000), v) << k;
        // Nothing changed: the damaged file stays as it is.
        EXPECT_FALSE(p.hasUnsavedChanges());
        p.setInt("fresh", 1);
        ASSERT_TRUE(p.save());
        EXPECT_EQ(get(p.damagedCopy()), c.text);
        cap.clear();
        Prefs again(file);
        EXPECT_EQ(cap.count(log::Level::Error), 0);
        EXPECT_EQ(again.size(), c.kept.size() + 1);
        // A later save has nothing damaged left to keep: the copy stays as it was.
        put(p.damagedCopy(), "older");
        again.setInt("fresh", 2);
        ASSERT_TRUE(again.save());
        EXPECT_EQ(get(p.damagedCopy()), "older");
    }
}

// A whole number written where a float is kept means that number; a fraction is no whole number.
TEST_F(PrefsTest, WholeNumbersReadAsFloatsButNotTheOtherWayRound) {
    const std::string file = at("prefs.json");
    put(file, "{\"Bright\": 2, \"Neg\": -3, \"Sen\": 3.5, \"Big\": 2147483647}");
    Prefs p(file);
    EXPECT_EQ(p.getFloat("Bright", 0), 2.0f);
    EXPECT_EQ(p.getFloat("Neg", 0), -3.0f);
    EXPECT_EQ(p.getFloat("Big", 0), 2147483647.0f);
    EXPECT_EQ(p.getInt("Bright", 0), 2);
    EXPECT_EQ(p.getInt("Sen", 7), 7);
    EXPECT_EQ(p.getFloat("Missing", 1.5f), 1.5f);
}

// What is not a small regular file is refused at once with one error: a FIFO would block start-up,
// a huge file would be read whole.
TEST_F(PrefsTest, FifosFoldersAndOversizedFilesAreRefusedWithoutReading) {
    const std::string fifo = at("fifo.json");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = at("folder.json");
    std::filesystem::create_directory(folder);
    const std::string huge = at("huge.json");
    put(huge, "{\"a\": 1" + std::string(Prefs::kMaxFileBytes, ' ') + "}");
    const struct {
        std::string file;
        std::string error;
    } cases[] = {
        {fifo, "not a regular file"},
        {folder, "not a regular file"},
        {huge, "larger than the limit of " + std::to_string(Prefs::kMaxFileBytes) + " bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        log::Capture cap;
        Prefs p(c.file);
        EXPECT_EQ(p.size(), 0u);
        ASSERT_EQ(cap.count(log::Level::Error), 1);
        EXPECT_NE(cap.entries().back().text.find(c.error), std::string::npos) << cap.entries().back().text;
    }
}

TEST_F(PrefsTest, AStoreTooLargeToReadBackIsNotSaved) {
    const std::string file = at("prefs.json");
    Prefs small(file);
    small.setInt("Diff", 3);
    ASSERT_TRUE(small.save());
    Prefs big(file);
    for (int i = 0; i < 80000; ++i) big.setInt("key" + std::to_string(i), i);
    ASSERT_GT(big.toJson().size(), Prefs::kMaxFileBytes);
    log::Capture cap;
    EXPECT_FALSE(big.save());
    EXPECT_EQ(cap.count(log::Level::Error), 1);
    EXPECT_EQ(Prefs(file).size(), 1u);  // the old file stands
}

// Every cut of a real file short of its closing brace is damaged, never a partial store.
TEST_F(PrefsTest, EveryTruncationOfASavedFileIsRefusedWhole) {
    const std::string file = at("prefs.json");
    Prefs p(file);
    p.setInt("Diff", 3);
    p.setFloat("Sen", 4.25f);
    p.setInt("Quality", 5);
    ASSERT_TRUE(p.save());
    const std::string whole = get(file);
    const std::size_t brace = whole.rfind('}');
    ASSERT_NE(brace, std::string::npos);
    for (std::size_t len = 0; len < brace; ++len) {
        SCOPED_TRACE(len);
        put(file, whole.substr(0, len));
        log::Capture cap;
        Prefs cut(file);
        EXPECT_EQ(cut.size(), 0u);
        EXPECT_EQ(cap.count(log::Level::Error), 1);
    }
}

TEST_F(PrefsTest, NonFiniteFloatsAreRefused) {
    const std::string file = at("prefs.json");
    Prefs p(file);
    p.setFloat("Sen", 2.5f);
    log::Capture cap;
    p.setFloat("Sen", NAN);
    p.setFloat("Inf", INFINITY);
    p.setFloat("NegInf", -INFINITY);
    EXPECT_EQ(cap.count(log::Level::Error), 3);
    EXPECT_EQ(p.getFloat("Sen", 0), 2.5f) << "the old value stays";
    EXPECT_FALSE(p.hasKey("Inf"));
    ASSERT_TRUE(p.save());
    cap.clear();
    Prefs back(file);
    EXPECT_EQ(cap.count(log::Level::Error), 0);
    EXPECT_EQ(back.getFloat("Sen", 0), 2.5f);
}

TEST_F(PrefsTest, InvalidUtf8KeysAreRefusedAndTheFileStaysWritable) {
    const std::string file = at("prefs.json");
    Prefs p(file);
    log::Capture cap;
    p.setInt("\xc3\x28", 1);
    p.setFloat("\xff", 1);
    EXPECT_EQ(cap.count(log::Level::Error), 2);
    EXPECT_EQ(p.size(), 0u);
    p.setInt("ok", 1);
    EXPECT_TRUE(p.save());
}

TEST_F(PrefsTest, SaveCreatesMissingFolders) {
    const std::string file = at("a/b/c/prefs.json");
    Prefs p(file);
    p.setInt("Diff", 4);
    ASSERT_TRUE(p.save());
    EXPECT_EQ(Prefs(file).getInt("Diff", 0), 4);
    // Only the file itself is left in the folder: no temporary beside it.
    int entries = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(at("a/b/c"))) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST_F(PrefsTest, SaveThatCannotWriteFailsWithOneErrorAndKeepsTheOldFile) {
    // A folder in the way of the file: unreadable as a store, and the save cannot replace it.
    const std::string blocked = at("blocked.json");
    std::filesystem::create_directory(blocked);
    {
        log::Capture cap;
        Prefs p(blocked);
        EXPECT_EQ(cap.count(log::Level::Error), 1);
        p.setInt("a", 1);
        cap.clear();
        EXPECT_FALSE(p.save());
        EXPECT_EQ(cap.count(log::Level::Error), 1);
    }
    // A regular file where the folder should be.
    put(at("notafolder"), "x");
    {
        Prefs p(at("notafolder/prefs.json"));
        p.setInt("a", 1);
        log::Capture cap;
        EXPECT_FALSE(p.save());
        EXPECT_EQ(cap.count(log::Level::Error), 1);
    }
    EXPECT_EQ(get(at("notafolder")), "x");
}

TEST_F(PrefsTest, LeftoverTemporaryOfADeadWriterIsRemoved) {
    const std::string file = at("prefs.json");
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::string dead = file + ".tmp." + std::to_string(child);
    const std::string mine = file + ".tmp." + std::to_string(::getpid());
    const std::string other = file + ".tmp.notapid";
    put(dead, "{\"half");
    put(mine, "{");
    put(other, "x");
    Prefs p(file);
    EXPECT_FALSE(std::filesystem::exists(dead));
    EXPECT_TRUE(std::filesystem::exists(mine)) << "a live writer's temporary is left alone";
    EXPECT_TRUE(std::filesystem::exists(other));
}

class EnvGuard {
public:
    explicit EnvGuard(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) old_ = v;
    }
    ~EnvGuard() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    void set(const char* v) const {
        if (v)
            ::setenv(name_, v, 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(PrefsFolderTest, DefaultFolderFollowsTheEnvironment) {
    EnvGuard data("ASHGROVE_DATA_DIR"), xdg("XDG_DATA_HOME"), home("HOME");
    const struct {
        const char *data, *xdg, *home, *expected;
    } cases[] = {
        {"/tmp/override", "/x", "/home/u", "/tmp/override"},
        {nullptr, "/x/data", "/home/u", "/x/data/ashgrove"},
        {"", "/x/data", "/home/u", "/x/data/ashgrove"},
        {nullptr, nullptr, "/home/u", "/home/u/.local/share/ashgrove"},
        {nullptr, "", "/home/u", "/home/u/.local/share/ashgrove"},
        {nullptr, "relative/path", "/home/u", "/home/u/.local/share/ashgrove"},
    };
    for (const auto& c : cases) {
        data.set(c.data);
        xdg.set(c.xdg);
        home.set(c.home);
        EXPECT_EQ(Prefs::defaultFolder(), c.expected);
        EXPECT_EQ(Prefs::defaultFile(), std::string(c.expected) + "/prefs.json");
    }
}

}  // namespace
}  // namespace ash
