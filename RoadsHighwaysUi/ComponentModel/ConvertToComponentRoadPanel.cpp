/*
 * Builds the panel's controls and ties them to view-model properties by name, so the user's
 * choices live in the view model and not here. Convert, Cancel and closing the window also go out
 * as a property set to true; the panel itself converts nothing. The view model may be null: the
 * controls are then still created, but stay unbound, and the two buttons do nothing. User settings
 * are read after each show() and written back in the destructor.
 */
#include "ConvertToComponentRoadPanel.h"

#include <Framework/KvonApplication.h>
#include <Studio/CanvasUI/HUDGizmo.h>
#include <Studio/StudioApp.h>
#include <Studio/StudioView.h>
#include <Styles/Style.h>
#include <UIPlatform/API/LabeledLinkButton.h>
#include <UIPlatform/API/LabeledToggleButton.h>
#include <UIPlatform/API/PushButton.h>
#include <UIPlatform/API/Qt/QtHostWidget.h>
#include <UIPlatform/API/Row.h>
#include <UIPlatform/API/Section.h>
#include <UIPlatform/API/impl/Dropdown/LabeledDropdown.h>

#include <Oriv_Json/Dom.h>
#include <Oriv_RoadsApp/ComponentModel/ConvertToComponentRoadPanelViewModel.h>

#include <QCoreApplication>
#include <QLabel>
#include <QSettings>

namespace kvon {

using ComponentModel::ConvertToComponentRoadPanelViewModel;

namespace {

// The whole literal is the lookup key, including the leading spaces some callers use for
// indentation, so changing the spacing also loses an existing translation. Without a translation
// the text comes back as it is.
std::string convertPanelText(const char* text)
{
    return QCoreApplication::translate("ConvertToComponentRoadPanel", text).toStdString();
}

std::shared_ptr<uiplatform::qt::QtHostWidget> convertPanelLabel(const char* text, const char* objectName)
{
    auto label = std::make_unique<QLabel>(QString::fromStdString(convertPanelText(text)));
    label->setObjectName(QString::fromLatin1(objectName));
    return std::make_shared<uiplatform::qt::QtHostWidget>(std::move(label), std::wstring(), objectName);
}

} // namespace

ConvertToComponentRoadPanel::ConvertToComponentRoadPanel(
    uiplatform::widget::UIContext* context, const ObjectInfo&,
    std::unique_ptr<ConvertToComponentRoadPanelViewModel> viewModel)
    : Panel(context, convertPanelText("Convert Road"), "convertToComponentRoad", std::wstring(), std::wstring(), true),
      m_viewModel(std::move(viewModel))
{
    using namespace uiplatform::controls;
    using VM = ConvertToComponentRoadPanelViewModel;
    setShowWithoutActivating(true);
    auto section = createSection(std::string(), false, false, "defaultSection", L"road/ConvertPanel.qss");
    enableCollapseButton(false);

    section->createRow(convertPanelLabel("1. Choose a Style", "m_label1"));
    using uiplatform::dropdown::Dropdown;
    using uiplatform::dropdown::LabeledDropdown;
    m_styles = std::make_shared<LabeledDropdown>(convertPanelText("     Street Style"), VM::STREETSTYLEDROPDOWN_PROPNAME,
                                                 Dropdown::Style::PanelStyle);
    // Each pair is (key, text), while addItem takes the text first. The binding is on the selected
    // key, so the view model never depends on the translated text. If the ids can't be had, the
    // drop-down stays empty and unbound.
    std::vector<std::pair<std::string, std::string>> styles;
    if (m_viewModel && m_viewModel->getStreetStyleIds(styles)) {
        for (const auto& [key, text] : styles)
            m_styles->addItem(text, key);
        m_viewModel->getProperty(VM::STREETSTYLEDROPDOWN_PROPNAME)->bind(m_styles->selectedItemKey(), true);
    }
    section->createRow(m_styles);

    section->createRow(convertPanelLabel("2. Choose a Matching Assembly", "m_label2"));
    m_link = std::make_shared<LabeledLinkButton>(convertPanelText("     Assembly Style"), std::string(), std::string(),
                                                 VM::STYLELINK_PROPNAME);
    // One-way, unlike the drop-down and the toggle: the panel only displays this text, and a click
    // on the link opens the browser without writing the property.
    if (m_viewModel)
        m_viewModel->getProperty(VM::STYLELINK_PROPNAME)->bindOneWay(m_link->linkText(), true);
    m_link->clicked.connect([] { openAssemblyBrowser(); });
    section->createRow(m_link);

    section->createRow(convertPanelLabel("3. Convert Settings", "m_label3"));
    m_preview = std::make_shared<LabeledToggleButton>(convertPanelText("     Preview the matching assembly"), false,
                                                      VM::ASSEMBLYCARPETTOGGLE_PROPNAME);
    if (m_viewModel)
        m_viewModel->getProperty(VM::ASSEMBLYCARPETTOGGLE_PROPNAME)->bind(m_preview->checked(), true);
    section->createRow(m_preview);

    m_convert = std::make_shared<PushButton>(convertPanelText("Convert"), std::string(), L"road/ConvertPanel.qss",
                                             std::wstring());
    m_convert->setObjectName("m_convertBtn");
    m_convert->setURI(getURI(false) + "/convertBtn");
    m_cancel = std::make_shared<PushButton>(convertPanelText("Cancel"), std::string(), L"road/ConvertPanel.qss",
                                            std::wstring());
    m_cancel->setObjectName("m_cancelBtn");
    m_cancel->setURI(getURI(false) + "/cancelBtn");
    // Without a bottom cap the buttons still exist and keep their handlers, but are not placed in
    // a row.
    if (const RowPtr bottom = getBottomCap()) {
        bottom->addItem(m_convert);
        bottom->addItem(m_cancel);
    }
    // The handlers capture a plain `this`, so a button shared through its accessor must not be
    // clicked once the panel is gone.
    m_convert->buttonClicked.connect([this] {
        if (m_viewModel)
            m_viewModel->setPropertyValue(VM::CONVERTROAD_PROPNAME, Dom(true));
    });
    m_cancel->buttonClicked.connect([this] {
        if (m_viewModel)
            m_viewModel->setPropertyValue(VM::CANCELACTION_PROPNAME, Dom(true));
    });
}

ConvertToComponentRoadPanel::~ConvertToComponentRoadPanel()
{
    KvonApplication* app = KvonApplication::Instance();
    if (QSettings* settings = app ? app->UserSettings() : nullptr)
        storeSettings(*settings);
    // The controls let go of the view model's properties before it goes.
    m_styles.reset();
    // Members are destroyed in reverse order of declaration, and m_viewModel is declared last, so
    // without these resets it would go before the controls bound to it. A reset drops only the
    // panel's own reference. The two buttons have no bound property and need no reset.
    m_link.reset();
    m_preview.reset();
}

void ConvertToComponentRoadPanel::show()
{
    Panel::show();
    KvonApplication* app = KvonApplication::Instance();
    if (QSettings* settings = app ? app->UserSettings() : nullptr)
        loadSettings(*settings);
}

void ConvertToComponentRoadPanel::onWindowClosingEvent()
{
    // Closing has its own property, so the view model can tell it from Cancel.
    if (m_viewModel)
        m_viewModel->setPropertyValue(ConvertToComponentRoadPanelViewModel::WINDOWCLOSING_PROPNAME, Dom(true));
}

void ConvertToComponentRoadPanel::openAssemblyBrowser()
{
    StudioApp* app = StudioApp::Instance();
    // The cast gives null for a null view too, so one test covers no application, no active view
    // and a view of another kind.
    auto* view = app ? dynamic_cast<StudioView*>(app->ActiveDocumentView()) : nullptr;
    if (!view)
        return;
    // The facets only narrow what the browser offers: without a HUD it still opens, unfiltered by
    // this call. They are set before the browser is shown.
    if (HUDBaseGizmo* hud = view->HUD()) {
        // The assembly styles are the component type's.
        Dom facets = Dom::Array();
        facets.append(Dom(QString::fromStdWString(Style::GetTypeName(StyleType(20))).toStdString()));
        hud->CallActionScript("SetStyleFacets", facets, nullptr);
    }
    view->ShowPanelContentBrowser(true);
}

} // namespace kvon
