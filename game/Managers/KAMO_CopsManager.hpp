// The police manager: the list of police cars below it, and the restore of a
// wrecked police car once no other vehicle is within 200 m of it.
#pragma once

#include <vector>

#include "game/Base/AKAMO_Component.hpp"

class KAMO_AI_Cop;

class KAMO_CopsManager : public AKAMO_Manager {
    RW_TYPE(KAMO_CopsManager, AKAMO_Manager)
public:
    std::vector<rw::Ref<KAMO_AI_Cop>> allCops;

    // The cached manager; else the first of its type in the scene (none without one).
    static KAMO_CopsManager* Instance();
    // Lists every police car below the manager, inactive ones included.
    void GetAllCops();
    // Restores each wrecked police car with no other vehicle within 200 m.
    void CheckCopsToRestore();
    // Repairs a police car and sets it upright 2 m higher, in control again.
    void RestoreCop(KAMO_AI_Cop* restoreCop);
    // Adds a police car to the list.
    void AddNewCop(KAMO_AI_Cop* newCop);

    void OnCreated() override;
    void OnFrame() override;

private:
    static inline rw::Ref<KAMO_CopsManager> instance;
    bool warnedNoDamage_ = false;
};
