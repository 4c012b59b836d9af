#pragma once

// A style row whose "More Styles" button opens the content browser of the
// heads-up display instead of the styles dialog; the style the user then
// selects there closes the browser and becomes the row's value.
//
// Main thread only.

#include <Framework/SharedPanels/StylePickerCallbacks.h>

#include <QCoreApplication>

#include <memory>
#include <string>

namespace kvon {

class ContentBrowserController;

class ContentPickerCallbacks : public StylePickerCallbacks {
    Q_DECLARE_TR_FUNCTIONS(kvon::ContentPickerCallbacks)
public:
    ContentPickerCallbacks(const std::string& assetName, const std::string& attributeName, bool resetAllowed);
    ContentPickerCallbacks(StyleType styleType, const std::string& assetName, const std::string& attributeName,
                           FolderHintFunction folderHint, bool resetAllowed);
    ~ContentPickerCallbacks() override;

    // Opens the browser and answers false: the choice arrives later, and
    // an empty answer must not reset the row meanwhile.
    bool selectNewStyle(const StylePreviewControl& control, std::string& value) override;
    virtual std::string contentBrowserTitle() const;

    ContentBrowserController& browser() const { return *m_browser; }

private:
    void connectBrowser();
    void onStyleDoubleClicked(const std::string& styleId);

    // Its notifications die with it, so they may call back into this.
    std::unique_ptr<ContentBrowserController> m_browser;
};

} // namespace kvon
