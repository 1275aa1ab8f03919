/*
 * Runs the cone mission by polling: each frame recounts the standing cones from their collided
 * flags and derives progress, target and success from that count. Poses are recorded once on
 * creation and put back on each enabling and on completion. The obstacle list and the two pose
 * lists share one index, so they must be rebuilt together, as Initialize does.
 */
#include "game/Missions/KAMO_MissionObjective_Trailblazer.hpp"

#include <algorithm>

#include "engine/physics/Physics.hpp"
#include "game/Managers/KAMO_GameplayManager.hpp"
#include "game/Missions/KAMO_MissionHelpers.hpp"
#include "game/Missions/KAMO_MissionObjective_TrailblazerItem.hpp"

RW_REGISTER(KAMO_MissionObjective_Trailblazer, t) {
    t.Field("obstacles", &KAMO_MissionObjective_Trailblazer::obstacles);
    t.Field("remainingObstacles", &KAMO_MissionObjective_Trailblazer::remainingObstacles);
    t.Field("totalObstacles", &KAMO_MissionObjective_Trailblazer::totalObstacles);
    t.Method("Restart", &KAMO_MissionObjective_Trailblazer::Restart);
}

KAMO_MissionObjective_Trailblazer::KAMO_MissionObjective_Trailblazer() {
    misssionStartInfo = "Hit All Cones Before The Time Runs Out!";
    time = 10.0f;
    startMissionInstantly = false;
    timeLimited = true;
}

void KAMO_MissionObjective_Trailblazer::OnCreated() { Initialize(); }

void KAMO_MissionObjective_Trailblazer::ResetCounters() {
    remainingObstacles = 0;
    totalObstacles = 0;
    // -1 stands for no progress to show; OnFrame uses it too when no cone is left to hit.
    percentage = -1.0f;
    percentageOver = 100.0f;
    currentTarget = glm::vec3(0.0f);
}

void KAMO_MissionObjective_Trailblazer::GetAllTrailblazerObstacles() {
    obstacles.clear();
    for (KAMO_MissionObjective_TrailblazerItem* item :
         object().GetComponentsInChildren<KAMO_MissionObjective_TrailblazerItem>(true))
        obstacles.emplace_back(item);
}

void KAMO_MissionObjective_Trailblazer::Initialize() {
    GetAllTrailblazerObstacles();
    ResetCounters();
    // One pose entry per obstacle, so index i means the same cone in all three lists; an empty
    // reference keeps the origin and the identity rotation.
    defaultPositions.assign(obstacles.size(), glm::vec3(0.0f));
    defaultRotations.assign(obstacles.size(), glm::quat(1, 0, 0, 0));
    for (size_t i = 0; i < obstacles.size(); ++i)
        if (KAMO_MissionObjective_TrailblazerItem* item = obstacles[i].Get()) {
            defaultPositions[i] = item->transform().position();
            defaultRotations[i] = item->transform().rotation();
        }
}

void KAMO_MissionObjective_Trailblazer::Restart() {
    ResetCounters();
    for (size_t i = 0; i < obstacles.size(); ++i) {
        KAMO_MissionObjective_TrailblazerItem* item = obstacles[i].Get();
        if (!item) continue;
        item->Restart();
        // A cone added after Initialize has no pose entry; the size test keeps the index in range,
        // and such a cone is re-armed where it is.
        if (i < defaultPositions.size() && kamo_missions::IsRecorded(defaultPositions[i])) {
            item->transform().SetPositionAndRotation(defaultPositions[i], defaultRotations[i]);
            // A knocked cone comes to rest where it stands again.
            if (rw::Rigidbody* body = item->rigid.Get()) {
                body->SetVelocity(glm::vec3(0.0f));
                body->SetAngularVelocity(glm::vec3(0.0f));
            }
        }
    }
}

void KAMO_MissionObjective_Trailblazer::OnEnabled() { Restart(); }

// Cones stay as they lie here; the next OnEnabled stands them up.
void KAMO_MissionObjective_Trailblazer::OnDisabled() { ResetCounters(); }

void KAMO_MissionObjective_Trailblazer::OnFrame() {
    if (!obstacles.empty()) {
        totalObstacles = static_cast<int>(obstacles.size());
        // An empty reference counts in the total but not as remaining, so a destroyed cone doesn't
        // block success.
        remainingObstacles = static_cast<int>(
            std::count_if(obstacles.begin(), obstacles.end(), [](const auto& r) { return r && !r->collided; }));
    } else {
        totalObstacles = 0;
        remainingObstacles = 0;
    }
    if (remainingObstacles > 0 && totalObstacles > 0) {
        // With 10 cones and 7 standing the ratio is 0.7, the percentage 30 and the target index 10
        // - 7 = 3. At least one remaining cone keeps that index below the list size.
        const float ratio = static_cast<float>(remainingObstacles) / static_cast<float>(totalObstacles);
        percentage = 100.0f - std::min(1.0f, ratio) * 100.0f;
        // The next cone in list order; a cone that has gone missing shows no target.
        KAMO_MissionObjective_TrailblazerItem* next =
            obstacles[static_cast<size_t>(totalObstacles - remainingObstacles)].Get();
        currentTarget = next ? next->transform().position() : glm::vec3(0.0f);
    } else {
        percentage = -1.0f;
        currentTarget = glm::vec3(0.0f);
    }
    if (remainingObstacles == 0 && totalObstacles > 0) Completed(true);
}

void KAMO_MissionObjective_Trailblazer::Completed(bool success) {
    // Cones are re-armed before the report, so a following frame counts them as standing and
    // doesn't report success again.
    Restart();
    if (KAMO_GameplayManager* gm = KAMO_GameplayManager::Instance()) gm->MissionCompleted(success);
}

void KAMO_MissionObjective_Trailblazer::AddTrailblazerObstacle(KAMO_MissionObjective_TrailblazerItem* item) {
    if (!item) return;
    // A cone listed twice would count twice in both counters. An added cone gets no recorded pose
    // here, and a later Initialize drops it unless it is a descendant of the mission.
    if (std::any_of(obstacles.begin(), obstacles.end(), [&](const auto& r) { return r.Get() == item; })) return;
    obstacles.emplace_back(item);
}

std::optional<std::vector<std::string>> KAMO_MissionObjective_Trailblazer::CheckErrors() {
    if (obstacles.empty())
        return std::vector<std::string>{
            "Missing trailblazer obstacles, assign or create new trailblazer obstacles in the scene!"};
    return std::nullopt;
}
