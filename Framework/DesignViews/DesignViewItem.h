#pragma once

// One row of the design views drop-down: the view's icon and name. A custom
// view's row renames the view in place (through a binding to its display
// name) and asks, after a confirmation, for the view's removal; a preset's
// row is read-only. The row changes nothing itself: the drop-down passes the
// delete request on to the design view module.
//
// Main thread only.

#include <UIPlatform/API/Qt/QtHostWidget.h>

#include <Framework/Signals/signals.h>

#include <QWidget>

#include <string>

class QGraphicsOpacityEffect;
class QPushButton;

namespace kvon {

class DesignView;

namespace uiplatform::qt {
class HoverFade;
class QElidePlainTextEdit;
} // namespace uiplatform::qt

class DesignViewItemQWidget : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int animationDuration READ animationDuration WRITE setAnimationDuration)

public:
    explicit DesignViewItemQWidget(QWidget* parent = nullptr);
    ~DesignViewItemQWidget() override;

    // The user confirmed the deletion.
    signals::signal<void()> deleteConfirmed;
    // A title edit was accepted; UTF-8 text.
    signals::signal<void(const std::string&)> nameEdited;

    int animationDuration() const;
    void setAnimationDuration(int milliseconds);

    void setTitleText(const QString& text);
    QString titleText() const;
    // Editable title and delete button exactly while enabled.
    void setEditableLook(bool enabled);

    uiplatform::qt::QElidePlainTextEdit* title() const { return m_title; }
    QPushButton* deleteButton() const { return m_deleteButton; }
    QPushButton* viewIconButton() const { return m_viewIconButton; }

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void confirmDelete();

    QPushButton* m_leftSpacerPushButton = nullptr;
    QPushButton* m_BulletButton = nullptr;
    QPushButton* m_viewIconButton = nullptr;
    uiplatform::qt::QElidePlainTextEdit* m_title = nullptr;
    QPushButton* m_deleteButton = nullptr;
    QGraphicsOpacityEffect* m_deleteOpacity = nullptr;
    uiplatform::qt::HoverFade* m_fade = nullptr;
    signals::connection m_editConnection;
};

class DesignViewItem : public uiplatform::qt::QtHostWidget {
public:
    static constexpr const char* PropertyEnabled = "DesignViewItem.enabled";
    static constexpr const char* PropertyName = "DesignViewItem.name";
    static constexpr const char* PropertyIcon = "DesignViewItem.icon";

    explicit DesignViewItem(DesignView* view);
    ~DesignViewItem() override;

    std::string getType() const override;

    const std::string& viewId() const { return m_viewId; }
    DesignViewItemQWidget* itemWidget() const;

    // The user confirmed deleting this custom view.
    signals::signal<void()> deleteRequested;

protected:
    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;

private:
    std::string m_viewId;
    signals::connections m_widgetConnections;
};

} // namespace kvon
