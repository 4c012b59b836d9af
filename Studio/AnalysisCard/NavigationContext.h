#pragma once

// What a card's navigation trail shows: the titles of the parent choice, the
// current item and the child choice, and the linked features of each choice.
// A plain value.

#include <Oriv_Platform/ClassFeatureID.h>

#include <QString>

#include <utility>
#include <vector>

namespace kvon {

class NavigationContext {
public:
    using Link = std::pair<QString, ClassFeatureID>;

    QString parentTitle() const { return m_parentTitle; }
    QString currentTitle() const { return m_currentTitle; }
    QString childrenTitle() const { return m_childrenTitle; }
    void setParentTitle(const QString& title) { m_parentTitle = title; }
    void setCurrentTitle(const QString& title) { m_currentTitle = title; }
    void setChildrenTitle(const QString& title) { m_childrenTitle = title; }

    const std::vector<Link>& parentLinks() const { return m_parentLinks; }
    const std::vector<Link>& childLinks() const { return m_childLinks; }
    const std::vector<Link>& siblingLinks() const { return m_siblingLinks; }
    void addParentLink(const QString& title, const ClassFeatureID& id) { m_parentLinks.emplace_back(title, id); }
    void addChildLink(const QString& title, const ClassFeatureID& id) { m_childLinks.emplace_back(title, id); }
    void addSiblingLink(const QString& title, const ClassFeatureID& id) { m_siblingLinks.emplace_back(title, id); }
    void clearParentLinks() { m_parentLinks.clear(); }
    void clearChildLinks() { m_childLinks.clear(); }
    void clearSiblingLinks() { m_siblingLinks.clear(); }

private:
    QString m_parentTitle;
    QString m_currentTitle;
    QString m_childrenTitle;
    std::vector<Link> m_parentLinks;
    std::vector<Link> m_childLinks;
    std::vector<Link> m_siblingLinks;
};

} // namespace kvon
