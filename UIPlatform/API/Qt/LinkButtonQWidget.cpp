#include <UIPlatform/API/Qt/LinkButtonQWidget.h>

namespace kvon::uiplatform::qt {

LinkButtonQWidget::LinkButtonQWidget(QWidget* parent) : QElidePushButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    connect(this, &QPushButton::clicked, this, &LinkButtonQWidget::onLinkButtonClicked);
}

LinkButtonQWidget::~LinkButtonQWidget()
{
    linkClicked.disconnect_all(false);
}

void LinkButtonQWidget::onLinkButtonClicked()
{
    linkClicked.emit(true);
}

void LinkButtonQWidget::setLinkValue(const std::string& text)
{
    setText(QString::fromStdString(text));
}

std::string LinkButtonQWidget::getLinkValue() const
{
    return text().toStdString();
}

} // namespace kvon::uiplatform::qt
