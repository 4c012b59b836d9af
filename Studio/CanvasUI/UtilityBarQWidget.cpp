#include "UtilityBarQWidget.h"

#include <Studio/StudioFeature.h>
#include <UIPlatform/API/styles/StyleSheetReader.h>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QSpacerItem>

namespace kvon::uiplatform {

namespace {

QHBoxLayout* utilityBarGroupLayout(const char* name)
{
    auto* layout = new QHBoxLayout();
    layout->setObjectName(QLatin1String(name));
    layout->setSpacing(0);
    return layout;
}

QWidget* utilityBarPad(QWidget* parent, const char* name)
{
    auto* pad = new QWidget(parent);
    pad->setObjectName(QLatin1String(name));
    pad->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    return pad;
}

} // namespace

UtilityBarQWidget::UtilityBarQWidget(QWidget* parent)
    : QFrame(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("UtilityBarQWidget"));
    resize(1076, 62);
    // A bar along the top: as tall as its buttons, the view below takes the rest.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setWindowTitle(QCoreApplication::translate("UtilityBarQWidget", "Form"));

    auto* row = new QHBoxLayout(this);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    m_left = utilityBarGroupLayout("m_left");
    m_center = utilityBarGroupLayout("m_center");
    m_right = utilityBarGroupLayout("m_right");
    row->addWidget(utilityBarPad(this, "m_leftPad"));
    row->addLayout(m_left);
    row->addItem(new QSpacerItem(511, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addLayout(m_center);
    row->addItem(new QSpacerItem(511, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addLayout(m_right);
    row->addWidget(utilityBarPad(this, "m_rightPad"));
    m_right->setDirection(QBoxLayout::RightToLeft);

    styles::StyleSheetReader::ApplyStyle(this, L"utilitybar/UtilityBar.qss", std::wstring());
}

UtilityBarQWidget::~UtilityBarQWidget() = default;

bool UtilityBarQWidget::addWidget(QWidget* widget, int alignment)
{
    if (!widget)
        return false;
    QHBoxLayout* group = nullptr;
    switch (alignment) {
    case studio::StudioContext::Left: group = m_left; break;
    case studio::StudioContext::Center: group = m_center; break;
    case studio::StudioContext::Right: group = m_right; break;
    default: return false;
    }
    group->addWidget(widget);
    return true;
}

QHBoxLayout* UtilityBarQWidget::groupOf(QWidget* widget, int* index) const
{
    for (QHBoxLayout* group : {m_right, m_left, m_center}) {
        const int at = group->indexOf(widget);
        if (at >= 0) {
            *index = at;
            return group;
        }
    }
    return nullptr;
}

bool UtilityBarQWidget::insertNextTo(QWidget* existing, QWidget* widget, int offset)
{
    if (!existing || !widget)
        return false;
    int index = -1;
    QHBoxLayout* group = groupOf(existing, &index);
    if (!group)
        return false;
    group->insertWidget(index + offset, widget, 0, Qt::Alignment());
    return true;
}

bool UtilityBarQWidget::addWidgetAfter(QWidget* existing, QWidget* widget)
{
    return insertNextTo(existing, widget, 1);
}

bool UtilityBarQWidget::addWidgetBefore(QWidget* existing, QWidget* widget)
{
    return insertNextTo(existing, widget, 0);
}

bool UtilityBarQWidget::removeWidget(QWidget* widget)
{
    if (!widget)
        return false;
    int index = -1;
    QHBoxLayout* group = groupOf(widget, &index);
    if (!group)
        return false;
    group->removeWidget(widget);
    return true;
}

} // namespace kvon::uiplatform
