#include "RoadLayoutHelpWidget.h"

#include <UIPlatform/API/styles/StyleSheetReader.h>

#include <QEvent>
#include <QLabel>
#include <QMovie>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace kvon {

RoadLayoutHelpWidget::RoadLayoutHelpWidget(const QString& title, const QString& description,
                                           const QString& moviePath, QWidget* parent)
    : QWidget(parent), m_movie(new QLabel(this)), m_title(new QLabel(this)), m_description(new QLabel(this))
{
    setObjectName(QStringLiteral("RoadLayoutHelpWidget"));
    m_movie->setObjectName(QStringLiteral("m_movie"));
    m_title->setObjectName(QStringLiteral("m_title"));
    m_description->setObjectName(QStringLiteral("m_description"));
    m_title->setWordWrap(true);
    m_description->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_movie);
    layout->addWidget(m_title);
    layout->addWidget(m_description);
    m_movie->installEventFilter(this);

    auto* movie = new QMovie(moviePath, QByteArray(), m_movie);
    movie->setScaledSize(m_movie->size());
    m_movie->setMovie(movie);
    movie->start();
    m_title->setText(title);
    m_description->setText(description);
    uiplatform::styles::StyleSheetReader::ApplyStyle(this, L"road/RoadLayoutHelpWidget.qss", std::wstring());
}

RoadLayoutHelpWidget::~RoadLayoutHelpWidget() = default;

bool RoadLayoutHelpWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_movie && event->type() == QEvent::Resize)
        if (QMovie* movie = m_movie->movie())
            movie->setScaledSize(static_cast<QResizeEvent*>(event)->size());
    return QWidget::eventFilter(watched, event);
}

} // namespace kvon
