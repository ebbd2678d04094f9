#pragma once

#include <string>

class NetworkError;

// The modal alert, as the game data shows one. The alert control implements it.
class IAlertPresenter {
public:
    virtual ~IAlertPresenter() {}

    // A request's failure under its title: one the server did not answer in the one alert
    // of no answer, any other with confirm and cancel buttons and centred text.
    virtual void showFailure(const std::string& title, const NetworkError& error) = 0;
};
