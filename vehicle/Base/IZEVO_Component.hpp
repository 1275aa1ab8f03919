// The interface every vehicle module offers to the vehicle root.
#pragma once

class ZEVO_CarController;

class IZEVO_Component {
public:
    virtual ~IZEVO_Component() = default;
    // Stores the vehicle root and registers the module into the root's slot for its type.
    virtual void Initialize(ZEVO_CarController* connectedCarController) = 0;
};
