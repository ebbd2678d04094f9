#pragma once

// What the game data manager asks of the tutorial's progress. The tutorial model
// implements it; the manager owns the one instance and resets it on log-out.
class IGuideModel {
public:
    virtual ~IGuideModel() {}

    // Step 0, nothing finished, no spotlight, no focus nodes.
    virtual void reset() = 0;
};
