#pragma once

class GonggaoControl;

// Told when the player confirms the announcement popup.
class GonggaoControlResponder {
public:
    virtual ~GonggaoControlResponder() {}
    virtual void onGonggaoConfirm(GonggaoControl*) {}
};
