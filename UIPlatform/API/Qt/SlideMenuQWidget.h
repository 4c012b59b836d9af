#pragma once

// The slide menu's Qt widget: a checkable root button, an accordion holding
// the row of menu buttons and a label naming the current choice while the
// menu is closed. The open state is the root button's checked state.

#include <UIPlatform/API/Qt/AccordionQWidget.h>

#include <signals.h>

#include <QColor>
#include <QWidget>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

class QAbstractButton;
class QButtonGroup;
class QFrame;
class QGraphicsDropShadowEffect;
class QHBoxLayout;
class QPropertyAnimation;
class QPushButton;

namespace kvon::uiplatform::qt {

class QElideLabel;

class SlideMenuQWidget : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int animationDuration READ animationDuration WRITE setAnimationDuration)
    Q_PROPERTY(bool showLabelOnCollapsed READ showLabelOnCollapsed WRITE setShowLabelOnCollapsed)
    Q_PROPERTY(double blurRadius READ blurRadius WRITE setBlurRadius)
    Q_PROPERTY(QColor glowColor READ glowColor WRITE setGlowColor)
    Q_PROPERTY(int glowXOffset READ glowXOffset WRITE setGlowXOffset)
    Q_PROPERTY(int glowYOffset READ glowYOffset WRITE setGlowYOffset)

public:
    struct Form {
        QHBoxLayout* horizontalLayout = nullptr;
        QFrame* slideMenuFrame = nullptr;
        QHBoxLayout* baseLayout = nullptr;
        QPushButton* rootButton = nullptr;
        AccordionQWidget* slideOut = nullptr;
        QFrame* buttonsFrame = nullptr;
        QHBoxLayout* buttonsLayout = nullptr;
        QElideLabel* label = nullptr;
    };

    explicit SlideMenuQWidget(QWidget* parent = nullptr);
    ~SlideMenuQWidget() override;

    const Form& form() const { return *m_ui; }

    void addButton(QAbstractButton* button, int index);
    void removeButton(QAbstractButton* button);
    int buttonId(QAbstractButton* button);
    QButtonGroup* buttonGroup();

    bool isMultiSelect() const { return m_multiSelect; }
    void setMultiSelect(bool multiSelect);
    void setTooltip(const std::string& text);
    AccordionQWidget::Direction direction() const { return m_direction; }
    void setDirection(AccordionQWidget::Direction direction);
    bool isExpanded() const;
    void setExpanded(bool expanded);
    void applyExpanded(bool animate);
    void updateLabel(QAbstractButton* button);
    void updateRootButtonProperties();
    void updateButtonProperties();
    void applyDirection();
    void refreshButtons();
    // While held (the calls nest), buttons added or removed are marked and
    // measured once, when the last hold is let go: each button is then
    // styled once with the place it ends in, instead of once per button
    // added after it.
    void holdRefresh(bool hold);

    int animationDuration() const { return m_animationDuration; }
    void setAnimationDuration(int duration) { m_animationDuration = duration; }
    bool showLabelOnCollapsed() const { return m_showLabelOnCollapsed; }
    void setShowLabelOnCollapsed(bool show) { m_showLabelOnCollapsed = show; }
    double blurRadius();
    void setBlurRadius(double radius);
    QColor glowColor();
    void setGlowColor(const QColor& color);
    int glowXOffset();
    void setGlowXOffset(int offset);
    int glowYOffset();
    void setGlowYOffset(int offset);
    QGraphicsDropShadowEffect* dropShadowEffect();

    signals::signal<void()> animationFinished;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // A button added or removed: refreshed now, or when the last hold ends.
    void refreshUnlessHeld();
    void buildForm();

    std::unique_ptr<Form> m_ui;
    QPropertyAnimation* m_animation = nullptr;
    bool m_multiSelect = false;
    AccordionQWidget::Direction m_direction = AccordionQWidget::toTheRight;
    int m_animationDuration = 1000;
    bool m_showLabelOnCollapsed = true;
    QButtonGroup* m_buttonGroup = nullptr;
    int m_refreshHolds = 0;
    bool m_refreshPending = false;
};

} // namespace kvon::uiplatform::qt
