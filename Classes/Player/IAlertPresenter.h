#pragma once

#include <string>

// The modal alert, as the game data shows one. The alert control implements it.
class IAlertPresenter {
public:
    virtual ~IAlertPresenter() {}

    // controlType 1: confirm and cancel buttons, 0: confirm only; alignment of the text
    // as cc::CCTextAlignment.
    virtual void showAlert(const std::string& text, int controlType, int alignment) = 0;
};
