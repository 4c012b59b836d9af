/*
 * Keeps the design views of a model session and decides which one is active. Loading registers the
 * UI feature, reads the views, activates the one stored in the user settings and then builds the
 * options panel; unloading reports usage, stores the settings and takes everything down again. The
 * view list owns the views, custom ones in front of the presets, and the active view is a plain
 * pointer into it, so it has to be moved or cleared before its view is destroyed. Changes are
 * announced by signals that pass views as raw pointers.
 */
#include "DesignViewModule.h"

#include "DesignView.h"
#include "DesignViewAttributes.h"
#include "DesignViewContext.h"
#include "DesignViewFeature.h"
#include "DesignViewIO.h"

#include <Framework/DesignViews/Components/DesignViewConfigModel.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonModelSession.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Units/UnitConverter.h>
#include <UIPlatform/API/UISettings.h>
#include <UIPlatform/API/impl/Dialog/ModalMessageBox.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <QCoreApplication>
#include <QSettings>

#include <algorithm>

namespace kvon {

// These ids are base names of view files. The id "default_view" is not the fallback: VIEW_DEFAULT
// has the same value as VIEW_ENGINEERING and is used when no stored view can be activated.
const char* VIEW_CONCEPTUAL = "default_view";
const char* VIEW_ENGINEERING = "engineering_view";
const char* VIEW_DEFAULT = "engineering_view";

namespace {

using Platform::Properties::Property;

const char* const designViewModuleSettingsUri = "gui://DesignViewModule";
const char* const designViewModuleActiveKey = "activeDesignView";

std::wstring designViewModuleWayPointName(DesignViewModule::SkeltWayPoint kind)
{
    switch (kind) {
    case DesignViewModule::ViewChanged:
        return L"Pravo.Views.ViewChanged";
    case DesignViewModule::ContoursChangedByView:
        return L"Pravo.Views.ContoursChangedByView";
    case DesignViewModule::ContoursChangedByUI:
        return L"Pravo.Views.ContoursChangedByUI";
    case DesignViewModule::SessionEnd:
        return L"Pravo.Views.SessionEnd";
    }
    return std::wstring();
}

// Integers are tested before numbers in general, so that they are sent as whole numbers and not as
// doubles. Null, arrays and objects add no attribute.
void designViewModuleAddDom(Analytics::Waypoint& waypoint, const std::wstring& key, const Dom& value)
{
    if (value.isBool())
        waypoint.addAttribute(key, value.asBool());
    else if (value.isInt())
        waypoint.addAttribute(key, static_cast<long long>(value.asInt()));
    else if (value.isNumber())
        waypoint.addAttribute(key, value.asDouble());
    else if (value.isString())
        waypoint.addAttribute(key, Utf8ToW(value.asString()));
}

} // namespace

// The config model and the IO take the registry's raw pointer, so the class has to declare
// m_registry before them: members are initialised in the order of declaration, not of this list.
DesignViewModule::DesignViewModule()
    : m_registry(std::make_unique<DesignViewAttributes>())
    , m_configModel(std::make_unique<DesignViewConfigModel>(m_registry.get()))
    , m_io(std::make_unique<DesignViewIO>(m_registry.get()))
    , m_viewRemovable(std::make_unique<Property>(nullptr, "ViewRemovable", Dom(false), Property::ReadWrite))
    , m_viewResetable(std::make_unique<Property>(nullptr, "ViewResetable", Dom(false), Property::ReadWrite))
{
}

// The registry goes last because the IO, the config model and the views were built with a pointer
// to it.
DesignViewModule::~DesignViewModule()
{
    m_activeView = nullptr;
    m_viewResetable.reset();
    m_viewRemovable.reset();
    m_io.reset();
    m_configModel.reset();
    m_views.clear();
    m_registry.reset();
}

DesignViewConfigModel* DesignViewModule::configModel() const
{
    return m_configModel.get();
}

DesignViewModule* DesignViewModule::Create()
{
    return new DesignViewModule;
}

// The search ends at the first module of this class; while that one is not loaded the answer is
// null, even if the session exists.
DesignViewModule* DesignViewModule::Get()
{
    const ISession* session = ISession::GetSession(KvonModelSession::SessionType);
    if (!session)
        return nullptr;
    for (ISessionModule* module : session->getModules())
        if (auto* designViews = dynamic_cast<DesignViewModule*>(module))
            return designViews->isLoaded() ? designViews : nullptr;
    return nullptr;
}

QString DesignViewModule::tr(const char* text, const char* disambiguation, int count)
{
    return QCoreApplication::translate("DesignViewModule", text, disambiguation, count);
}

QString DesignViewModule::trUtf8(const char* text, const char* disambiguation, int count)
{
    return QCoreApplication::translate("DesignViewModule", text, disambiguation, count);
}

DesignView* DesignViewModule::getDesignView(const std::string& id) const
{
    for (const auto& view : m_views)
        if (view->id() == id)
            return view.get();
    return nullptr;
}

bool DesignViewModule::activateDesignView(const std::string& id)
{
    DesignView* view = getDesignView(id);
    if (!view)
        return false;
    activateDesignView(view);
    return true;
}

// Does nothing for null or for the view that is already active, so neither signal is sent then.
// Listeners of the first signal and of the two properties still find the old view active.
void DesignViewModule::activateDesignView(DesignView* view)
{
    if (!view || view == m_activeView)
        return;
    designViewAboutToChange.emit(true, m_activeView, view);
    m_viewRemovable->setValue(Dom(view->isCustomView()));
    m_viewResetable->setValue(Dom(!view->isCustomView()));
    if (m_activeView)
        m_activeView->deactivate();
    DesignView* previous = m_activeView;
    // Set before activate() runs, so code that asks for the active view during the activation gets
    // the new one.
    m_activeView = view;
    view->activate();
    designViewChanged.emit(true, previous, m_activeView);
}

// Not a plain getter: with no active view it activates the default one, signals included. Null
// remains possible when the list has no view of that id.
DesignView* DesignViewModule::getActiveDesignView()
{
    if (!m_activeView)
        activateDesignView(getDesignView(VIEW_DEFAULT));
    return m_activeView;
}

// The base name goes through the translation too; a name without a translation comes back
// unchanged. The existing display names are collected first, as IsNameUnique compares the text
// with them.
std::string DesignViewModule::getDefaultNameForCustomView(std::string name) const
{
    std::vector<std::wstring> names;
    for (const auto& view : m_views)
        names.push_back(Utf8ToW(view->getDisplayName()));
    const std::string base = name.empty() ? std::string("Custom View") : name;
    std::wstring text = tr(base.c_str()).toStdWString();
    StringUtils::IsNameUnique(names, text, true);
    return ToUtf8(text);
}

// The new view goes behind the last custom view and in front of the first preset. With custom
// priorities 0, 1 and 4 followed by presets, `position` is index 3, the view before it has 4, and
// the new one gets 5. With no custom view yet the priority is 0.
DesignView* DesignViewModule::createCustomViewBase(DesignView* base, std::string name)
{
    if (!base)
        return nullptr;
    const auto position = std::find_if(m_views.begin(), m_views.end(),
                                       [](const auto& view) { return !view->isCustomView(); });
    const int priority =
        (position != m_views.end() && position != m_views.begin()) ? (*(position - 1))->priority() + 1 : 0;
    auto view = std::make_unique<DesignView>(*base);
    view->setDisplayName(getDefaultNameForCustomView(std::move(name)));
    view->setPriority(priority);
    m_io->saveDesignView(view.get());
    // Taken before the move empties `view`; the list's unique_ptr keeps the object at this
    // address. The signal follows the insertion, so listeners can already find the view by its id.
    DesignView* created = view.get();
    m_views.insert(position, std::move(view));
    customViewCreated.emit(true, created);
    return created;
}

void DesignViewModule::createCustomView(DesignView* base)
{
    if (DesignView* view = createCustomViewBase(base, std::string()))
        activateDesignView(view);
    showViewOptionsPanel();
}

// The id is taken by value because it is still needed for the signal after the view, and with it
// the view's own id string, has been destroyed.
bool DesignViewModule::removeCustomView(std::string id)
{
    const auto found =
        std::find_if(m_views.begin(), m_views.end(), [&id](const auto& view) { return view->id() == id; });
    if (found == m_views.end() || !(*found)->isCustomView() || !m_io->removeCustomFile(found->get()))
        return false;
    const size_t i = static_cast<size_t>(found - m_views.begin());
    if (found->get() == m_activeView) {
        // The next view takes over at the front of the list, the one before
        // further down; both only when that position exists, so the active
        // view never points at the removed one.
        const size_t next = (i == 0 || i == 1) ? i + 1 : i - 1;
        // With three views, removing index 0 activates 1, removing 1 activates 2 and removing 2
        // activates 1. With two views, removing index 1 makes `next` 2, which does not exist, so
        // index 0 takes over. A single view has no successor and is handled below.
        if (next < m_views.size())
            activateDesignView(m_views[next].get());
        else if (i > 0)
            activateDesignView(m_views[i - 1].get());
        if (m_activeView == m_views[i].get()) {
            m_activeView->deactivate();
            m_activeView = nullptr;
        }
    }
    m_views.erase(m_views.begin() + static_cast<std::ptrdiff_t>(i));
    customViewRemoved.emit(true, id);
    return true;
}

bool DesignViewModule::renameCustomView(const std::string& id, const std::string& name)
{
    DesignView* view = getDesignView(id);
    if (!view || !view->isCustomView())
        return false;
    if (name.empty())
        return false; // the current name again, which a rename refuses
    return view->setDisplayName(name);
}

// True also when the user cancels, since that is no failure. The user file goes first: if it
// cannot be removed, the view keeps its values and stays in step with the file.
bool DesignViewModule::resetDefaultView(DesignView* view)
{
    if (!view || view->isCustomView())
        return false;
    const QString question =
        tr("Are you sure you want to reset \"%1\"?").arg(QString::fromStdString(view->getDisplayName()));
    uiplatform::ModalMessageBox box(question.toStdString(), 0x11, true, std::wstring(), std::wstring());
    box.setButtonText(uiplatform::StandardButton::OK, tr("Reset").toStdString());
    if (box.show() != uiplatform::StandardButton::OK)
        return true;
    if (m_io->hasCustomFile(view) && !m_io->removeCustomFile(view))
        return false;
    view->resetToDefault();
    return true;
}

void DesignViewModule::showViewOptionsPanel()
{
    if (uiplatform::DesignViewContext* context = getViewOptionsPanelContext())
        context->showPanel();
}

// The context belongs to the registered feature, so the pointer must not be kept beyond onUnload,
// which unregisters it. Null while there is no such feature.
uiplatform::DesignViewContext* DesignViewModule::getViewOptionsPanelContext() const
{
    const std::shared_ptr<uiplatform::DesignViewFeature> feature = uiplatform::DesignViewFeature::Get();
    return feature ? feature->getContext() : nullptr;
}

// Without user settings no view is activated here; the first getActiveDesignView then does it. A
// stored id whose view no longer exists falls back to the default view.
bool DesignViewModule::loadSettings()
{
    QSettings* settings = uiplatform::service::UIPlatform::UserSettings();
    if (!settings)
        return false;
    const uiplatform::widget::UISettings ui(designViewModuleSettingsUri, *settings);
    const std::string id = ui.loadString(designViewModuleActiveKey, std::string(VIEW_DEFAULT));
    if (!activateDesignView(id))
        activateDesignView(std::string(VIEW_DEFAULT));
    trackUsage(ContoursChangedByView);
    return true;
}

// Offers each view to saveDesignView, which returns at once for those without changes. Asking for
// the active view can activate the default one.
void DesignViewModule::storeSettings()
{
    QSettings* settings = uiplatform::service::UIPlatform::UserSettings();
    if (!settings)
        return;
    uiplatform::widget::UISettings ui(designViewModuleSettingsUri, *settings);
    const DesignView* active = getActiveDesignView();
    ui.storeString(designViewModuleActiveKey, active ? active->id() : std::string(VIEW_DEFAULT));
    for (const auto& view : m_views)
        m_io->saveDesignView(view.get());
}

// The waypoint is sent in each case, with fewer attributes when no view is active. A ViewChanged
// call also raises the counter that SessionEnd reports, so it must be made once per switch.
void DesignViewModule::trackUsage(SkeltWayPoint kind)
{
    const std::wstring name = designViewModuleWayPointName(kind);
    Analytics::Waypoint waypoint(name, name + L".STATE");
    const DesignView* active = m_activeView;
    switch (kind) {
    case ViewChanged:
        if (active)
            waypoint.addAttribute(L"Pravo.Views.ViewChanged.Name", Utf8ToW(active->getDisplayName()));
        ++m_numSwitches;
        break;
    case ContoursChangedByView:
    case ContoursChangedByUI: {
        if (!active)
            break;
        waypoint.addAttribute(L"Pravo.Views.Contours.ViewName", Utf8ToW(active->getDisplayName()));
        const KvonApplication* app = KvonApplication::Instance();
        if (app)
            waypoint.addAttribute(L"Pravo.Views.Contours.UnitCulture",
                                  Utf8ToW(UnitConverter::UnitCultureToEnglish(app->GetUnitCulture())));
        // Pairs the reported name with the attribute id that supplies the value: the third row
        // sends terrain_contour_linecolor as "Pravo.Views.Contours.LineColor".
        static const char* const table[][2] = {
            {"DisplayContours", "terrain_display_contours"},
            {"LineThickness", "terrain_contour_linethickness"},
            {"LineColor", "terrain_contour_linecolor"},
            {"ShadowThickness", "terrain_contour_shadowthickness"},
            {"ShadowColor", "terrain_contour_shadowcolor"},
            {"MajorInterval", "terrain_contour_major_interval"},
            {"MinorInterval", "terrain_contour_minor_interval"},
            {"CustomIntervalRange", "terrain_contour_custom_interval_range"},
            {"DisplayText", "terrain_contour_display_elevationtext"},
            {"TextColor", "terrain_contour_elevationtext_color"},
            {"TextSize", "terrain_contour_elevationtext_size"},
            {"TextOutlineColor", "terrain_contour_elevationtext_outlinecolor"},
            {"TextOutlineThickness", "terrain_contour_elevationtext_outlinethickness"},
            {"TextMultiplicity", "terrain_contour_elevationtext_multiplicity"},
        };
        for (const auto& row : table)
            designViewModuleAddDom(waypoint, L"Pravo.Views.Contours." + Utf8ToW(row[0]), active->getValue(row[1]));
        break;
    }
    case SessionEnd: {
        waypoint.addAttribute(L"Pravo.Views.SessionEnd.NameActiveView",
                              Utf8ToW(active ? active->getDisplayName() : std::string()));
        waypoint.addAttribute(L"Pravo.Views.SessionEnd.NumSwitches", static_cast<long long>(m_numSwitches));
        const long long custom = std::count_if(m_views.begin(), m_views.end(),
                                               [](const auto& view) { return view->isCustomView(); });
        waypoint.addAttribute(L"Pravo.Views.SessionEnd.NumCustomViews", custom);
        break;
    }
    }
    Analytics::WaypointReached(waypoint);
}

// The feature is registered first because the panel's context is looked up through it, and the
// panel is created last, when the views are loaded and one may be active.
void DesignViewModule::onLoad()
{
    if (uiplatform::service::UIPlatform::IsInitialized())
        uiplatform::service::UIPlatform::Instance().registerFeature(std::make_shared<uiplatform::DesignViewFeature>());
    m_activeView = nullptr;
    m_views = m_io->loadDesignViews(true);
    loadSettings();
    if (uiplatform::DesignViewContext* context = getViewOptionsPanelContext())
        context->createPanel(m_configModel.get());
    // Reset after the stored view was activated, so a switch counted while loading does not appear
    // in the session's total.
    m_numSwitches = 0;
}

// The signal comes first, while the views still exist and listeners can let go of them. The usage
// report and the settings read the active view and the list, so both must run before these are
// cleared.
void DesignViewModule::onUnload()
{
    unloading.emit(true);
    trackUsage(SessionEnd);
    storeSettings();
    // The panel and its view model are bound to the settings: they go
    // before the attributes do.
    if (uiplatform::service::UIPlatform::IsInitialized())
        uiplatform::service::UIPlatform::Instance().unregisterFeature(uiplatform::DesignViewFeature::FEATURE_NAME);
    // The views go with the attributes they follow; nothing must point at them.
    m_activeView = nullptr;
    m_registry->clear();
    m_views.clear();
}

} // namespace kvon
