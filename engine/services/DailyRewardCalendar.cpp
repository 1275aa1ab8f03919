/*
 * Runs the daily-reward cycle from a state file and draws it as a panel of day buttons. The file
 * is the single source of truth: the countdown, the claimable day and the panel each load it again
 * rather than keep a copy. A click goes through ClickDay, which checks the day, saves the advanced
 * state, raises the click event and then redraws. RemainingSeconds holds the timing rule for all
 * of them, and NowUnix supplies the time, from a test clock if one is set.
 */
#include "engine/services/DailyRewardCalendar.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/Engine.hpp"
#include "engine/core/JsonText.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Persistence.hpp"
#include "engine/services/PanelBuilder.hpp"
#include "engine/ui/UI.hpp"

namespace rw {
namespace {

// Holds the test clock; an empty function means the system clock is used.
std::function<int64_t()>& Clock() {
    static std::function<int64_t()> c;
    return c;
}

// Upper limit for a stored nextDay. It is independent of the number of rewards, since readers wrap
// the day into the cycle.
constexpr int kMaxDays = 366;

std::string Hms(double seconds) {
    // Fractions are dropped and negatives become 0. Hours are not wrapped into days: 82800 gives
    // 23:00:00 and 360000 gives 100:00:00.
    const auto s = static_cast<int64_t>(std::max(0.0, std::floor(seconds)));
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                  static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
    return buf;
}

}  // namespace

// Accepts the text only as a whole: a missing key, a fraction such as 1.5 or a value out of range
// rejects the state, so no half-filled one is returned. Other keys are ignored.
std::optional<DailyRewardState> DailyRewardState::Parse(std::string_view text, std::string* why) {
    std::string err;
    const auto j = ParseJson(text, &err);
    auto fail = [&](std::string reason) -> std::optional<DailyRewardState> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    if (!j) return fail(err);
    if (!j->is_object()) return fail("expected an object with \"nextDay\" and \"lastClaimUnix\"");
    DailyRewardState s;
    const auto day = j->find("nextDay");
    const auto last = j->find("lastClaimUnix");
    if (day == j->end() || !day->is_number_integer()) return fail("\"nextDay\" is not a whole number");
    if (last == j->end() || !last->is_number_integer()) return fail("\"lastClaimUnix\" is not a whole number");
    // An unsigned value above the int64 range would turn negative in a plain conversion. Capping
    // it at 367 first keeps it positive and just outside the limit, so the range check below
    // refuses it.
    const auto d = day->is_number_unsigned()
                       ? static_cast<int64_t>(std::min<uint64_t>(day->get<uint64_t>(), kMaxDays + 1))
                       : day->get<int64_t>();
    if (d < 1 || d > kMaxDays) return fail("\"nextDay\" is outside 1.." + std::to_string(kMaxDays));
    // Checked before the signed read, where a larger unsigned number would wrap.
    if (last->is_number_unsigned() &&
        last->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
        return fail("\"lastClaimUnix\" is out of range");
    const int64_t t = last->get<int64_t>();
    if (t < 0) return fail("\"lastClaimUnix\" is negative");
    s.nextDay = static_cast<int>(d);
    s.lastClaimUnix = t;
    return s;
}

std::string DailyRewardState::ToText() const {
    Json j = Json::object();
    j["nextDay"] = nextDay;
    j["lastClaimUnix"] = lastClaimUnix;
    return j.dump(2) + "\n";
}

std::filesystem::path DailyRewardCalendar::StateFilePath() { return DataDir::Get() / "daily_rewards.json"; }

// A missing or unreadable file gives the default state, in which day 1 can be claimed at once.
// Only a file that was read but not understood is moved aside, which keeps its content from being
// overwritten by the next claim.
DailyRewardState DailyRewardCalendar::LoadState() {
    const auto path = StateFilePath();
    if (!Files::Exists(path)) return {};
    const auto text = Files::Read(path);
    if (!text) return {};
    std::string why;
    if (auto s = DailyRewardState::Parse(*text, &why)) return *s;
    const auto aside = Files::SetAside(path);
    Log::Warning(path.string() + ": " + why + "; the daily rewards start over" +
                 (aside.empty() ? std::string() : " and the file was moved to " + aside.string()));
    return {};
}

bool DailyRewardCalendar::SaveState(const DailyRewardState& s) {
    return Files::WriteAtomic(StateFilePath(), s.ToText());
}

int64_t DailyRewardCalendar::NowUnix() {
    if (Clock()) return Clock()();
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}
void DailyRewardCalendar::SetClockForTests(std::function<int64_t()> clock) { Clock() = std::move(clock); }

double DailyRewardCalendar::RemainingSeconds(const DailyRewardState& s, int64_t nowUnix, double intervalSeconds) {
    // Zero means never claimed, so there is nothing to wait for.
    if (s.lastClaimUnix <= 0) return 0.0;
    // NaN and infinity fall back to the default interval, while finite values are held within 0 to
    // 1e9 so that the clamp below has valid bounds.
    const double interval =
        std::isfinite(intervalSeconds) ? std::clamp(intervalSeconds, 0.0, 1e9) : kDefaultIntervalSeconds;
    // Computed in doubles, so a huge stored time cannot overflow an integer. With a claim at
    // 1000000 and 86400 s between claims, the time 1003600 leaves 82800.
    const double left = static_cast<double>(s.lastClaimUnix) + interval - static_cast<double>(nowUnix);
    // If the clock is set back to 900000 in that example, the raw result is 186400 and the upper
    // bound cuts it to 86400.
    return std::clamp(left, 0.0, interval);
}

double DailyRewardCalendar::TimeUntilNextRewardAnywhere() {
    // A calendar in the scene may have its own interval, so it is asked first; the stored state
    // alone does not say which interval applies.
    if (DailyRewardCalendar* c = Instance()) return c->TimeUntilNextReward();
    return RemainingSeconds(LoadState(), NowUnix(), kDefaultIntervalSeconds);
}

DailyRewardCalendar* DailyRewardCalendar::Instance() {
    if (!Engine::Exists()) return nullptr;
    return FindObjectOfType<DailyRewardCalendar>(true);
}

double DailyRewardCalendar::TimeUntilNextReward() const {
    return RemainingSeconds(LoadState(), NowUnix(), claimIntervalSeconds);
}

std::optional<int> DailyRewardCalendar::ClaimableDay() const {
    const DailyRewardState s = LoadState();
    if (RemainingSeconds(s, NowUnix(), claimIntervalSeconds) > 0) return std::nullopt;
    // Wraps the stored day into the current cycle, which may have become shorter since the file
    // was written: a stored 9 with 7 rewards gives (9 - 1) % 7 + 1 = 2.
    return (s.nextDay - 1) % DayCount() + 1;
}

// Days are 1-based and the list 0-based. A day outside the list is worth 0, which is also the
// value of the single day that DayCount reports when there are no rewards.
int DailyRewardCalendar::ValueOf(int day) const {
    return day >= 1 && day <= static_cast<int>(rewards.size()) ? rewards[static_cast<size_t>(day - 1)] : 0;
}
std::string DailyRewardCalendar::SpriteOf(int day) const {
    // The picture list may be shorter than the reward list; days beyond its end get an empty name,
    // and Show then adds no picture.
    return day >= 1 && day <= static_cast<int>(rewardSprites.size()) ? rewardSprites[static_cast<size_t>(day - 1)]
                                                                     : std::string();
}

// Claims in a fixed order: check, save, tell the listeners, redraw. The day is checked here again,
// so a call that does not come from an enabled button follows the same rule.
bool DailyRewardCalendar::ClickDay(int day) {
    const auto claimable = ClaimableDay();
    if (!claimable || *claimable != day) return false;
    DailyRewardState s;
    // Moves on by one and wraps after the last day: with 7 days, 3 leads to 4 and 7 leads back to
    // 1.
    s.nextDay = day % DayCount() + 1;
    // At least 1, because a stored 0 would read as never claimed and allow another claim at once.
    s.lastClaimUnix = std::max<int64_t>(1, NowUnix());
    if (!SaveState(s)) {
        // Paying a reward that is not recorded would pay it again at every start.
        Log::Warning("Daily rewards: the claim could not be recorded, so no reward is paid");
        return false;
    }
    const int value = ValueOf(day);
    const std::string sprite = SpriteOf(day);
    onClick_.Raise(day, value, sprite);
    Refresh();
    return true;
}

SubscriptionId DailyRewardCalendar::AddClickListener(std::function<void(int, int, const std::string&)> listener) {
    return onClick_.Subscribe(std::move(listener));
}
void DailyRewardCalendar::RemoveClickListener(SubscriptionId id) { onClick_.Unsubscribe(id); }

std::vector<Button*> DailyRewardCalendar::dayButtons() const {
    std::vector<Button*> out;
    for (const auto& b : buttons_)
        if (b) out.push_back(b.Get());
    return out;
}

void DailyRewardCalendar::Show() {
    // An open panel is only brought up to date; building again would leave a second canvas on
    // screen.
    if (panel_) {
        Refresh();
        return;
    }
    using namespace panels;
    // A root canvas of its own (closed with the calendar), so it fills the screen wherever the calendar sits.
    RectTransform* root = ScreenCanvas("DailyRewardsCalendar", kSortingOrder);
    RectTransform* backdrop = Area(root, "Backdrop", {0, 0}, {1, 1});
    Fill(backdrop, {0, 0, 0, 0.7f});
    RectTransform* window = Area(backdrop, "Window", {0.08f, 0.15f}, {0.92f, 0.85f});
    Fill(window, {0.12f, 0.14f, 0.2f, 1.0f});
    Label(Area(window, "Title", {0, 0.82f}, {1, 0.97f}), "Text", "Daily Rewards", 40);
    const int n = DayCount();
    buttons_.clear();
    for (int d = 1; d <= n; ++d) {
        const float w = 1.0f / static_cast<float>(n);
        // Each day gets an equal column with a margin of 0.01 on both sides: with 5 days, day 2
        // spans 0.21 to 0.39 of the window's width.
        const float x0 = (static_cast<float>(d) - 1) * w + 0.01f, x1 = static_cast<float>(d) * w - 0.01f;
        Button* b = MakeButton(window, "Day " + std::to_string(d), "", {x0, 0.3f}, {x1, 0.75f},
                               {0.25f, 0.28f, 0.36f, 1.0f}, 20);
        if (const std::string sprite = SpriteOf(d); !sprite.empty()) {
            Image* pic = Fill(Area(b->GetComponent<RectTransform>(), "Picture", {0.2f, 0.55f}, {0.8f, 0.9f}),
                              glm::vec4(1.0f), false);
            pic->sprite = sprite;
        }
        b->onClick.AddListener([this, d] { ClickDay(d); });
        // Buttons are stored in day order, and Refresh relies on it by taking index + 1 as the
        // day.
        buttons_.emplace_back(b);
    }
    countdown_ = Label(Area(window, "Countdown", {0, 0.15f}, {1, 0.27f}), "Text", "", 26);
    Button* close = MakeButton(window, "Close", "Close", {0.4f, 0.02f}, {0.6f, 0.13f}, {0.35f, 0.35f, 0.4f, 1.0f});
    close->onClick.AddListener([this] { Hide(); });
    // Set before Refresh, which does nothing while no panel is recorded.
    panel_ = &root->object();
    Refresh();
}

// Can be called repeatedly, as OnDisabled and OnDestroyed both do: once the references are
// cleared, a further call finds no panel to destroy.
void DailyRewardCalendar::Hide() {
    if (panel_) Object::Destroy(panel_.Get());
    panel_.Reset();
    buttons_.clear();
    countdown_.Reset();
}

void DailyRewardCalendar::Refresh() {
    if (!panel_) return;
    const DailyRewardState s = LoadState();
    const double left = RemainingSeconds(s, NowUnix(), claimIntervalSeconds);
    // Same wrapping as in ClaimableDay, but needed during the countdown too, to tell claimed days
    // from coming ones.
    const int next = (s.nextDay - 1) % DayCount() + 1;
    for (size_t i = 0; i < buttons_.size(); ++i) {
        Button* b = buttons_[i].Get();
        if (!b) continue;
        const int d = static_cast<int>(i) + 1;
        const bool claimable = d == next && left <= 0;
        // Days before the next one count as claimed in this round. After the last day the next is
        // 1 again, so no day carries the mark.
        const bool claimed = d < next;
        b->SetInteractable(claimable);
        if (auto* img = b->GetComponent<Image>())
            img->color = claimable
                             ? glm::vec4(0.2f, 0.6f, 0.3f, 1.0f)
                             : (claimed ? glm::vec4(0.18f, 0.2f, 0.25f, 1.0f) : glm::vec4(0.25f, 0.28f, 0.36f, 1.0f));
        if (Text* t = panels::CaptionOf(b))
            t->text = "Day " + std::to_string(d) + "\n$" + std::to_string(ValueOf(d)) +
                      (claimed ? "\nClaimed" : (claimable ? "\nClaim!" : ""));
    }
    if (countdown_) countdown_->text = left <= 0 ? "Your reward is ready" : "Next reward in " + Hms(left);
}

void DailyRewardCalendar::OnFrame() {
    // Redraws on every 15th frame, which keeps the countdown moving and enables the button once
    // the wait is over.
    if (panel_ && Time::frameCount() % 15 == 0) Refresh();
}

void DailyRewardCalendar::OnDisabled() { Hide(); }
void DailyRewardCalendar::OnDestroyed() { Hide(); }

// Makes the settings and the two panel methods reachable by name; the strings are the names they
// are looked up by.
RW_REGISTER(DailyRewardCalendar, t) {
    t.Field("rewards", &DailyRewardCalendar::rewards);
    t.Field("rewardSprites", &DailyRewardCalendar::rewardSprites);
    t.Field("claimIntervalSeconds", &DailyRewardCalendar::claimIntervalSeconds);
    t.Method("Show", &DailyRewardCalendar::Show);
    t.Method("Hide", &DailyRewardCalendar::Hide);
}

}  // namespace rw
