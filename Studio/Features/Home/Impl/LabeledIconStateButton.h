#pragma once

// A row of an icon button, a text and, at the right end, a state text.
// Properties: "text", "tooltip", "iconName", "state", "enabled". The style
// sheet draws the icon; in it the image name "tmpIconName" stands for the
// current icon name. Main thread only.

#include <UIPlatform/API/Qt/QtHostWidget.h>

#include <signals.h>

#include <QWidget>

#include <memory>
#include <string>

class QHBoxLayout;
class QPushButton;

namespace kvon::uiplatform {

namespace qt {
class QElideLabel;
}

class LabeledIconStateButtonQWidget : public QWidget {
public:
    LabeledIconStateButtonQWidget(const std::string& iconName, const std::wstring& styleSheet);
    ~LabeledIconStateButtonQWidget() override;

    void setText(const std::string& text);
    void setState(const std::string& state);
    // Empty hides the icon button and keeps the style as it was.
    void setIconName(const std::string& iconName);

    QPushButton* iconButton() const { return m_IconButton; }
    qt::QElideLabel* textLabel() const { return m_Text; }
    qt::QElideLabel* stateLabel() const { return m_State; }

    signals::signal<void()> clicked;
    signals::signal<void()> mouseEntered;
    signals::signal<void()> mouseLeft;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    virtual void applyStyle();

private:
    QHBoxLayout* m_layout = nullptr;
    QPushButton* m_IconButton = nullptr;
    qt::QElideLabel* m_Text = nullptr;
    qt::QElideLabel* m_State = nullptr;
    std::string m_iconName;
    const std::wstring m_styleSheet;
};

class LabeledIconStateButton : public qt::QtHostWidget {
public:
    LabeledIconStateButton(const std::string& text, const std::string& state, const std::string& tooltip,
                           const std::string& iconName, const std::string& name, const std::wstring& styleSheet);
    ~LabeledIconStateButton() override;

    std::string getType() const override;

    std::shared_ptr<Property> text() const;
    std::shared_ptr<Property> state() const;
    std::shared_ptr<Property> iconname() const;
    std::shared_ptr<Property> enabled() const;

    std::string getText() const;
    std::string getState() const;
    std::string getIcon() const;
    bool isEnabled() const;
    bool setText(const std::string& text);
    bool setState(const std::string& state);
    bool setIcon(const std::string& iconName);
    void setEnabled(bool enabled);

    LabeledIconStateButtonQWidget* getQWidget() const;

    signals::signal<void()> clicked;
    signals::signal<void()> mouseEntered;
    signals::signal<void()> mouseLeft;

protected:
    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;

private:
    signals::connections m_forwarding;
};

} // namespace kvon::uiplatform
