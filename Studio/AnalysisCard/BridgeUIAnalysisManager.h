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
    // The uid of the shown object card; empty without one.
    std::wstring objectCardUid() const;

public Q_SLOTS:
    void HideGirderLineManager();
    void ShowGirderLineManager();
    // Beside the girder-line card, the object card of the one selected
    // bridge, girder group or girder, made anew as the selection changes; none
    // otherwise.
    void ShowObjectCardOfSelection();

private:
    void hideObjectCard();

    AnalysisCardManager* m_cards;
    std::wstring m_uid;
    bool m_shown = false;
    std::wstring m_objectUid;
};

} // namespace kvon
