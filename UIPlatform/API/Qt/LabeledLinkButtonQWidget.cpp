/*
 * Lays out a title and a flat push button in one grid row and turns the button's Qt click into the
 * linkClicked signal. Setters and getters convert between UTF-8 std::string and QString and keep
 * no copy, so the labels themselves hold the texts.
 */
#include <UIPlatform/API/Qt/LabeledLinkButtonQWidget.h>

#include <UIPlatform/API/Qt/QElideLabel.h>
#include <UIPlatform/API/Qt/QElidePushButton.h>

#include <QCoreApplication>
#include <QGridLayout>
#include <QVBoxLayout>

namespace kvon::uiplatform::qt {

LabeledLinkButtonQWidget::LabeledLinkButtonQWidget(widget::UIObject*) : QWidget(nullptr)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("LabeledLinkButtonQWidget"));
    resize(400, 100);
    auto* vertical = new QVBoxLayout(this);
    vertical->setObjectName(QStringLiteral("verticalLayout"));
    vertical->setSpacing(0);
    vertical->setContentsMargins(0, 0, 0, 0);
    // Made without a parent because addLayout() below hands it to the vertical layout, which then
    // owns it.
    auto* grid = new QGridLayout();
    grid->setObjectName(QStringLiteral("m_TopGridLayout"));
    grid->setSpacing(0);
    m_title = new QElideLabel(this);
    m_title->setObjectName(QStringLiteral("m_Title"));
    grid->addWidget(m_title, 0, 0, 1, 1);
    m_link = new QElidePushButton(this);
    m_link->setObjectName(QStringLiteral("m_LinkBtn"));
    m_link->setCursor(Qt::PointingHandCursor);
    m_link->setFlat(true);
    m_link->setReplaceAmpersand(true);
    grid->addWidget(m_link, 0, 1, 1, 1);
    vertical->addLayout(grid);
    m_title->setText(QCoreApplication::translate("LabeledLinkButtonQWidget", "m_Title"));
    m_link->setText(QString());
    connect(m_link, &QPushButton::clicked, this, [this] {
        if (isEnabled())
            linkClicked.emit(true);
    });
}

// Listeners are dropped first, while the signal and the child widgets still exist, so none is
// called during the rest of the teardown.
LabeledLinkButtonQWidget::~LabeledLinkButtonQWidget()
{
    linkClicked.disconnect_all(false);
}

void LabeledLinkButtonQWidget::setTitle(const std::string& title)
{
    m_title->setText(QString::fromStdString(title));
}

std::string LabeledLinkButtonQWidget::getTitle() const
{
    return m_title->text().toStdString();
}

void LabeledLinkButtonQWidget::setLinkText(const std::string& text)
{
    m_link->setText(QString::fromStdString(text));
}

std::string LabeledLinkButtonQWidget::getLinkText() const
{
    return m_link->text().toStdString();
}

// QWidget::setEnabled is not virtual, so this hides it; both routes change the same Qt state,
// which the click handler reads.
void LabeledLinkButtonQWidget::setEnabled(bool enabled)
{
    QWidget::setEnabled(enabled);
}

bool LabeledLinkButtonQWidget::getEnabled() const
{
    return isEnabled();
}

} // namespace kvon::uiplatform::qt
