#pragma once

// A card section showing a navigation trail: a home button, the current item
// with a choice among its siblings, a choice among parent items and one among
// child items. A choice selects the linked feature and zooms the active view
// to it; home shows the model explorer; the current item zooms to the
// selection. The owner fills a NavigationContext and hands it over.
//
// Main thread only.

#include <Studio/AnalysisCard/AnalysisCard.h>
#include <Studio/AnalysisCard/NavigationContext.h>

#include <BridgeStructure/object_cards/IBridgeObjectCardNavigationView.h>

#include <memory>

namespace kvon {

class FlarexValueBindingWithEnums;

class AnalysisCardNavigationBar : public AnalysisCard, public IBridgeObjectCardNavigationView {
    Q_OBJECT

public:
    AnalysisCardNavigationBar(AnalysisCardManager* manager, AnalysisCard* parent);
    ~AnalysisCardNavigationBar() override;

    QString swfPath() const override;
    QString cardTitle() const override;
    QString sectionTitle() const override;
    QString flashInstanceOrClassName() const override;

    // The trail's controls, named after its bindings.
    static QWidget* makeTrailForm(QWidget* parent);

    // Shown by the next updateBindingStates.
    void setNavContext(const NavigationContext& context);
    // The trail as a card's navigation controller gives it.
    void setObjectLink(const std::wstring& link) override;
    void setParentLink(const std::wstring& link) override;
    void setParentLinks(const BridgeObjectCardLinks& links) override;
    void setSiblingLinks(const BridgeObjectCardLinks& links) override;

protected:
    void updateBindingStates() override;
    void gotoLink(NavigationContext::Link link);
    void zoomToSelection();

private Q_SLOTS:
    void onNavHomeClicked();
    void onNavCurrentClicked();
    void onNavSiblingChanged(const std::string& flag, const kvon::Dom& value);
    void onNavParentChanged(const std::string& flag, const kvon::Dom& value);
    void onNavChildChanged(const std::string& flag, const kvon::Dom& value);

private:
    void choose(const std::vector<NavigationContext::Link>& links, const std::string& flag, const Dom& value);

    NavigationContext m_context;
    std::shared_ptr<FlarexBinding> m_home;
    std::shared_ptr<FlarexValueBindingWithEnums> m_current;
    std::shared_ptr<FlarexValueBindingWithEnums> m_parent;
    std::shared_ptr<FlarexValueBindingWithEnums> m_child;
};

} // namespace kvon
