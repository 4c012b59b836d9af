#include "ProgressIndicator.h"

#include <UIPlatform/API/service/UIPlatform.h>

#include <Oriv_Platform/Files/File.h>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>

namespace kvon {

ProgressIndicatorQWidget::ProgressIndicatorQWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ProgressIndicatorQWidget"));
    setWindowTitle(QCoreApplication::translate("ProgressIndicatorQWidget", "Form"));
    resize(92, 21);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setMinimumSize(0, 0);
    setCursor(Qt::WaitCursor);
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout1"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_image = new QLabel(this);
    m_image->setObjectName(QStringLiteral("m_image"));
    m_image->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    m_image->setCursor(Qt::ArrowCursor);
    m_image->setFrameShape(QFrame::NoFrame);
    m_image->setLineWidth(0);
    m_image->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_image->setText(QCoreApplication::translate("ProgressIndicatorQWidget", "m_image"));
    layout->addWidget(m_image);
    setAttribute(Qt::WA_TranslucentBackground);
}

ProgressIndicatorQWidget::~ProgressIndicatorQWidget()
{
    m_image->setMovie(nullptr);
}

void ProgressIndicatorQWidget::setProgressIconName(const QString& name)
{
    const std::wstring folder = uiplatform::service::UIPlatform::IsInitialized()
                                    ? uiplatform::service::UIPlatform::Instance().getResourceDataPath()
                                    : std::wstring();
    const std::wstring path =
        File::ConcatPaths(folder, QStringLiteral("ui/images/%1").arg(name).toStdWString());
    m_progressIconName = QString::fromStdWString(path);
    auto movie = std::make_unique<QMovie>(m_progressIconName);
    m_image->setMovie(movie.get());
    m_movie = std::move(movie);
    m_movie->start();
}

ProgressIndicator::ProgressIndicator(const std::wstring& styleSheet)
    : QtHostWidget(std::make_unique<ProgressIndicatorQWidget>(), std::wstring(), std::string())
{
    setStyleSheetFileName(styleSheet);
    setToolTip(QCoreApplication::translate("Home.ProgressIndicator", "Terrovan Home is updating.").toStdString());
}

ProgressIndicator::~ProgressIndicator() = default;

void ProgressIndicator::show()
{
    if (QWidget* widget = getHostedQWidget())
        widget->show();
}

void ProgressIndicator::hide()
{
    if (QWidget* widget = getHostedQWidget())
        widget->hide();
}

std::string ProgressIndicator::getType() const
{
    return "kvon::ProgressIndicator";
}

} // namespace kvon
