#pragma once

#include <Oriv_Application/IFeatureOpCheck.h>

#include <signals.h>

#include <vector>

namespace kvon {

// Passes while the active document's selection is not empty; fails without
// an active document. Main thread.
class FeaturesSelectedCheck : public IFeatureOpCheck {
public:
    FeaturesSelectedCheck();
    ~FeaturesSelectedCheck() override;

private:
    void onRunLevelChanged(int from, int to);
    void update();

    std::vector<signals::connection> m_connections;
    // To the selection of the document that was opened last.
    signals::connection m_selectionConnection;
};

} // namespace kvon
