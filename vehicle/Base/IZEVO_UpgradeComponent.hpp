// The interface of the customization and upgrade managers below a vehicle root.
#pragma once

class ZEVO_CarController;

class IZEVO_UpgradeComponent {
public:
    virtual ~IZEVO_UpgradeComponent() = default;
    virtual void Initialize(ZEVO_CarController* connectedCarController) = 0;
};
