/*
 * Checks what Log passes on, using LogCapture as the observer. A capture records each line logged
 * while it exists, including when stderr output is switched off, and captures can nest. The quiet
 * flag and the keys of Once are static, so the tests that change the flag set it back and the Once
 * test resets the keys first.
 */
#include "engine/core/Log.hpp"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using rw::Log;
using rw::LogCapture;
using rw::LogLevel;

TEST(Log, CaptureRecordsLevelsAndText) {
    LogCapture cap;
    Log::Info("engine started");
    Log::Warning("missing key \"speed\" in car.json");
    Log::Error("cannot open car.json");
    ASSERT_EQ(cap.Lines().size(), 3u);
    EXPECT_EQ(cap.Lines()[1].level, LogLevel::Warning);
    EXPECT_EQ(cap.Lines()[1].text, "missing key \"speed\" in car.json");
    EXPECT_TRUE(cap.Contains("car.json", LogLevel::Error));
    // The word was logged, but at Info, so both the text and the level have to match.
    EXPECT_FALSE(cap.Contains("engine", LogLevel::Error));
    EXPECT_EQ(cap.Count(LogLevel::Warning), 1);
    EXPECT_EQ(cap.Count("car.json"), 2);
    cap.Clear();
    EXPECT_TRUE(cap.Lines().empty());
}

TEST(Log, NestedCapturesSeeTheirOwnLifetime) {
    LogCapture outer;
    Log::Info("one");
    {
        LogCapture inner;
        Log::Info("two");
        EXPECT_EQ(inner.Lines().size(), 1u);
        EXPECT_EQ(inner.Lines()[0].text, "two");
    }
    Log::Info("three");
    // The outer capture also gets the line logged while the inner one was alive.
    EXPECT_EQ(outer.Lines().size(), 3u);
}

TEST(Log, StderrFormatAndQuiet) {
    testing::internal::CaptureStderr();
    Log::Warning("low fuel");
    Log::SetQuiet(true);
    {
        LogCapture cap;
        Log::Error("hidden");
        EXPECT_EQ(cap.Count(LogLevel::Error), 1);  // captures still record
    }
    Log::SetQuiet(false);
    Log::Info("back");
    const std::string err = testing::internal::GetCapturedStderr();
    // An exact match of the whole output, so "hidden" appearing anywhere would fail it.
    EXPECT_EQ(err, "[warning] low fuel\n[info] back\n");
}

TEST(Log, OnceLogsFirstTimePerKey) {
    Log::ResetOnce();
    LogCapture cap;
    EXPECT_TRUE(Log::Once(LogLevel::Warning, "prefs", "prefs unreadable"));
    // The return value tells whether the line was logged. The key decides this, not the text.
    EXPECT_FALSE(Log::Once(LogLevel::Warning, "prefs", "prefs unreadable"));
    EXPECT_TRUE(Log::Once(LogLevel::Warning, "save", "save unreadable"));
    EXPECT_EQ(cap.Count("unreadable"), 2);
    Log::ResetOnce();
    EXPECT_TRUE(Log::Once(LogLevel::Warning, "prefs", "prefs unreadable"));
    EXPECT_EQ(cap.Count("prefs unreadable"), 2);
}

TEST(Log, ConcurrentWritersAreAllCaptured) {
    // Keeps the 1600 worker lines off stderr while the capture still counts them.
    Log::SetQuiet(true);
    LogCapture cap;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i) Log::Info("worker " + std::to_string(t));
        });
    for (auto& th : threads) th.join();
    Log::SetQuiet(false);
    EXPECT_EQ(cap.Count(LogLevel::Info), 1600);
    EXPECT_EQ(cap.Count("worker 3"), 200);
}

TEST(Log, AHugeLineIsCutAndSaysHowMuchWasLeftOut) {
    Log::SetQuiet(true);
    LogCapture cap;
    // A loader quoting an authored name of a megabyte.
    const std::string huge = "\"" + std::string(1 << 20, 'n') + "\" is not a known component type";
    Log::Warning(huge);
    // Exactly at the limit of 4096 characters, to pin down that the cut starts one character
    // later.
    Log::Info(std::string(4096, 'k'));
    Log::SetQuiet(false);
    ASSERT_EQ(cap.Lines().size(), 2u);
    const std::string& cut = cap.Lines()[0].text;
    EXPECT_LT(cut.size(), 4200u);
    EXPECT_EQ(cut.rfind("\"nnnn", 0), 0u);
    // The quoted name and its suffix make 1048608 characters, so the line must report 1044512 left
    // out. The small allowance above 4096 in the size check leaves room for this note.
    EXPECT_NE(cut.find("... (" + std::to_string(huge.size() - 4096) + " more characters)"), std::string::npos)
        << cut.substr(4090);
    EXPECT_EQ(cap.Lines()[1].text, std::string(4096, 'k')) << "a line of the limit itself stays whole";
}
