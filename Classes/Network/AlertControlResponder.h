#pragma once

#include <memory>

class AlertControl;

// Told which button of a modal alert was pressed. An alert holds its responder through
// liveHandle(), so a responder that goes away while its alert is shown is not called.
class AlertControlResponder {
public:
    AlertControlResponder() : m_Alive(std::make_shared<AlertControlResponder*>(this)) {}
    // A copy is a responder of its own, with a handle of its own.
    AlertControlResponder(const AlertControlResponder&) : AlertControlResponder() {}
    AlertControlResponder& operator=(const AlertControlResponder&) { return *this; }
    virtual ~AlertControlResponder() {}

    virtual void onAlertControlConfirm(AlertControl*) {}
    virtual void onAlertControlCancel(AlertControl*) {}

    // Reads the responder while it lives, null once it is destroyed.
    std::weak_ptr<AlertControlResponder*> liveHandle() const { return m_Alive; }

private:
    std::shared_ptr<AlertControlResponder*> m_Alive;
};
