// The desktop services: links opened only for http and https without a shell,
// notifications scheduled and cancelled (silent fallback and a fake service),
// and the local analytics record.
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/services/Analytics.hpp"
#include "tests/engine/services/ServicesTest.hpp"

namespace {

using svctest::ServicesTest;

// ---- links ----

TEST_F(ServicesTest, OnlyPlainHttpAndHttpsAddressesAreOpened) {
    struct Case {
        const char* url;
        bool opened;
    };
    // Schemes match in either case and a host is required. Other schemes, text that looks like a
    // command-line option, and spaces, quotes, line breaks or shell syntax are refused.
    const Case cases[] = {
        {"https://roadwend.example.org/privacy", true},
        {"HTTP://roadwend.example.org/games?page=2#top", true},
        {"", false},
        {"ftp://roadwend.example.org/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"https://", false},
        {"https:///path", false},
        {"https://a.example.org/ x", false},                   // a space
        {"https://a.example.org/$(touch${IFS}pwned)", false},  // shell syntax
        {"https://a.example.org/'quoted'", false},
        {"https://a.example.org/\nsecond", false},
    };
    // Refusal returns a value when it rejects an address, so the negation means "may be opened".
    for (const Case& c : cases) EXPECT_EQ(!rw::Links::Refusal(c.url), c.opened) << c.url;
}

TEST_F(ServicesTest, TheOpenerGetsTheAddressAsItsOnlyArgument) {
    std::filesystem::create_directories(dir);
    const auto script = dir / "opener.sh";
    const auto out = dir / "args.txt";
    {
        std::ofstream s(script);
        // Writes the argument count and the first argument on two lines under a temporary name,
        // then renames the file. The test below can therefore never see a half-written `out`.
        s << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << out.string() << ".tmp\"\nmv \"" << out.string()
          << ".tmp\" \"" << out.string() << "\"\n";
    }
    // The script needs the execute permission, because it is started directly as a program.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    rw::Links::SetOpenerForTests(script.string());

    EXPECT_FALSE(rw::Links::Open("ftp://roadwend.example.org/"));
    // The `&` and `;` are allowed in an address, but a shell would split the command at them.
    // Getting the whole text back as one argument shows that none was involved.
    const std::string url = "https://roadwend.example.org/a?b=1&c=2;d";
    ASSERT_TRUE(rw::Links::Open(url));
    // The opener is a separate process that may finish after Open returns, so wait up to 500 x 10
    // ms, about 5 s, for its file.
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    std::string count, arg;
    std::getline(in, count);
    std::getline(in, arg);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(arg, url);

    // The address is fine here and only the program is missing, so the false result and the
    // warning come from the failed start.
    rw::Links::SetOpenerForTests((dir / "missing-opener").string());
    rw::LogCapture log;
    EXPECT_FALSE(rw::Links::Open(url));
    EXPECT_TRUE(log.Contains("could not start", rw::LogLevel::Warning));
}

// ---- notifications ----

// A notification service that records what it was asked to do.
struct FakeService : rw::INotificationBackend {
    struct Log {
        std::vector<uint64_t> shown, closed;
        std::vector<std::string> titles;
        std::vector<uint64_t> clicks;  // handed out by the next TakeActivated
    };
    // Shared, so a test can keep reading it after the fake itself has been moved into
    // Notifications.
    std::shared_ptr<Log> log = std::make_shared<Log>();
    const char* Name() const override { return "fake"; }
    bool Show(uint64_t id, const rw::LocalNotification& n) override {
        log->shown.push_back(id);
        // Joins the four visible fields into one string, so one comparison covers them all. The
        // intent data is not part of it.
        log->titles.push_back(n.title + "|" + n.text + "|" + n.smallIcon + "|" + n.largeIcon);
        return true;
    }
    void Close(uint64_t id) override { log->closed.push_back(id); }
    // Hands over the clicks and leaves the list empty, so each click is delivered once.
    std::vector<uint64_t> TakeActivated() override { return std::exchange(log->clicks, {}); }
};

class NotificationsTest : public ServicesTest {
protected:
    double now = 1000.0;
    // The last field isn't displayed: it is the data that LastIntentData returns after a click.
    rw::LocalNotification n{"Roadwend", "Get Your Daily Reward", "icon_0", "icon_1", "from the notification"};
    void SetUp() override {
        ServicesTest::SetUp();
        rw::Notifications::SetClockForTests([this] { return now; });
    }
};

TEST_F(NotificationsTest, AHeadlessRunFallsBackToTheSilentServiceAndKeepsTheSchedule) {
    rw::Notifications::Initialize();
    EXPECT_STREQ(rw::Notifications::Backend().Name(), "silent");
    const uint64_t id = rw::Notifications::Schedule(n, 60.0);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(rw::Notifications::PendingCount(), 1u);
    EXPECT_DOUBLE_EQ(*rw::Notifications::NextDueIn(), 60.0);
    // 59 of 60 seconds: an update now must leave the notification pending. One more second makes
    // it due, so reaching the exact time is enough.
    now += 59;
    rw::Notifications::Update();
    EXPECT_EQ(rw::Notifications::PendingCount(), 1u);
    now += 1;
    Frames(1);  // the notification system is not installed here; Update is what it calls
    rw::Notifications::Update();
    EXPECT_EQ(rw::Notifications::PendingCount(), 0u);
    EXPECT_EQ(rw::Notifications::ShownCount(), 1u);
    EXPECT_FALSE(rw::Notifications::LastIntentData()) << "nothing was clicked";
    rw::Notifications::CancelAll();
    // CancelAll clears the count of shown notifications as well as the pending ones.
    EXPECT_EQ(rw::Notifications::ShownCount(), 0u);
}

TEST_F(NotificationsTest, AFakeServiceShowsDueNotificationsAndHearsTheClick) {
    auto fake = std::make_unique<FakeService>();
    // Taken before the move below, after which `fake` is null.
    auto log = fake->log;
    rw::Notifications::SetBackendForTests(std::move(fake));
    // With the system installed, running a frame is enough to show what is due, and no direct call
    // to Update is needed.
    engine.AddSubsystem(std::make_unique<rw::NotificationSystem>());

    const uint64_t soon = rw::Notifications::Schedule(n, 0.0);  // due at once
    const uint64_t later = rw::Notifications::Schedule(n, 3600.0);
    Frames(1);
    // The back end receives the same id that Schedule returned. The second notification is an hour
    // away and stays pending.
    EXPECT_EQ(log->shown, std::vector<uint64_t>{soon});
    EXPECT_EQ(log->titles[0], "Roadwend|Get Your Daily Reward|icon_0|icon_1");
    EXPECT_EQ(rw::Notifications::PendingCount(), 1u);

    log->clicks.push_back(soon);
    // No frame runs between the click and this call, so LastIntentData itself has to collect
    // clicks from the back end.
    EXPECT_EQ(rw::Notifications::LastIntentData(), "from the notification");

    rw::Notifications::CancelAll();  // closes the shown one, drops the pending one, forgets the click
    EXPECT_EQ(log->closed, std::vector<uint64_t>{soon});
    EXPECT_EQ(rw::Notifications::PendingCount(), 0u);
    EXPECT_FALSE(rw::Notifications::LastIntentData());
    // Two hours pass the hour `later` was waiting for, so it would appear now if it were still
    // scheduled.
    now += 7200;
    Frames(1);
    EXPECT_EQ(log->shown.size(), 1u) << "the cancelled notification " << later << " never shows";
}

// ---- analytics ----

TEST_F(ServicesTest, TheAnalyticsCheckContinuesOnTheMainThreadAndCollectionIsRecorded) {
    std::optional<rw::DependencyStatus> status;
    // The callback writes to the local `status` by reference, so that variable has to live until
    // the frame that runs it.
    rw::AnalyticsApp::CheckAndFixDependenciesAsync([&](rw::DependencyStatus s) { status = s; });
    EXPECT_FALSE(status) << "the check finishes at a later frame";
    Frames(1);
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, rw::DependencyStatus::Available);

    // Without a record, collection counts as off.
    EXPECT_FALSE(rw::Analytics::IsAnalyticsCollectionEnabled());
    ASSERT_TRUE(rw::Analytics::SetAnalyticsCollectionEnabled(true));
    EXPECT_TRUE(rw::Analytics::IsAnalyticsCollectionEnabled());
    // Compares the exact text, so indentation and the final line break are part of the format.
    EXPECT_EQ(*rw::Files::Read(rw::Analytics::FilePath()), "{\n  \"collectionEnabled\": true\n}\n");
}

TEST_F(ServicesTest, AnUnusableAnalyticsRecordIsSetAsideAndCountsAsOff) {
    // Only a real boolean counts: the number 1, an array, text that isn't JSON and null are all
    // rejected.
    for (const char* text : {"{\"collectionEnabled\": 1}", "[true]", "not json", "{\"collectionEnabled\": null}"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(rw::Analytics::ParseRecord(text));
        rw::Files::WriteAtomic(rw::Analytics::FilePath(), text);
        rw::LogCapture log;
        EXPECT_FALSE(rw::Analytics::IsAnalyticsCollectionEnabled());
        EXPECT_TRUE(log.Contains("moved to", rw::LogLevel::Warning));
        // The bad file has left its place, so the warning belongs to this pass and the next one
        // begins without it.
        EXPECT_FALSE(rw::Files::Exists(rw::Analytics::FilePath()));
    }
}

}  // namespace
