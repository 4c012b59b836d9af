/*
 * Builds a row widget for each option and keeps maps from the option's key to its button and help
 * factory. A shared button group makes the choice exclusive, and clicks leave through
 * optionClicked. Help icons report to this widget's event filter, which works back from icon to
 * row to key and shows a freshly made tip.
 */
#include "RadioButtonGroupWidget.h"

#include <UIPlatform/API/Qt/QtHostWidget.h>
#include <UIPlatform/API/UITooltipManager.h>

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

namespace kvon {

RadioButtonGroupWidget::RadioButtonGroupWidget(QWidget* parent) : QWidget(parent), m_group(new QButtonGroup(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setObjectName(QStringLiteral("RadioButtonGroupWidget"));
}

RadioButtonGroupWidget::~RadioButtonGroupWidget() = default;

void RadioButtonGroupWidget::addRadioButton(const QString& key, const QString& text, const HelpFactory& help)
{
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("RadioButtonWidthHelpIcon"));
    layout()->addWidget(row);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(0);
    auto* radio = new QRadioButton(text, row);
    // keyOfRow searches the row for this exact name, so the two must change together.
    radio->setObjectName(QStringLiteral("m_RadioButton"));
    rowLayout->addWidget(radio);
    // The buttons have different parent rows, so Qt's exclusivity among siblings would not reach
    // across them; the group does.
    m_group->addButton(radio);
    m_buttons.insert(key, radio);
    // Qt emits clicked for user clicks but not for setChecked, so a choice made by the owner is
    // not reported back.
    connect(radio, &QRadioButton::clicked, this, [this, key] { optionClicked.emit(true, key); });
    if (!help)
        return;
    auto* icon = new QPushButton(row);
    icon->setObjectName(QStringLiteral("m_IconButton"));
    icon->setCheckable(false);
    icon->setFlat(false);
    icon->installEventFilter(this);
    rowLayout->addWidget(icon);
    m_help.insert(key, help);
}

bool RadioButtonGroupWidget::setChecked(const QString& key)
{
    // An unknown key yields a null pointer here.
    QRadioButton* radio = m_buttons.value(key);
    if (!radio)
        return false;
    radio->setChecked(true);
    return true;
}

QString RadioButtonGroupWidget::keyOfRow(const QObject* icon) const
{
    // The icon's parent is its row, which leads to the radio button beside it. The map is then
    // scanned by value; an empty string means no match.
    const QObject* row = icon ? icon->parent() : nullptr;
    const auto* radio = row ? row->findChild<QRadioButton*>(QStringLiteral("m_RadioButton")) : nullptr;
    for (auto it = m_buttons.cbegin(); radio && it != m_buttons.cend(); ++it)
        if (it.value() == radio)
            return it.key();
    return QString();
}

bool RadioButtonGroupWidget::eventFilter(QObject* watched, QEvent* event)
{
    auto* icon = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::Enter && icon) {
        const HelpFactory help = m_help.value(keyOfRow(watched));
        if (help) {
            // Tips line up with the stack column when the group stands in it.
            int x = mapToGlobal(QPoint(0, 0)).x();
            // The search ends at the window. If the stack column starts at screen x 900 and the
            // group at 920, the tip goes to 900; without such a column it stays at 920.
            for (QWidget* up = parentWidget(); up; up = up->isWindow() ? nullptr : up->parentWidget())
                if (up->inherits("kvon::StackQWidget")) {
                    x = up->mapToGlobal(QPoint(0, 0)).x();
                    break;
                }
            const QPoint top = icon->mapToGlobal(QPoint(0, 0));
            // Vertically the tip points at the icon's middle: a top of 300 and a height of 20 give
            // 310.
            const QPoint at(x, top.y() + icon->height() / 2);
            const QRect anchor(top, icon->size());
            // The factory runs on every entry of the pointer, and the new widget passes straight
            // into the host widget's ownership.
            uiplatform::service::UITooltipManager::ShowHelpTip(
                at, anchor,
                std::make_unique<uiplatform::qt::QtHostWidget>(std::unique_ptr<QWidget>(help()), std::wstring(),
                                                               std::string()));
        }
    }
    // The base returns false, so the icon still receives the event itself.
    return QWidget::eventFilter(watched, event);
}

} // namespace kvon
