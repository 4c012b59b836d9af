#include "BridgeAnalysisGirderLineCardNavigationBar.h"

#include "GirderLineCardForms.h"

namespace kvon {

BridgeAnalysisGirderLineCardNavigationBar::BridgeAnalysisGirderLineCardNavigationBar(AnalysisCardManager* manager,
                                                                                     AnalysisCard* parent)
    : AnalysisCardNavigationBar(manager, parent)
{
    GirderLineCardForms::Register();
}

BridgeAnalysisGirderLineCardNavigationBar::~BridgeAnalysisGirderLineCardNavigationBar() = default;

QString BridgeAnalysisGirderLineCardNavigationBar::swfPath() const
{
    return QStringLiteral("BridgeGirderLineAnalysis.swf");
}

QString BridgeAnalysisGirderLineCardNavigationBar::flashInstanceOrClassName() const
{
    return QStringLiteral("gline_analysis_navigation");
}

} // namespace kvon
