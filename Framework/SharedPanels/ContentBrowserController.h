#pragma once

// Fills, opens and closes the content browser panel of the active view's
// heads-up display, and relays the styles the user clicks or selects in it
// while it is open.
//
// Main thread only.

#include <QMetaObject>

#include <signals.h>

#include <string>
#include <vector>

namespace kvon {

class ContentBrowserController {
public:
    ContentBrowserController();
    virtual ~ContentBrowserController();

    ContentBrowserController(const ContentBrowserController&) = delete;
    ContentBrowserController& operator=(const ContentBrowserController&) = delete;

    // Nothing without an active view with a heads-up display.
    void showContentBrowser(const std::string& title, const std::vector<std::string>& facets,
                            const std::string& activeStyle, const std::string& styleFilter);
    void hideContentBrowser();

    signals::signal<void(const std::string&)> styleClicked;
    signals::signal<void(const std::string&)> selectedStyleChanged;

protected:
    // The heads-up display's answer; false without one.
    bool setContentBrowserVisible(bool visible) const;
    void connectSelectedStyleChanged();
    void disconnectSelectedStyleChanged();

private:
    QMetaObject::Connection m_styleClicked;
    QMetaObject::Connection m_selectedStyleChanged;
};

} // namespace kvon
