#pragma once

// Opens and closes the girder-line analysis card in the heads-up display of
// one view: at most one card at a time, remembered by its uid. The card
// itself is held by the bindable-UI registry while it is shown.
//
// Main thread only.

#include <QObject>

#include <string>

namespace kvon {

class AnalysisCardManager;

class BridgeUIAnalysisManager : public QObject {
    Q_OBJECT

public:
    explicit BridgeUIAnalysisManager(AnalysisCardManager* cards);
    ~BridgeUIAnalysisManager() override;

    // Whether the card is shown; a card cleared by a document change is not.
    bool IsGirderLineAnalysisRunning() const;
    const std::wstring& cardUid() const { return m_uid; }

public Q_SLOTS:
    void HideGirderLineManager();
    void ShowGirderLineManager();

private:
    AnalysisCardManager* m_cards;
    std::wstring m_uid;
    bool m_shown = false;
};

} // namespace kvon
