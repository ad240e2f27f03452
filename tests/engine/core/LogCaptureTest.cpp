// A log capture with a limit keeps the first entries and only counts the rest, by level.
#include <ash/log/Log.h>

#include <gtest/gtest.h>

namespace {

TEST(LogCapture, PastItsLimitCountsWithoutKeeping) {
    ash::log::setEcho(false);
    ash::log::Capture all;
    ash::log::Capture few(3);
    for (const char* t : {"a", "b"}) ash::log::info(t);
    for (const char* t : {"e1", "e2", "e3"}) ash::log::error(t);
    for (const char* t : {"c", "d"}) ash::log::info(t);

    ASSERT_EQ(few.entries().size(), 3u);
    EXPECT_EQ(few.entries()[0].text, "a");
    EXPECT_EQ(few.entries()[2].text, "e1");
    EXPECT_EQ(few.dropped(), 4u);
    // Counts by level still see every entry: an error past the limit fails a strict run.
    EXPECT_EQ(few.count(ash::log::Level::Error), 3);
    EXPECT_EQ(few.count(ash::log::Level::Info), 4);
    EXPECT_FALSE(few.contains("e3"));

    EXPECT_EQ(all.entries().size(), 7u);
    EXPECT_EQ(all.dropped(), 0u);
    few.clear();
    EXPECT_EQ(few.count(ash::log::Level::Error), 0);
    ash::log::error("after");
    EXPECT_EQ(few.entries().size(), 1u);
}

}  // namespace
