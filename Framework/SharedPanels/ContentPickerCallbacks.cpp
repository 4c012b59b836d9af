#include "ContentPickerCallbacks.h"

#include "ContentBrowserController.h"

#include <Oriv_Platform/Files/StringUtils.h>
#include <Styles/Style.h>
#include <UIPlatform/API/StylePreviewControl.h>

namespace kvon {

ContentPickerCallbacks::ContentPickerCallbacks(const std::string& assetName, const std::string& attributeName,
                                               bool resetAllowed)
    : StylePickerCallbacks(assetName, attributeName, resetAllowed)
    , m_browser(std::make_unique<ContentBrowserController>())
{
    connectBrowser();
}

ContentPickerCallbacks::ContentPickerCallbacks(StyleType styleType, const std::string& assetName,
                                               const std::string& attributeName, FolderHintFunction folderHint,
                                               bool resetAllowed)
    : StylePickerCallbacks(styleType, assetName, attributeName, std::move(folderHint), resetAllowed)
    , m_browser(std::make_unique<ContentBrowserController>())
{
    connectBrowser();
}

ContentPickerCallbacks::~ContentPickerCallbacks() = default;

void ContentPickerCallbacks::connectBrowser()
{
    m_browser->selectedStyleChanged.connect([this](const std::string& id) { onStyleDoubleClicked(id); });
}

void ContentPickerCallbacks::onStyleDoubleClicked(const std::string& styleId)
{
    m_browser->hideContentBrowser();
    setNewStyle(styleId);
}

bool ContentPickerCallbacks::selectNewStyle(const StylePreviewControl& control, std::string&)
{
    std::vector<std::string> facets;
    for (StyleType type : getStyleTypes())
        facets.push_back(ToUtf8(Style::GetTypeName(type)));
    m_browser->showContentBrowser(contentBrowserTitle(), facets, control.getValue(), std::string());
    return false;
}

std::string ContentPickerCallbacks::contentBrowserTitle() const
{
    return tr("Select Style").toUpper().toUtf8().toStdString();
}

} // namespace kvon
