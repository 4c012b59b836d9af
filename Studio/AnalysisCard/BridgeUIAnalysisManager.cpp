#include "BridgeUIAnalysisManager.h"

#include "AnalysisCardManager.h"
#include "BridgeAnalysisGirderLineCard.h"

#include <Framework/KvonApplication.h>

#include <Oriv_Json/Dom.h>

namespace kvon {

BridgeUIAnalysisManager::BridgeUIAnalysisManager(AnalysisCardManager* cards)
    : m_cards(cards)
{
}

BridgeUIAnalysisManager::~BridgeUIAnalysisManager() = default;

bool BridgeUIAnalysisManager::IsGirderLineAnalysisRunning() const
{
    // The card manager clears its cards on a document change without telling
    // us: a shown flag alone would keep the card from opening again.
    return m_shown && m_cards && m_cards->findCardById(m_uid);
}

void BridgeUIAnalysisManager::ShowGirderLineManager()
{
    if (IsGirderLineAnalysisRunning() || !m_cards)
        return;
    KvonApplication* app = KvonApplication::Instance();
    if (!app || !app->ActiveDocument())
        return;
    auto card = std::make_shared<BridgeAnalysisGirderLineCard>(m_cards);
    if (!m_cards->addCard(card, true)) {
        m_shown = false;
        return;
    }
    // Replaces the card's own "Close" handler: it removes the card and
    // forgets it was shown.
    card->AddHandler("Close", [this](const Dom&) {
        if (!m_shown)
            return;
        m_shown = false;
        if (m_cards)
            m_cards->removeCard(m_uid);
    });
    m_uid = card->uid();
    m_shown = true;
}

void BridgeUIAnalysisManager::HideGirderLineManager()
{
    if (!m_shown)
        return;
    m_shown = false;
    if (m_cards)
        m_cards->removeCard(m_uid);
}

} // namespace kvon
