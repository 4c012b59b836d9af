#include <UIPlatform/API/Qt/StylePreviewControlQWidget.h>

#include <UIPlatform/API/CoordUtils.h>
#include <UIPlatform/API/Qt/QElideLabel.h>
#include <UIPlatform/API/Qt/QElidePushButton.h>

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QSpacerItem>
#include <QStyle>
#include <QVBoxLayout>
#include <QVariant>

namespace kvon::uiplatform::qt {

namespace {

template <class L>
L* stylePreviewLayout(QWidget* parent, const char* name)
{
    auto* layout = new L(parent);
    layout->setObjectName(QString::fromLatin1(name));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

QString stylePreviewTr(const char* text)
{
    return QCoreApplication::translate("StylePreviewControlQWidget", text);
}

} // namespace

StylePreviewControlQWidget::StylePreviewControlQWidget(widget::UIObject*) : QWidget(nullptr)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("StylePreviewControlQWidget"));
    resize(400, 100);
    setWindowTitle(stylePreviewTr("Form"));

    auto* horizontalLayout = stylePreviewLayout<QHBoxLayout>(this, "horizontalLayout");
    auto* hoverArea1 = new QWidget(this);
    hoverArea1->setObjectName(QStringLiteral("m_HoverArea1"));
    horizontalLayout->addWidget(hoverArea1, 0);
    auto* hoverLayout1 = stylePreviewLayout<QHBoxLayout>(hoverArea1, "m_HoverArea1_HorizontalLayout");
    auto* area1Frame = new QFrame(hoverArea1);
    area1Frame->setObjectName(QStringLiteral("m_area1Frame"));
    area1Frame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    hoverLayout1->addWidget(area1Frame, 0, Qt::AlignVCenter);
    auto* area1Layout = stylePreviewLayout<QVBoxLayout>(area1Frame, "m_area1Frame_VerticalLayout");
    m_title = new QElideLabel(area1Frame);
    m_title->setObjectName(QStringLiteral("m_Title"));
    m_title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_title->setReplaceAmpersand(true);
    m_title->setText(stylePreviewTr("m_Title"));
    area1Layout->addWidget(m_title);
    m_value = new QElideLabel(area1Frame);
    m_value->setObjectName(QStringLiteral("m_Value"));
    m_value->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_value->setText(stylePreviewTr("m_Value"));
    area1Layout->addWidget(m_value);
    hoverLayout1->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    auto* hoverArea2 = new QWidget(this);
    hoverArea2->setObjectName(QStringLiteral("m_HoverArea2"));
    hoverArea2->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    horizontalLayout->addWidget(hoverArea2, 0, Qt::AlignRight);
    auto* hoverLayout2 = stylePreviewLayout<QHBoxLayout>(hoverArea2, "m_HoverArea2_HorizontalLayout");
    hoverLayout2->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* area2Frame = new QFrame(hoverArea2);
    area2Frame->setObjectName(QStringLiteral("m_area2Frame"));
    area2Frame->setFrameShape(QFrame::NoFrame);
    area2Frame->setFrameShadow(QFrame::Plain);
    hoverLayout2->addWidget(area2Frame, 0, Qt::AlignVCenter);
    auto* area2Layout = stylePreviewLayout<QVBoxLayout>(area2Frame, "m_area2Frame_VerticalLayout");
    m_linkButton = new QElidePushButton(area2Frame);
    m_linkButton->setObjectName(QStringLiteral("m_LinkBtn"));
    m_linkButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_linkButton->setCheckable(true);
    m_linkButton->setFlat(true);
    m_linkButton->setText(stylePreviewTr("m_LinkBtn"));
    area2Layout->addWidget(m_linkButton);

    m_linkButton->setText(QString::fromStdString(m_linkText));
    connect(m_linkButton, &QPushButton::clicked, this, [this](bool checked) {
        if (!m_notEditable)
            manageButtonClicked.emit(true, checked);
    });
    setValue(kvon::Dom(""));
    m_notEditable = false;
    updateEditWidgetStyleSheetState("editEnabled", true);
}

StylePreviewControlQWidget::~StylePreviewControlQWidget()
{
    manageButtonClicked.disconnect_all(false);
}

std::string StylePreviewControlQWidget::getTitle() const
{
    return m_title->text().toStdString();
}

void StylePreviewControlQWidget::setTitle(const std::string& title)
{
    m_title->setText(QString::fromStdString(title));
}

void StylePreviewControlQWidget::setValue(const kvon::Dom& value)
{
    std::string text;
    if (value.isArray()) {
        m_hasOneValue = false;
        m_hasVariousValues = true;
    } else {
        text = value.isString() ? value.asString() : std::string();
        m_hasOneValue = !text.empty();
        m_hasVariousValues = false;
    }
    const std::string& shown = m_hasOneValue ? text : (m_hasVariousValues ? m_variousValuesTitle : m_noImageTitle);
    m_value->setText(QString::fromStdString(shown));
    updateEditWidgetStyleSheetState("hasOneValue", m_hasOneValue);
    updateEditWidgetStyleSheetState("hasVariousValues", m_hasVariousValues);
}

kvon::Dom StylePreviewControlQWidget::getValue() const
{
    if (m_hasOneValue)
        return kvon::Dom(m_value->text().toStdString());
    if (m_hasVariousValues)
        return kvon::Dom::Array();
    return kvon::Dom("");
}

void StylePreviewControlQWidget::setValueVisible(bool visible)
{
    m_value->setVisible(visible);
}

bool StylePreviewControlQWidget::isValueVisible() const
{
    return m_value->isVisible();
}

void StylePreviewControlQWidget::setLinkImage(const QIcon& icon)
{
    m_linkButton->setIcon(icon);
    m_linkButton->setText(QString::fromStdString(m_linkText));
}

QIcon StylePreviewControlQWidget::getLinkImage() const
{
    return m_linkButton->icon();
}

void StylePreviewControlQWidget::setLinkText(const std::string& text)
{
    m_linkText = text;
    m_linkButton->setText(QString::fromStdString(text));
}

std::string StylePreviewControlQWidget::getLinkText() const
{
    return m_linkText;
}

void StylePreviewControlQWidget::setManageButtonChecked(bool checked)
{
    m_linkButton->setChecked(checked);
}

bool StylePreviewControlQWidget::getManageButtonChecked() const
{
    return m_linkButton->isChecked();
}

void StylePreviewControlQWidget::setManageButtonToolTip(const std::string& toolTip)
{
    m_linkButton->setToolTip(QString::fromStdString(toolTip));
}

std::string StylePreviewControlQWidget::getManageButtonToolTip() const
{
    return m_linkButton->toolTip().toStdString();
}

void StylePreviewControlQWidget::setNoImageTitle(const std::string& title)
{
    m_noImageTitle = title;
    setValue(getValue());
}

void StylePreviewControlQWidget::setNoImageTooltip(const std::string& toolTip)
{
    m_noImageTooltip = toolTip;
}

void StylePreviewControlQWidget::setVariousValuesImageTitle(const std::string& title)
{
    m_variousValuesTitle = title;
    setValue(getValue());
}

void StylePreviewControlQWidget::setVariousValuesImageTooltip(const std::string& toolTip)
{
    m_variousValuesTooltip = toolTip;
}

void StylePreviewControlQWidget::setEditable(bool editable)
{
    m_notEditable = !editable;
    updateEditWidgetStyleSheetState("editEnabled", editable);
}

void StylePreviewControlQWidget::setEnabled(bool enabled)
{
    m_enabled = enabled;
    m_notEditable = !enabled;
    updateEditWidgetStyleSheetState("editEnabled", enabled);
    m_title->setEnabled(enabled);
    m_value->setEnabled(enabled);
}

BBox<2, int> StylePreviewControlQWidget::getManageButtonBounds() const
{
    const QPoint topLeft = m_linkButton->mapToGlobal(QPoint(0, 0));
    return coordinates::CoordUtils::ToBBox2i32(QRect(topLeft, m_linkButton->size()));
}

void StylePreviewControlQWidget::updateEditWidgetStyleSheetState(const char* name, bool value)
{
    updateStyleSheetState(m_value, name, value);
    updateStyleSheetState(m_linkButton, name, value);
}

void StylePreviewControlQWidget::updateStyleSheetState(QWidget* widget, const char* name, bool value)
{
    widget->setProperty(name, value);
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

} // namespace kvon::uiplatform::qt
