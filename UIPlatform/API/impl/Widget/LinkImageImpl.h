#pragma once

// Implementation of LinkImage: owns the link image row (through a guarded
// pointer: when a container's Qt parent destroyed it first, it is neither
// used nor deleted again), switches its looks and cursors for the editable
// states, relays its clicks, and lets the style sheet draw the action
// buttons from "tmpIconActionOne" and "tmpIconActionTwo".

#include <UIPlatform/API/Qt/LinkImageQWidget.h>
#include <UIPlatform/API/WidgetImpl.h>

#include <QColor>
#include <QIcon>
#include <QPointer>

#include <signals.h>

#include <string>

namespace kvon {

class LinkImageImpl : public WidgetImpl {
public:
    // An empty style sheet stands for "LinkImage.qss".
    explicit LinkImageImpl(const std::wstring& styleSheet);
    ~LinkImageImpl() override;

    QWidget* getQWidget() const override;
    void applyStyle() override;

    void setEditable(bool editable);
    void setLinkEnabled(bool enabled);
    void setImageEnabled(bool enabled);
    void setImage(const QColor& color);
    void setImage(const QIcon& icon);
    void setImagePath(const std::string& path);
    const std::string& imagePath() const { return m_imagePath; }
    void setImageToolTip(const std::string& text);
    void setActionOneToolTip(const std::string& text);
    void setActionTwoToolTip(const std::string& text);
    void setLinkText(const std::string& text);
    std::string linkText() const;
    void setLinkInfo(const std::string& text);
    std::string linkInfo() const;
    void setLinkInfoVisible(bool visible);
    bool getLinkInfoVisible() const;
    void setActionOneVisible(bool visible);
    bool getActionOneVisible() const;
    void setActionTwoVisible(bool visible);
    bool getActionTwoVisible() const;
    void setActionOneIconPath(const std::string& path);
    void setActionTwoIconPath(const std::string& path);
    const std::string& actionOneIconPath() const { return m_actionOneIconPath; }
    const std::string& actionTwoIconPath() const { return m_actionTwoIconPath; }

    LinkImageQWidget* rowWidget() const { return m_widget; }

    signals::signal<void()> actionOneClicked;
    signals::signal<void()> actionTwoClicked;
    signals::signal<void()> linkClicked;
    signals::signal<void()> imageClicked;

private:
    QPointer<LinkImageQWidget> m_widget;
    std::string m_imagePath;
    bool m_linkEnabled = false;
    bool m_imageEnabled = true;
    std::string m_actionOneIconPath;
    std::string m_actionTwoIconPath;
};

} // namespace kvon
