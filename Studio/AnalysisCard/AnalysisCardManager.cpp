#include "AnalysisCardManager.h"

#include "AnalysisCard.h"

#include <Framework/KvonApplication.h>

#include <Oriv_Flarex/FlarexBindableUIManager.h>
#include <Oriv_Json/Dom.h>

#include <set>

namespace kvon {

AnalysisCardManager::AnalysisCardManager(FlashGizmo* hud, FlarexBindableUIManager* registry)
    : m_hud(hud)
    , m_registry(registry)
{
    if (KvonApplication* app = KvonApplication::Instance()) {
        connect(app, &KvonApplication::DocumentActivated, this, &AnalysisCardManager::onActiveDocChanged);
        connect(app, &KvonApplication::DocumentClosing, this, &AnalysisCardManager::onActiveDocChanged);
    }
}

AnalysisCardManager::~AnalysisCardManager()
{
    clear();
}

void AnalysisCardManager::walk(const std::function<bool(const std::shared_ptr<AnalysisCard>&)>& visitor) const
{
    if (!m_registry)
        return;
    for (const auto& ui : m_registry->uis()) {
        auto card = std::dynamic_pointer_cast<AnalysisCard>(ui);
        // Another view's cards are its own manager's business.
        if (!card || card->manager() != this)
            continue;
        if (!visitor(card))
            return;
    }
}

bool AnalysisCardManager::addCard(const std::shared_ptr<AnalysisCard>& card, bool reInit)
{
    if (!card || !m_registry || !m_registry->addUI(card))
        return false;
    if (reInit)
        card->reInit();
    if (!card->parent())
        card->restoreGeometry();
    for (const auto& child : card->children())
        addCard(child, false);
    return true;
}

void AnalysisCardManager::removeCard(const std::shared_ptr<AnalysisCard>& card, bool flag)
{
    if (!card)
        return;
    if (!card->parent())
        card->saveGeometry();
    for (const auto& child : card->children())
        removeCard(child, true);
    if (AnalysisCard* parent = card->parent()) {
        Dom arguments = Dom::Array();
        arguments.append(QString::fromStdWString(card->topMostUid()).toUtf8().toStdString());
        arguments.append(QString::fromStdWString(card->uid()).toUtf8().toStdString());
        parent->removeChild(card);
        card->detach();
        card->callHud("RemoveObjectCardSection", arguments);
    } else {
        card->callHud("RemoveObjectCard", Dom(QString::fromStdWString(card->uid()).toUtf8().toStdString()));
    }
    if (m_registry)
        m_registry->removeUI(card, flag);
}

void AnalysisCardManager::removeCard(const std::wstring& uid)
{
    if (const auto card = findCardById(uid))
        removeCard(card, true);
}

void AnalysisCardManager::removeCardByInstanceName(const QString& instance)
{
    if (const auto card = findCardByInstanceName(instance))
        removeCard(card, true);
}

std::shared_ptr<AnalysisCard> AnalysisCardManager::findCardById(const std::wstring& uid) const
{
    std::shared_ptr<AnalysisCard> found;
    walk([&](const std::shared_ptr<AnalysisCard>& card) {
        if (card->uid() != uid)
            return true;
        found = card;
        return false;
    });
    return found;
}

std::shared_ptr<AnalysisCard> AnalysisCardManager::findCardByInstanceName(const QString& instance) const
{
    std::shared_ptr<AnalysisCard> found;
    walk([&](const std::shared_ptr<AnalysisCard>& card) {
        if (card->flashInstanceOrClassName() != instance)
            return true;
        found = card;
        return false;
    });
    return found;
}

void AnalysisCardManager::attachCard(const std::shared_ptr<AnalysisCard>& card,
                                     const std::shared_ptr<AnalysisCard>& parent)
{
    if (!card || card->parent() == parent.get())
        return;
    removeCard(card, false);
    card->attachTo(parent.get());
    card->reInit();
    if (parent)
        parent->addChild(card);
}

void AnalysisCardManager::detachCard(const std::shared_ptr<AnalysisCard>& card)
{
    if (!card)
        return;
    AnalysisCard* parent = card->parent();
    card->detach();
    if (parent)
        parent->removeChild(card);
    addCard(card, true);
}

void AnalysisCardManager::clear()
{
    // A section removed with its top card is not removed again as a card of
    // its own.
    std::set<const AnalysisCard*> removed;
    const auto removeTree = [&](const std::shared_ptr<AnalysisCard>& card, const auto& self) -> void {
        removed.insert(card.get());
        for (const auto& child : card->children())
            self(child, self);
    };
    walk([&](const std::shared_ptr<AnalysisCard>& card) {
        if (!card->parent() && !removed.count(card.get())) {
            removeTree(card, removeTree);
            removeCard(card, true);
        }
        return true;
    });
    walk([&](const std::shared_ptr<AnalysisCard>& card) {
        removeCard(card, true);
        return true;
    });
}

void AnalysisCardManager::onActiveDocChanged()
{
    clear();
}

} // namespace kvon
