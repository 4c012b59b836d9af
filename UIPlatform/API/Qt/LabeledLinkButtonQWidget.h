#pragma once

// A title followed by a link-styled button; reports clicks as linkClicked
// only while enabled. Style sheets select on "m_Title" and "m_LinkBtn".

#include <signals.h>

#include <QWidget>

#include <string>

namespace kvon::uiplatform::widget {
class UIObject;
}

namespace kvon::uiplatform::qt {

class QElideLabel;
class QElidePushButton;

class LabeledLinkButtonQWidget : public QWidget {
    Q_OBJECT

public:
    explicit LabeledLinkButtonQWidget(widget::UIObject* owner = nullptr);
    ~LabeledLinkButtonQWidget() override;

    void setTitle(const std::string& title);
    std::string getTitle() const;
    void setLinkText(const std::string& text);
    std::string getLinkText() const;
    void setEnabled(bool enabled);
    bool getEnabled() const;

    QElidePushButton* linkButton() const { return m_link; }

    signals::signal<void()> linkClicked;

private:
    QElideLabel* m_title = nullptr;
    QElidePushButton* m_link = nullptr;
};

} // namespace kvon::uiplatform::qt
