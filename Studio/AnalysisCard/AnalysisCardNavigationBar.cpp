#include "AnalysisCardNavigationBar.h"

#include <Studio/CanvasUI/ObjectCardHost.h>
#include <Studio/StudioMainWindow.h>

#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>

#include <Framework/SelectionSet.h>
#include <Oriv_Flarex/FlarexBinding.h>
#include <Oriv_Json/Dom.h>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QToolButton>

namespace kvon {

namespace {

Dom navigationBarTitles(const std::vector<NavigationContext::Link>& links)
{
    Dom titles = Dom::Array();
    for (const auto& link : links)
        titles.append(link.first.toUtf8().toStdString());
    return titles;
}

// The trail's form: home, parent choice, current item (click: zoom; its menu:
// the siblings), child choice.
void navigationBarRegisterForm()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    ObjectCardHost::RegisterForm("BaseWidgets.swf", "ulvar.ui.navigation.KvonNavigationTrail",
                                 &AnalysisCardNavigationBar::makeTrailForm);
}

} // namespace

QWidget* AnalysisCardNavigationBar::makeTrailForm(QWidget* parent)
{
    auto* form = new QWidget(parent);
    auto* layout = new QHBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const char* name : {"navHome", "navParent", "navCurrent", "navChild"}) {
        auto* button = new QToolButton(form);
        button->setObjectName(QString::fromLatin1(name));
        layout->addWidget(button);
    }
    auto* home = form->findChild<QToolButton*>(QStringLiteral("navHome"));
    home->setText(QCoreApplication::translate("kvon::AnalysisCardNavigationBar", "Home"));
    home->setToolTip(QCoreApplication::translate("kvon::AnalysisCardNavigationBar", "Show the model explorer"));
    form->findChild<QToolButton*>(QStringLiteral("navCurrent"))->setPopupMode(QToolButton::MenuButtonPopup);
    // The parent and child choices open their menus from anywhere on them:
    // their menu arrow is drawn in the corner, which their text must leave free.
    form->setStyleSheet(QStringLiteral("QToolButton#navParent, QToolButton#navChild { padding-right: 12px; }"));
    layout->addStretch(1);
    return form;
}

AnalysisCardNavigationBar::AnalysisCardNavigationBar(AnalysisCardManager* manager, AnalysisCard* parent)
    : AnalysisCard(manager, parent)
    , m_home(std::make_shared<FlarexBinding>("navHome"))
    , m_current(std::make_shared<FlarexValueBindingWithEnums>("navCurrent", Dom::Array()))
    , m_parent(std::make_shared<FlarexValueBindingWithEnums>("navParent", Dom::Array()))
    , m_child(std::make_shared<FlarexValueBindingWithEnums>("navChild", Dom::Array()))
{
    navigationBarRegisterForm();
    addBinding(m_home);
    addBinding(m_current);
    addBinding(m_parent);
    addBinding(m_child);
    connect(m_home.get(), &FlarexBinding::clicked, this, &AnalysisCardNavigationBar::onNavHomeClicked);
    connect(m_current.get(), &FlarexBinding::clicked, this, &AnalysisCardNavigationBar::onNavCurrentClicked);
    connect(m_current.get(), &FlarexBinding::valueChanged, this, &AnalysisCardNavigationBar::onNavSiblingChanged);
    connect(m_parent.get(), &FlarexBinding::valueChanged, this, &AnalysisCardNavigationBar::onNavParentChanged);
    connect(m_child.get(), &FlarexBinding::valueChanged, this, &AnalysisCardNavigationBar::onNavChildChanged);
}

AnalysisCardNavigationBar::~AnalysisCardNavigationBar() = default;

QString AnalysisCardNavigationBar::swfPath() const
{
    return QStringLiteral("BaseWidgets.swf");
}

QString AnalysisCardNavigationBar::cardTitle() const
{
    return tr("Navigation Bar");
}

QString AnalysisCardNavigationBar::sectionTitle() const
{
    return QString();
}

QString AnalysisCardNavigationBar::flashInstanceOrClassName() const
{
    return QStringLiteral("ulvar.ui.navigation.KvonNavigationTrail");
}

void AnalysisCardNavigationBar::setNavContext(const NavigationContext& context)
{
    m_context = context;
}

void AnalysisCardNavigationBar::setObjectLink(const std::wstring& link)
{
    m_context.setCurrentTitle(QString::fromStdWString(link));
}

void AnalysisCardNavigationBar::setParentLink(const std::wstring& link)
{
    m_context.setParentTitle(QString::fromStdWString(link));
}

void AnalysisCardNavigationBar::setParentLinks(const BridgeObjectCardLinks& links)
{
    m_context.clearParentLinks();
    for (const auto& [id, text] : links)
        m_context.addParentLink(QString::fromStdWString(text), id);
}

void AnalysisCardNavigationBar::setSiblingLinks(const BridgeObjectCardLinks& links)
{
    m_context.clearSiblingLinks();
    for (const auto& [id, text] : links)
        m_context.addSiblingLink(QString::fromStdWString(text), id);
}

void AnalysisCardNavigationBar::updateBindingStates()
{
    m_parent->setEnums(navigationBarTitles(m_context.parentLinks()), this);
    m_parent->setValueAt(FlarexBindingFlags::Value, Dom(m_context.parentTitle().toUtf8().toStdString()), this, false);
    m_child->setEnums(navigationBarTitles(m_context.childLinks()), this);
    m_child->setValueAt(FlarexBindingFlags::Value, Dom(m_context.childrenTitle().toUtf8().toStdString()), this, false);
    m_current->setEnums(navigationBarTitles(m_context.siblingLinks()), this);
    m_current->setValueAt(FlarexBindingFlags::Value, Dom(m_context.currentTitle().toUtf8().toStdString()), this,
                          false);
}

void AnalysisCardNavigationBar::choose(const std::vector<NavigationContext::Link>& links, const std::string& flag,
                                       const Dom& value)
{
    if (flag != FlarexBindingFlags::Value)
        return;
    const int64_t index = value.isNumber() ? value.asInt(0) : 0;
    if (index >= 0 && index < static_cast<int64_t>(links.size()))
        gotoLink(links[static_cast<size_t>(index)]);
}

void AnalysisCardNavigationBar::gotoLink(NavigationContext::Link link)
{
    KvonDocument* document = doc();
    if (!document)
        return;
    if (const auto selection = document->GetSelectionSet())
        selection->combineFeature(0, link.second.classID, link.second.featureID);
    zoomToSelection();
}

void AnalysisCardNavigationBar::zoomToSelection()
{
    StudioMainWindow* window = StudioMainWindow::Instance();
    if (KvonView* view = window ? window->ActiveDocumentView() : nullptr)
        view->ZoomToSelection();
}

void AnalysisCardNavigationBar::onNavHomeClicked()
{
    if (StudioMainWindow* window = StudioMainWindow::Instance())
        window->ShowModelExplorerDock(true);
}

void AnalysisCardNavigationBar::onNavCurrentClicked()
{
    zoomToSelection();
}

void AnalysisCardNavigationBar::onNavSiblingChanged(const std::string& flag, const Dom& value)
{
    choose(m_context.siblingLinks(), flag, value);
}

void AnalysisCardNavigationBar::onNavParentChanged(const std::string& flag, const Dom& value)
{
    choose(m_context.parentLinks(), flag, value);
}

void AnalysisCardNavigationBar::onNavChildChanged(const std::string& flag, const Dom& value)
{
    choose(m_context.childLinks(), flag, value);
}

} // namespace kvon
