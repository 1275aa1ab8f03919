/*
 * Raises the game's static events and logs them. Control passes from a raiser into its handlers
 * and comes back before the log line is written, so if a handler raises a second event, that
 * event's line appears in the log ahead of the first one's. Raisers hold no state of their own;
 * two small helpers turn a player or a game state into text for the log.
 */
#include "game/Base/KAMO_Events.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "game/Player/KAMO_Player.hpp"

namespace {
// A null player, or one with no scene object, gives an empty name, so the raisers below can log
// without checking the pointer themselves. Handlers still receive the pointer as it was passed,
// null included.
std::string PlayerName(KAMO_Player* player) { return player && player->objectPtr() ? player->name() : std::string(); }
}  // namespace

std::string_view KAMO_GameStates::Name(GameState state) {
    // The cast turns a negative value into a very large one, so the single comparison rejects both
    // ends. Started is 3 and picks the fourth name; 4 gives an empty view. The names array must
    // stay in the order of the enum's values.
    const auto i = static_cast<size_t>(state);
    return i < rw::EnumNames<GameState>::names.size() ? rw::EnumNames<GameState>::names[i] : std::string_view();
}

void KAMO_Events::Event_OnMoneyChanged() {
    OnMoneyChanged.Raise();
    rw::Log::Info("Player money changed.");
}
void KAMO_Events::Event_OnVehicleChangedMM() {
    OnVehicleChangedMM.Raise();
    rw::Log::Info("Player vehicle changed in the main menu.");
}
void KAMO_Events::Event_GameStateChanged(KAMO_GameStates::GameState gameState) {
    OnGameStateChanged.Raise(gameState);
    // The view is copied into a std::string because it can't be joined to one with +.
    rw::Log::Info("Game state has been changed to: " + std::string(KAMO_GameStates::Name(gameState)) + ".");
}
void KAMO_Events::Event_OnMissionStarted() {
    OnMissionStarted.Raise();
    rw::Log::Info("Mission has been started.");
}
void KAMO_Events::Event_OnMissionCountdownStarted() {
    OnMissionCountdownStarted.Raise();
    rw::Log::Info("Mission has been countdowned.");
}
void KAMO_Events::Event_OnMissionChanged() {
    OnMissionChanged.Raise();
    rw::Log::Info("Mission has been changed.");
}
void KAMO_Events::Event_OnMissionCompleted() {
    OnMissionCompleted.Raise();
    rw::Log::Info("Mission has been completed.");
}
void KAMO_Events::Event_OnLocalPlayerSpawned(KAMO_Player* player) {
    OnLocalPlayerSpawned.Raise(player);
    rw::Log::Info("Player named " + PlayerName(player) + " spawned.");
}
void KAMO_Events::Event_OnLocalPlayerWrecked(KAMO_Player* player) {
    OnLocalPlayerWrecked.Raise(player);
    rw::Log::Info("Player named " + PlayerName(player) + " wrecked.");
}
void KAMO_Events::Event_OnLocalPlayerBusted(KAMO_Player* player) {
    OnLocalPlayerBusted.Raise(player);
    rw::Log::Info("Player named " + PlayerName(player) + " busted.");
}
void KAMO_Events::Event_OnLocalPlayerReleased(KAMO_Player* player) {
    OnLocalPlayerReleased.Raise(player);
    rw::Log::Info("Player named " + PlayerName(player) + " released.");
}
// The impulse goes to the handlers only; the log line leaves it out.
void KAMO_Events::Event_OnCollision(float impulse) {
    OnCollision.Raise(impulse);
    rw::Log::Info("Player collided.");
}
void KAMO_Events::Event_OnQualityChanged() {
    OnQualityChanged.Raise();
    rw::Log::Info("Quality has been changed.");
}
void KAMO_Events::Event_OnAudioChanged() {
    OnAudioChanged.Raise();
    rw::Log::Info("Audio has been changed.");
}
void KAMO_Events::Event_OnPaused() {
    OnPaused.Raise();
    rw::Log::Info("Paused the game.");
}
void KAMO_Events::Event_OnResumed() {
    OnResumed.Raise();
    rw::Log::Info("Resumed the game.");
}
void KAMO_Events::Event_OnMainMenu() {
    OnMainMenu.Raise();
    rw::Log::Info("Returned to the main menu.");
}
