#include "BridgeUIAnalysisManager.h"

#include "AnalysisCardManager.h"
#include "BridgeAnalysisGirderLineCard.h"
#include "BridgeGirderObjectCard.h"

#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/SelectionSet.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>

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
    hideObjectCard();
    if (!m_shown)
        return;
    m_shown = false;
    if (m_cards)
        m_cards->removeCard(m_uid);
}

std::wstring BridgeUIAnalysisManager::objectCardUid() const
{
    return m_cards && !m_objectUid.empty() && m_cards->findCardById(m_objectUid) ? m_objectUid : std::wstring();
}

void BridgeUIAnalysisManager::hideObjectCard()
{
    if (m_cards && !m_objectUid.empty() && m_cards->findCardById(m_objectUid))
        m_cards->removeCard(m_objectUid);
    m_objectUid.clear();
}

void BridgeUIAnalysisManager::ShowObjectCardOfSelection()
{
    hideObjectCard();
    KvonApplication* app = KvonApplication::Instance();
    KvonDocument* document = app ? app->ActiveDocument() : nullptr;
    const auto selection = document ? document->GetSelectionSet() : nullptr;
    KvonModel* model = document ? document->Model() : nullptr;
    Database* db = model ? model->Db() : nullptr;
    if (!IsGirderLineAnalysisRunning() || !selection || !db)
        return;
    std::vector<ClassFeatureID> selected;
    selection->queryClassFeatureIDs(-1, selected);
    if (selected.size() != 1)
        return;
    const ClassType type = db->GetClassType(selected.front().classID);
    std::shared_ptr<AnalysisCard> card;
    if (type == ClassType_Girder)
        card = std::make_shared<BridgeGirderObjectCard>(m_cards, document->sessionHandler(), selected.front());
    else if (type == ClassType_GirderGroup)
        card = std::make_shared<BridgeGirderGroupObjectCard>(m_cards, document->sessionHandler(), selected.front());
    else if (type == ClassType_Bridge)
        card = std::make_shared<BridgeObjectCard>(m_cards, document->sessionHandler(), selected.front());
    else
        return;
    if (!m_cards->addCard(card, true))
        return;
    card->AddHandler("Close", [this](const Dom&) { hideObjectCard(); });
    m_objectUid = card->uid();
    card->syncUI();
    // Beside the girder-line card it stood over the middle of the view, on
    // the very parts the user goes on to click.
    if (auto* top = dynamic_cast<BridgeObjectCardTop*>(card.get()))
        top->placeBelow(m_uid);
}

} // namespace kvon
