#include "UtilityBarProfileButtonQWidget.h"
#include "UtilityBarQWidgetUtils.h"

#include <UIPlatform/API/styles/StyleSheetReader.h>

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSpacerItem>
#include <QVariant>

namespace kvon::uiplatform {

UtilityBarProfileButtonQWidget::UtilityBarProfileButtonQWidget(QWidget* parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("UtilityBarProfileButtonQWidget"));
    resize(275, 42);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    setWindowTitle(QCoreApplication::translate("UtilityBarProfileButtonQWidget", "Form"));

    auto* row = new QHBoxLayout(this);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);

    m_imageFrame = new QFrame(this);
    m_imageFrame->setObjectName(QStringLiteral("m_imageFrame"));
    m_imageFrame->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* grid = new QGridLayout(m_imageFrame);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);

    auto* imageRow = new QHBoxLayout();
    imageRow->setObjectName(QStringLiteral("hboxLayout"));
    imageRow->setSpacing(0);
    m_profileImage = new QPushButton(m_imageFrame);
    m_profileImage->setObjectName(QStringLiteral("m_profileImage"));
    m_profileImage->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_profileImage->setIconSize(QSize(22, 22));
    m_profileImage->setFlat(true);
    // The picture is decoration: the open button above it takes the focus.
    m_profileImage->setFocusPolicy(Qt::NoFocus);
    imageRow->addWidget(m_profileImage);
    imageRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    auto* overlayRow = new QHBoxLayout();
    overlayRow->setObjectName(QStringLiteral("hboxLayout1"));
    overlayRow->setSpacing(0);
    QMargins margins = overlayRow->contentsMargins();
    margins.setRight(0);
    overlayRow->setContentsMargins(margins);
    m_imageOverlap = new QPushButton(m_imageFrame);
    m_imageOverlap->setObjectName(QStringLiteral("m_imageOverlap"));
    m_imageOverlap->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_imageOverlap->setMaximumSize(16777215, 16777215);
    m_imageOverlap->setFlat(true);
    m_imageOverlap->setEnabled(false);
    overlayRow->addWidget(m_imageOverlap);
    m_profileOpenBtn = new QPushButton(m_imageFrame);
    m_profileOpenBtn->setObjectName(QStringLiteral("profileOpenBtn"));
    m_profileOpenBtn->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_profileOpenBtn->setCursor(Qt::PointingHandCursor);
    m_profileOpenBtn->setCheckable(false);
    m_profileOpenBtn->setFlat(true);
    overlayRow->addWidget(m_profileOpenBtn);
    overlayRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    grid->addLayout(imageRow, 0, 0);
    grid->addLayout(overlayRow, 0, 0);
    row->addWidget(m_imageFrame);

    m_profileName = new QLabel(QStringLiteral("m_profileName"), this);
    m_profileName->setObjectName(QStringLiteral("m_profileName"));
    m_profileName->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addWidget(m_profileName);

    styles::StyleSheetReader::ApplyStyle(this, L"utilitybar/UtilityBarProfileButtonQWidget.qss", std::wstring());
    connect(m_profileOpenBtn, &QPushButton::clicked, this, &UtilityBarProfileButtonQWidget::clicked);
    m_profileOpenBtn->setAttribute(Qt::WA_Hover, true);
    m_profileOpenBtn->installEventFilter(this);
    m_imageOverlap->setEnabled(false);
}

UtilityBarProfileButtonQWidget::~UtilityBarProfileButtonQWidget() = default;

bool UtilityBarProfileButtonQWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_profileOpenBtn) {
        if (event->type() == QEvent::HoverEnter) {
            updateStyleSheetState("isHovered", true);
            return true;
        }
        if (event->type() == QEvent::HoverLeave) {
            updateStyleSheetState("isHovered", false);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void UtilityBarProfileButtonQWidget::mousePressEvent(QMouseEvent* event)
{
    m_pressed = true;
    event->accept();
}

void UtilityBarProfileButtonQWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_pressed) {
        m_profileOpenBtn->click();
        m_pressed = false;
    }
    event->accept();
}

void UtilityBarProfileButtonQWidget::resizeEvent(QResizeEvent* event)
{
    const int width = m_profileOpenBtn->width() + m_imageOverlap->width();
    m_imageFrame->setMaximumWidth(width);
    m_imageFrame->setMinimumWidth(width);
    QWidget::resizeEvent(event);
}

int UtilityBarProfileButtonQWidget::getAnchorOffset() const
{
    return m_profileOpenBtn->frameGeometry().center().x() + m_imageOverlap->width();
}

BBox<2, int> UtilityBarProfileButtonQWidget::getClickObjectBounds() const
{
    return UtilityBarQWidgetUtils::GlobalBounds(*m_profileOpenBtn);
}

void UtilityBarProfileButtonQWidget::updateStyleSheetState(const char* name, bool value)
{
    UtilityBarQWidgetUtils::SetChildrenStyleState(*this, name, value);
}

void UtilityBarProfileButtonQWidget::setActiveUser(QPixmap picture, const std::string& name)
{
    m_profileName->setText(QString::fromStdString(name));
    // No picture of the user (offline, none set): the account's own icon.
    if (picture.isNull()) {
        m_profileImage->setIcon(QIcon(QStringLiteral(":/Icons/MainMenu/user_32.ico")));
        return;
    }
    const QSize size = m_profileImage->size();
    m_profileImage->setIcon(QIcon(generateRoundImage(picture, size)));
    m_profileImage->setIconSize(size);
}

QPixmap UtilityBarProfileButtonQWidget::generateRoundImage(const QPixmap& picture, const QSize& size)
{
    const int w = size.width();
    const int h = size.height();
    const QPixmap scaled = picture.scaledToWidth(w, Qt::FastTransformation).scaledToHeight(h, Qt::FastTransformation);
    QPixmap result(size);
    result.fill(QColor(0, 0, 0, 0));
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, w, h), w * 0.5, h * 0.5, Qt::AbsoluteSize);
    painter.drawPath(path);
    painter.fillPath(path, QBrush(scaled));
    return result;
}

} // namespace kvon::uiplatform
