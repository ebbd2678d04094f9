/*
 * Keeps only a shown flag and a frame. A second show keeps the first frame, updateURL opens pages
 * only while the view is shown, and removeWebView resets both.
 */
#include "CCXWebViewIOS.h"

#include "host/WebPage.h"
#include "platform/CCCommon.h"

void CCXWebViewIOS::showWebViewWithFrame(float x, float y, float width, float height)
{
    if (m_shown)
        return;
    m_frame = Frame{x, y, width, height};
    m_shown = true;
}

bool CCXWebViewIOS::updateURL(const char* url)
{
    if (!m_shown || !url)
        return false;
    if (!host::openWebPage(url)) {
        cc::CCLog("web view: address refused");
        return false;
    }
    return true;
}

void CCXWebViewIOS::removeWebView()
{
    m_shown = false;
    m_frame = Frame();
}
