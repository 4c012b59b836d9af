#pragma once

// A link-styled push button with one text; reports clicks as linkClicked.

#include <UIPlatform/API/Qt/QElidePushButton.h>

#include <signals.h>

#include <string>

namespace kvon::uiplatform::qt {

class LinkButtonQWidget : public QElidePushButton {
    Q_OBJECT

public:
    explicit LinkButtonQWidget(QWidget* parent = nullptr);
    ~LinkButtonQWidget() override;

    void setLinkValue(const std::string& text);
    // The shown text, padding included.
    std::string getLinkValue() const;

    signals::signal<void()> linkClicked;

private:
    void onLinkButtonClicked();
};

} // namespace kvon::uiplatform::qt
