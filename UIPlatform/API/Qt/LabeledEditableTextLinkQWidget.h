#pragma once

// The labelled editable text with a link button at the end of the edit
// area, flagged "isLinkButtonVisible" (on the button and the title) while
// the row is enabled and the value is edited or the mouse is over it.

#include <UIPlatform/API/Qt/LabeledEditableTextQWidget.h>

#include <QIcon>

namespace kvon::uiplatform::qt {

class QElidePushButton;

class LabeledEditableTextLinkQWidget : public LabeledEditableTextQWidget {
    Q_OBJECT

public:
    explicit LabeledEditableTextLinkQWidget(QWidget* parent = nullptr);
    ~LabeledEditableTextLinkQWidget() override;

    void setLinkButtonTitle(const std::string& text);
    std::string getLinkButtonTitle() const;
    void setLinkButtonToolTip(const std::string& text);
    std::string getLinkButtonToolTip() const;
    void setLinkButtonIcon(const QIcon& icon);
    QIcon getLinkButtonIcon() const;

    QElidePushButton* linkButton() const { return m_linkButton; }

    signals::signal<void()> linkClicked;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showLinkButton();

    QElidePushButton* m_linkButton = nullptr;
    bool m_linkHovered = false;
    bool m_editing = false;
};

} // namespace kvon::uiplatform::qt
