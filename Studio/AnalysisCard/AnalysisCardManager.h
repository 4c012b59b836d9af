#pragma once

// Shows analysis cards in the heads-up display of one view: registers them
// with the bindable-UI registry, sends them to the HUD, restores and saves
// the positions of top cards, finds cards by uid or instance name, removes
// cards with their subtrees, and removes every card when a document is
// activated or closing. It keeps no list of its own: its cards are the
// registered cards made on it, in the registry's order.
//
// Main thread only.

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <string>

namespace kvon {

class AnalysisCard;
class FlarexBindableUIManager;
class FlashGizmo;

class AnalysisCardManager : public QObject {
    Q_OBJECT

public:
    AnalysisCardManager(FlashGizmo* hud, FlarexBindableUIManager* registry);
    ~AnalysisCardManager() override;

    FlashGizmo* hud() const { return m_hud; }

    // False when the registry refused the card: then nothing is shown.
    bool addCard(const std::shared_ptr<AnalysisCard>& card, bool reInit);
    void removeCard(const std::shared_ptr<AnalysisCard>& card, bool flag);
    void removeCard(const std::wstring& uid);
    void removeCardByInstanceName(const QString& instance);
    std::shared_ptr<AnalysisCard> findCardById(const std::wstring& uid) const;
    std::shared_ptr<AnalysisCard> findCardByInstanceName(const QString& instance) const;
    void attachCard(const std::shared_ptr<AnalysisCard>& card, const std::shared_ptr<AnalysisCard>& parent);
    void detachCard(const std::shared_ptr<AnalysisCard>& card);
    void clear();

public Q_SLOTS:
    void onActiveDocChanged();

private:
    // Visits this manager's registered cards on a copy of the registry's
    // list; the visitor answers false to stop.
    void walk(const std::function<bool(const std::shared_ptr<AnalysisCard>&)>& visitor) const;

    FlashGizmo* m_hud;
    FlarexBindableUIManager* m_registry;
};

} // namespace kvon
