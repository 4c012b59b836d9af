#include <UIPlatform/API/Qt/StackHubArea.h>

#include <UIPlatform/API/Qt/AnalysisHubQWidget.h>
#include <UIPlatform/API/Qt/StackFormUtils.h>

#include <QLayout>

namespace kvon {

void StackHubArea::build(QWidget* parent)
{
    QLayout* layout = parent->layout();
    auto* filler = new QWidget(parent);
    filler->setObjectName(QStringLiteral("m_bottomFiller"));
    filler->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    stackform::tightLayout<QHBoxLayout>(filler, "horizontalLayout_2");
    layout->addWidget(filler);

    m_analysisHub = new AnalysisHubQWidget(parent);
    m_analysisHub->setObjectName(QStringLiteral("m_analysisHub"));
    m_analysisHub->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    m_analysisHub->setMinimumSize(0, 96);
    layout->addWidget(m_analysisHub);
}

} // namespace kvon
