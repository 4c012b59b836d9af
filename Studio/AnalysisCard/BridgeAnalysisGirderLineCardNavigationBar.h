#pragma once

// The girder-line card's trail over the model's bridges, drawn by the
// card's own movie.

#include <Studio/AnalysisCard/AnalysisCardNavigationBar.h>

namespace kvon {

class BridgeAnalysisGirderLineCardNavigationBar : public AnalysisCardNavigationBar {
    Q_OBJECT

public:
    BridgeAnalysisGirderLineCardNavigationBar(AnalysisCardManager* manager, AnalysisCard* parent);
    ~BridgeAnalysisGirderLineCardNavigationBar() override;

    QString swfPath() const override;
    QString flashInstanceOrClassName() const override;
};

} // namespace kvon
