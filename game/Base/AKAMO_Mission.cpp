/*
 * Registers the mission base's settings by name for the field table, and a free-roam type that
 * adds no fields of its own.
 */
#include "game/Base/AKAMO_Mission.hpp"

RW_REGISTER(AKAMO_Mission, t) {
    t.Field("startMissionInstantly", &AKAMO_Mission::startMissionInstantly);
    t.Field("transportToThisLocation", &AKAMO_Mission::transportToThisLocation);
    // The key has the same spelling as the member; changing the key alone would cut off data
    // stored under it.
    t.Field("misssionStartInfo", &AKAMO_Mission::misssionStartInfo);
    t.Field("missionCompletedInfo", &AKAMO_Mission::missionCompletedInfo);
    t.Field("missionFailedInfo", &AKAMO_Mission::missionFailedInfo);
    t.Field("gameobjectsToEnable", &AKAMO_Mission::gameobjectsToEnable);
    t.Field("gameobjectsToDisable", &AKAMO_Mission::gameobjectsToDisable);
    t.Field("reenableMarkerAfterMission", &AKAMO_Mission::reenableMarkerAfterMission);
    t.Field("reenableMarkerInSeconds", &AKAMO_Mission::reenableMarkerInSeconds);
    t.Field("countDown", &AKAMO_Mission::countDown);
    t.Field("timeLimited", &AKAMO_Mission::timeLimited);
    t.Field("time", &AKAMO_Mission::time);
    t.Field("traffic", &AKAMO_Mission::traffic);
    t.Field("rewardPlayer", &AKAMO_Mission::rewardPlayer);
    t.Field("reward", &AKAMO_Mission::reward);
    // Progress and target are fields like the settings, so data can give their starting values;
    // otherwise -1 and zero mean none.
    t.Field("percentage", &AKAMO_Mission::percentage);
    t.Field("percentageOver", &AKAMO_Mission::percentageOver);
    t.Field("currentTarget", &AKAMO_Mission::currentTarget);
}

RW_REGISTER(KAMO_MissionObjective_Free, t) {}
