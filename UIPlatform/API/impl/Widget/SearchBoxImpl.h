#pragma once

// Qt side of the SearchBox control: hosts a SearchBoxQWidget and passes the
// entered text on.

#include <UIPlatform/API/QtHostWidgetImpl.h>

#include <signals.h>

#include <string>

namespace kvon {

namespace uiplatform::qt {
class SearchBoxQWidget;
}

class SearchBoxImpl : public QtHostWidgetImpl {
public:
    // An empty name stands for "SearchBox.qss".
    explicit SearchBoxImpl(const std::wstring& styleSheetFileName);
    ~SearchBoxImpl() override;

    // Null once Qt destroyed it.
    uiplatform::qt::SearchBoxQWidget* searchWidget() const;

    void setText(const std::string& text);
    std::string getHintText() const;
    void setHintText(const std::string& text);

    signals::signal<void(const std::string&)> textCommitted;
};

} // namespace kvon
