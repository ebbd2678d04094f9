#pragma once

#include <string>

// A web page shown over the GL view. The desktop has no page inside the window: the
// shown view stands for the frame it was given, and the pages it loads open in the
// desktop's browser through the host's opener, only where the allow list admits them.
class CCXWebViewIOS {
public:
    struct Frame {
        float x = 0;
        float y = 0;
        float width = 0;
        float height = 0;
    };

    // Nothing when a view is already shown.
    void showWebViewWithFrame(float x, float y, float width, float height);
    // Loads the address into the shown view; false when none is shown or the address is
    // not one the allow list admits.
    bool updateURL(const char* url);
    void removeWebView();

    bool isShown() const { return m_shown; }
    const Frame& frame() const { return m_frame; }

private:
    bool m_shown = false;
    Frame m_frame;
};
