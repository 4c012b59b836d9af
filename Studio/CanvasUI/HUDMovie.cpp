/*
 * Builds the HUD column as Qt widgets, a search field above a stack of panels, and exposes it as a
 * table of named functions that take Dom arguments. Calls come in through that table and are
 * passed to a panel, the object cards or the stored command states; user actions go back out as
 * commands posted from the event loop. Panels are found by name, made on first load and kept
 * hidden until shown. Stored sizes, the reserved right edge and the display scale feed the
 * placement, which must be redone after each change of panel visibility or size.
 */
#include "HUDMovie.h"

#include <Studio/CanvasUI/CanvasToolbarMovie.h>
#include <Studio/CanvasUI/HUDContentBrowserPanel.h>
#include <Studio/CanvasUI/HUDDensitySliderPanel.h>
#include <Studio/CanvasUI/HUDPanel.h>
#include <Studio/CanvasUI/HUDSearchPanel.h>
#include <Studio/CanvasUI/HUDStoryboardPanel.h>
#include <Studio/CanvasUI/ItemSavePanelHUDPanel.h>
#include <Studio/CanvasUI/ObjectCardHost.h>

#include <Oriv_Flarex/FlarexMovieRegistry.h>
#include <Oriv_Platform/Log.h>

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPropertyAnimation>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace kvon {

namespace {

const char* const kHudMovieSearchCommand = "action_Edit_Search";
// These three names select the concrete class in loadPanel, justify the casts in the typed
// accessors and mark the panels that removePanel only hides.
const char* const kHudMovieSearchPanel = "Search.swf";
const char* const kHudMovieBrowserPanel = "ContentBrowser.swf";
const char* const kHudMoviePlayerPanel = "StoryboardPlayer.swf";

// Lets a function be called with one bare value or with an array: a bare value counts as argument
// 0. An index past the end yields a shared empty Dom, so callers read a default instead of testing
// the size. The static object is what makes returning a reference possible.
const Dom& hudMovieArgument(const Dom& arguments, size_t index)
{
    static const Dom none;
    if (arguments.isArray())
        return index < arguments.size() ? arguments[index] : none;
    return index == 0 ? arguments : none;
}

// A value that is not a string reads as empty text, which the callers that need a name or an id
// treat as nothing to do.
std::string hudMovieText(const Dom& arguments, size_t index)
{
    const Dom& value = hudMovieArgument(arguments, index);
    return value.isString() ? value.asString() : std::string();
}

// Bounds the number before narrowing it, so that a huge 64-bit value cannot wrap: 250000 becomes
// 100000 and -250000 becomes -100000. A missing argument reads 0.
int hudMovieInt(const Dom& arguments, size_t index)
{
    const int64_t value = hudMovieArgument(arguments, index).asInt(0);
    return static_cast<int>(std::max<int64_t>(std::min<int64_t>(value, 100000), -100000));
}

// Set on the movie, these rules reach its child widgets as well. Frames are matched by the dynamic
// property hudPanel or by the object name HUDSearchBar, so renaming the bar in the constructor
// would lose its background.
const char* const kHudMovieStyle = R"(
QFrame[hudPanel="true"], QFrame#HUDSearchBar { background: rgba(38, 42, 48, 235); border: 1px solid rgb(70, 74, 80);
                                               border-radius: 6px; }
QLabel, QToolButton { color: rgb(220, 224, 228); background: transparent; border: none; }
QToolButton { padding: 2px 4px; border-radius: 4px; }
QToolButton:hover { background: rgba(5, 110, 132, 140); }
QToolButton:focus { border: 1px solid rgb(64, 170, 190); }
QToolButton:checked { background: rgb(5, 110, 132); }
QLineEdit, QComboBox, QListWidget { color: rgb(220, 224, 228); background: rgb(28, 31, 36);
                                    border: 1px solid rgb(70, 74, 80); border-radius: 4px; padding: 3px; }
QLineEdit:focus, QComboBox:focus, QListWidget:focus { border: 1px solid rgb(64, 170, 190); }
QListWidget::item:selected { background: rgb(5, 110, 132); }
QComboBox QAbstractItemView { color: rgb(220, 224, 228); background: rgb(38, 42, 48); }
)";

// The map is a function-local static because panels register themselves from static initialisers
// in other source files, whose order is not fixed. It is created on first use, whichever comes
// first.
std::map<std::string, HUDMovie::PanelFactory>& hudMoviePanelFactories()
{
    static std::map<std::string, HUDMovie::PanelFactory> factories;
    return factories;
}

} // namespace

HUDMovie::HUDMovie(QWidget* parent) : FlarexMovie(MOVIE, parent)
{
    setStyleSheet(QLatin1String(kHudMovieStyle));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("HUDSearchBar"));
    auto* barLayout = new QVBoxLayout(bar);
    barLayout->setContentsMargins(6, 6, 6, 6);
    m_searchField = new QLineEdit(bar);
    m_searchField->setObjectName(QStringLiteral("SearchField"));
    m_searchField->setPlaceholderText(tr("Search"));
    m_searchField->setToolTip(tr("Search keyword."));
    m_searchField->setClearButtonEnabled(true);
    m_searchField->installEventFilter(this);
    barLayout->addWidget(m_searchField);
    layout->addWidget(bar);

    // Panels go into their own layout, above the stretch, so one loaded later still lands below
    // the search bar and the earlier panels.
    m_panelLayout = new QVBoxLayout;
    m_panelLayout->setSpacing(6);
    layout->addLayout(m_panelLayout);
    layout->addStretch(1);

    connect(m_searchField, &QLineEdit::returnPressed, this, [this] {
        const QString keyword = m_searchField->text().trimmed();
        if (keyword.isEmpty())
            return;
        // The panel is asked for before the search is posted, so that it is on its way up when
        // results arrive. A blank keyword has already returned and starts nothing.
        openSearchPanel();
        Dom arguments = Dom::Array();
        arguments.append(keyword.toUtf8().toStdString());
        postCommand("ID_Search_Start", arguments);
    });

    // F6 belongs to the window's Resume Generation: Find is no window command's.
    auto* focus = new QShortcut(QKeySequence::Find, this);
    focus->setContext(Qt::WindowShortcut);
    const auto focusField = [this] {
        if (isVisible())
            m_searchField->setFocus(Qt::ShortcutFocusReason);
    };
    // Qt emits activatedAmbiguously instead of activated when another shortcut in reach has the
    // same keys. Connecting both keeps Find working then.
    connect(focus, &QShortcut::activated, this, focusField);
    connect(focus, &QShortcut::activatedAmbiguously, this, focusField);

    // The HUD's own panels are there from the start, hidden.
    for (const char* name : {kHudMovieSearchPanel, kHudMovieBrowserPanel, kHudMoviePlayerPanel})
        loadPanel(name);
    // The cards stand over the view the movie plays on, not inside its column.
    m_objectCards = new ObjectCardHost([this]() -> QWidget* { return parentWidget(); }, this);
    // The functions come after the three built-in panels and the card host, because their handlers
    // use those pointers without testing for null.
    addFunctions();
    addObjectCardFunctions();
}

HUDMovie::~HUDMovie() = default;

// Can be called repeatedly: a name already registered is left alone. The factory makes the movie
// without a parent, which is why the card host asks for the parent widget at each use instead of
// keeping it.
void HUDMovie::Register()
{
    if (FlarexMovieRegistry::contains(MOVIE))
        return;
    FlarexMovieRegistry::registerMovie(MOVIE, []() -> FlarexMovie* { return new HUDMovie; });
}

// A later factory replaces an earlier one of the same name, and an empty one removes the entry.
// Panels already loaded are not affected, since the map is read only when a panel is made.
void HUDMovie::RegisterPanel(const std::string& name, PanelFactory factory)
{
    if (factory)
        hudMoviePanelFactories()[name] = std::move(factory);
    else
        hudMoviePanelFactories().erase(name);
}

void HUDMovie::addObjectCardFunctions()
{
    const auto text = [](const Dom& arguments, size_t index) {
        return QString::fromStdString(hudMovieText(arguments, index));
    };
    addFunction("ShowObjectCard", [this, text](const Dom& arguments, Dom*) {
        m_objectCards->showCard(text(arguments, 0), text(arguments, 1), text(arguments, 2), text(arguments, 3),
                                text(arguments, 4), hudMovieText(arguments, 5), hudMovieText(arguments, 6));
    });
    // Accepts exactly six or seven arguments and ignores other counts. The seventh is an optional
    // flag that reads false when left out.
    addFunction("AddOrUpdateObjectCardSection", [this, text](const Dom& arguments, Dom*) {
        if (!arguments.isArray() || (arguments.size() != 6 && arguments.size() != 7))
            return;
        m_objectCards->addOrUpdateSection(text(arguments, 0), text(arguments, 1), text(arguments, 2),
                                          text(arguments, 3), hudMovieText(arguments, 4), hudMovieText(arguments, 5),
                                          arguments.size() == 7 && arguments[size_t(6)].asBool(false));
    });
    addFunction("RemoveObjectCardSection", [this, text](const Dom& arguments, Dom*) {
        m_objectCards->removeSection(text(arguments, 0), text(arguments, 1));
    });
    addFunction("RemoveObjectCard",
                [this, text](const Dom& arguments, Dom*) { m_objectCards->removeCard(text(arguments, 0)); });
    // Cards never fade here: nothing to turn off.
    addFunction("DisableObjectCardFadeOut", [](const Dom&, Dom*) {});
    addFunction("GetObjectCardGeometry", [this, text](const Dom& arguments, Dom* result) {
        if (result)
            *result = Dom(m_objectCards->geometry(text(arguments, 0)).toStdString());
    });
    addFunction("SetObjectCardGeometry", [this, text](const Dom& arguments, Dom*) {
        m_objectCards->setGeometry(text(arguments, 0), text(arguments, 1));
    });
}

void HUDMovie::addFunctions()
{
    // The getters write through the result pointer only when the caller passed one; the setters
    // take one text argument, in the form the matching getter returns.
    addFunction("SetPanelGeometries",
                [this](const Dom& arguments, Dom*) { setPanelGeometries(hudMovieText(arguments, 0)); });
    addFunction("GetPanelGeometries", [this](const Dom&, Dom* result) {
        if (result)
            *result = Dom(panelGeometries());
    });
    addFunction("SetWidgetState", [this](const Dom& arguments, Dom*) { setWidgetState(hudMovieText(arguments, 0)); });
    addFunction("GetWidgetState", [this](const Dom&, Dom* result) {
        if (result)
            *result = Dom(widgetState());
    });
    addFunction("TogglePanel", [this](const Dom& arguments, Dom*) {
        showPanel(hudMovieText(arguments, 0), hudMovieArgument(arguments, 1).asBool(false), hudMovieInt(arguments, 2),
                  hudMovieInt(arguments, 3));
    });
    // A panel docked along the view's right edge (the property stack) would
    // cover the display and whatever slides in, such as the content browser.
    addFunction("SetReservedRight", [this](const Dom& arguments, Dom*) {
        // A negative width would push the column past the canvas edge, so it is raised to 0. The
        // cards get the same value, to keep clear of the same strip.
        m_reservedRight = qMax(0, hudMovieInt(arguments, 0));
        m_objectCards->setReservedRight(m_reservedRight);
        replace();
    });
    addFunction("SwitchPanelVisibility", [this](const Dom& arguments, Dom*) {
        const std::string name = hudMovieText(arguments, 0);
        showPanel(name, !isPanelShown(name), hudMovieInt(arguments, 1), hudMovieInt(arguments, 2));
    });
    // A panel loaded on request comes up at the caller's size, as a shown
    // panel would; "LoadWidget" only loads.
    const auto load = [this](const Dom& arguments, Dom*) {
        const std::string name = hudMovieText(arguments, 0);
        if (name.empty())
            return;
        showPanel(name, true, hudMovieInt(arguments, 1), hudMovieInt(arguments, 2));
        if (!panel(name))
            return;
        // Reported from the event loop, as a movie that loads a panel would.
        Dom loaded = Dom::Array();
        // Also posted when the panel was loaded before, so a caller waiting for this report gets
        // one for each request with a panel name.
        loaded.append(name);
        postCommand("HUD_PanelLoaded", loaded);
    };
    addFunction("LoadPanel", load);
    addFunction("LoadWidget", [this](const Dom& arguments, Dom*) { loadPanel(hudMovieText(arguments, 0)); });
    addFunction("RemoveWidget", [this](const Dom& arguments, Dom*) { removePanel(hudMovieText(arguments, 0)); });
    const auto isPanel = [this](const Dom& arguments, Dom* result) {
        if (result)
            *result = Dom(panel(hudMovieText(arguments, 0)) != nullptr);
    };
    addFunction("IsPanel", isPanel);
    addFunction("IsWidget", isPanel);
    addFunction("CallWidgetFunction", [this](const Dom& arguments, Dom*) {
        const std::string name = hudMovieText(arguments, 0);
        const std::string function = hudMovieText(arguments, 1);
        // The first two arguments name the panel and its function; the rest move down to start at
        // 0. ["ImagePicker.swf", "hide", 1, 2] calls "hide" with [1, 2]. An unloaded panel is not
        // loaded for the call, only logged.
        Dom rest = Dom::Array();
        for (size_t i = 2; arguments.isArray() && i < arguments.size(); ++i)
            rest.append(arguments[i]);
        HUDPanel* target = panel(name);
        if (!target || !target->callFunction(function, rest))
            KVON_LOG(Log::Warning, "The panel " << name << " has no function " << function);
    });

    addFunction("AddCommand", [this](const Dom& arguments, Dom*) {
        const std::string id = hudMovieText(arguments, 0);
        if (id.empty())
            return;
        // Adding an id again updates the same entry and keeps its last state and value. Left-out
        // flags read as not checkable, not checked and enabled.
        Command& command = m_commands[id];
        command.label = hudMovieText(arguments, 1);
        command.tooltip = hudMovieText(arguments, 2);
        command.icon = hudMovieText(arguments, 3);
        command.checkable = hudMovieArgument(arguments, 4).asBool(false);
        command.checked = hudMovieArgument(arguments, 5).asBool(false);
        command.enabled = hudMovieArgument(arguments, 6).asBool(true);
    });
    addFunction("AddNumericControl", [this](const Dom& arguments, Dom*) {
        const std::string id = hudMovieText(arguments, 0);
        if (id.empty())
            return;
        Command& command = m_commands[id];
        command.numeric = true;
        command.label = hudMovieText(arguments, 1);
        command.tooltip = hudMovieText(arguments, 2);
        command.minimum = hudMovieArgument(arguments, 3).asDouble(0.0);
        command.maximum = hudMovieArgument(arguments, 4).asDouble(0.0);
        command.value = hudMovieArgument(arguments, 5).asDouble(0.0);
        // The player panel has its own slider, so the range must be handed on when this control is
        // added.
        if (id == "ID_Storyboard_Control")
            storyboardPlayer()->setRange(command.minimum, command.maximum, command.value);
    });
    addFunction("SetCommandState", [this](const Dom& arguments, Dom*) {
        const std::string id = hudMovieText(arguments, 0);
        // A state for an id that was not added before is dropped, so AddCommand or
        // AddNumericControl must come first.
        const auto found = m_commands.find(id);
        if (id.empty() || found == m_commands.end())
            return;
        Command& command = found->second;
        const Dom& state = hudMovieArgument(arguments, 1);
        command.state = state;
        // The type of the value decides its meaning: a bool sets the checked mark, a number sets
        // the value, and anything else is only kept as the raw state. For "ID_Storyboard_Control",
        // 12.5 becomes the value and moves the player to 12.5, while true leaves the player alone.
        if (state.isBool())
            command.checked = state.asBool(false);
        else if (state.isNumber())
            command.value = state.asDouble(0.0);
        if (id == "ID_Storyboard_Play" && state.isBool())
            storyboardPlayer()->setPlaying(command.checked);
        else if (id == "ID_Storyboard_Control" && state.isNumber())
            storyboardPlayer()->setTime(command.value);
        else if (id == HUDDensitySliderPanel::COMMAND && state.isNumber())
            if (auto* density = static_cast<HUDDensitySliderPanel*>(panel(HUDDensitySliderPanel::PANEL)))
                density->setValue(command.value);
    });
    addFunction("CommandsRegistered", [this](const Dom&, Dom*) { m_commandsRegistered = true; });

    addFunction("UpdateStoryboards",
                [this](const Dom& arguments, Dom*) { storyboardPlayer()->setStoryboards(arguments); });
    addFunction("UpdateProposalsList", [this](const Dom& arguments, Dom*) {
        // The proposals arrive as JSON text inside a string. Text that does not give an array
        // leaves an empty list, so the member is an array after each call.
        m_proposals = Dom::FromJson(hudMovieText(arguments, 0));
        if (!m_proposals.isArray())
            m_proposals = Dom::Array();
    });

    addFunction("UpdateSearchCategoryList",
                [this](const Dom& arguments, Dom*) { searchPanel()->setCategories(arguments); });
    addFunction("SetSearchResults", [this](const Dom& arguments, Dom*) { searchPanel()->setResults(arguments); });
    addFunction("SetSearchSummary", [this](const Dom& arguments, Dom*) { searchPanel()->setSummary(arguments); });

    addFunction("InitStyleCollection",
                [this](const Dom& arguments, Dom*) { contentBrowser()->initStyleCollection(arguments); });
    addFunction("LoadStyles", [this](const Dom& arguments, Dom*) { contentBrowser()->loadStyles(arguments); });
    addFunction("LoadContentStyles",
                [this](const Dom& arguments, Dom*) { contentBrowser()->loadContentStyles(arguments); });
    addFunction("SetStyleView", [this](const Dom& arguments, Dom*) { contentBrowser()->setStyleView(arguments); });
    addFunction("RemoveStyles", [this](const Dom& arguments, Dom*) { contentBrowser()->removeStyles(arguments); });
    addFunction("RemoveCatalogs",
                [this](const Dom& arguments, Dom*) { contentBrowser()->removeCatalogs(arguments); });
    addFunction("SetStyleFacets", [this](const Dom& arguments, Dom*) { contentBrowser()->setStyleFacets(arguments); });
    addFunction("SetActiveStyle", [this](const Dom& arguments, Dom*) { contentBrowser()->setActiveStyle(arguments); });
    addFunction("EmitDoubleClickedStyle",
                [this](const Dom& arguments, Dom*) { contentBrowser()->markDoubleClicked(arguments); });
    addFunction("SetStyleFilter", [this](const Dom& arguments, Dom*) { contentBrowser()->setFilter(arguments); });
    addFunction("SetContentBrowserTitle",
                [this](const Dom& arguments, Dom*) { contentBrowser()->setBrowserTitle(arguments); });
    addFunction("SetContentBrowserCloseBtnTooltip",
                [this](const Dom& arguments, Dom*) { contentBrowser()->setCloseTooltip(arguments); });
}

// Returns null for a name that is not loaded. A name occurs at most once, because loadPanel
// returns the existing panel instead of making a second.
HUDPanel* HUDMovie::panel(const std::string& name) const
{
    for (HUDPanel* loaded : m_panels)
        if (loaded->name() == name)
            return loaded;
    return nullptr;
}

// The cast holds because loadPanel makes this class for this name before looking at registered
// factories, and removePanel keeps the panel in the list. The two accessors below rest on the same
// rule.
HUDSearchPanel* HUDMovie::searchPanel() const
{
    return static_cast<HUDSearchPanel*>(panel(kHudMovieSearchPanel));
}

HUDContentBrowserPanel* HUDMovie::contentBrowser() const
{
    return static_cast<HUDContentBrowserPanel*>(panel(kHudMovieBrowserPanel));
}

HUDStoryboardPanel* HUDMovie::storyboardPlayer() const
{
    return static_cast<HUDStoryboardPanel*>(panel(kHudMoviePlayerPanel));
}

// Asks for the panel's own hidden flag, not isVisible, so a panel that was shown still counts as
// shown while the whole movie is hidden.
bool HUDMovie::isPanelShown(const std::string& name) const
{
    const HUDPanel* found = panel(name);
    return found && !found->isHidden();
}

// Returns null for an unknown id. The pointer leads into the map, where adding other commands does
// not move it.
const HUDMovie::Command* HUDMovie::command(const std::string& id) const
{
    const auto found = m_commands.find(id);
    return found == m_commands.end() ? nullptr : &found->second;
}

// Returns the loaded panel or makes one, hidden; showing it is up to showPanel. The built-in names
// win over a registered factory, and a name without either, or a factory that returns null, gets a
// plain HUDPanel. Null comes back only for an empty name.
HUDPanel* HUDMovie::loadPanel(const std::string& name)
{
    if (name.empty())
        return nullptr;
    if (HUDPanel* loaded = panel(name))
        return loaded;
    HUDPanel* made = nullptr;
    bool generic = false;
    const auto factory = hudMoviePanelFactories().find(name);
    if (name == kHudMovieSearchPanel)
        made = new HUDSearchPanel(this, this);
    else if (name == kHudMovieBrowserPanel)
        made = new HUDContentBrowserPanel(this, this);
    else if (name == kHudMoviePlayerPanel)
        made = new HUDStoryboardPanel(this, this);
    else if (name == ItemSavePanelHUDPanel::PANEL)
        made = new ItemSavePanelHUDPanel(this, this);
    else if (factory != hudMoviePanelFactories().end())
        made = factory->second(this, this);
    if (!made) {
        made = new HUDPanel(this, name, this);
        generic = true;
    }
    made->hide();
    made->setDisplayScale(displayScale());
    // A size restored before the panel existed is applied now; setPanelGeometries can resize only
    // the panels that are loaded.
    const auto stored = m_storedSizes.find(name);
    if (stored != m_storedSizes.end())
        made->setPanelSize(stored->second.first, stored->second.second);
    made->installEventFilter(this);
    connect(made, &HUDPanel::layoutChanged, this, [this] { replace(); });
    // The other panels close through their own commands.
    if (name == kHudMovieSearchPanel)
        connect(made, &HUDPanel::closeRequested, this, [this] { closeSearchPanel(); });
    else if (name == kHudMoviePlayerPanel || generic)
        connect(made, &HUDPanel::closeRequested, this, [this, made] { showPanel(made->name(), false, 0, 0); });
    // The slider may load after its value was sent.
    if (name == HUDDensitySliderPanel::PANEL)
        if (const Command* density = command(HUDDensitySliderPanel::COMMAND))
            static_cast<HUDDensitySliderPanel*>(made)->setValue(density->value);
    m_panelLayout->addWidget(made);
    m_panels.push_back(made);
    return made;
}

// Showing loads the panel if needed, while hiding only looks it up, so hiding an unknown name
// creates nothing. Sizes are ignored when hiding, which is why such callers pass 0, 0.
void HUDMovie::showPanel(const std::string& name, bool show, int a, int b)
{
    if (name.empty())
        return;
    HUDPanel* target = show ? loadPanel(name) : panel(name);
    if (!target)
        return;
    // The caller's size counts until the user's stored one is there.
    if (show && m_storedSizes.count(name) == 0)
        target->setPanelSize(a, b);
    // Must be read before setVisible, which changes the answer. A panel that is already up is then
    // not slid in again.
    const bool opening = show && target->isHidden();
    target->setVisible(show);
    replace();
    if (opening)
        slideIn(target);
}

void HUDMovie::slideIn(HUDPanel* target)
{
    // The panel grows down from its title over a moment; the movie follows.
    for (QPropertyAnimation* running : target->findChildren<QPropertyAnimation*>(QString(), Qt::FindDirectChildrenOnly))
        running->stop();
    // The animation is a child of the panel, so it dies with it, and the loop above can find and
    // stop an earlier one. Two running at once would both write the maximum height.
    auto* slide = new QPropertyAnimation(target, "maximumHeight", target);
    slide->setDuration(160);
    slide->setStartValue(0);
    slide->setEndValue(qMax(1, target->sizeHint().height()));
    slide->setEasingCurve(QEasingCurve::OutCubic);
    connect(slide, &QPropertyAnimation::valueChanged, this, [this] { replace(); });
    // The last animated height would otherwise stay as a cap, and the panel could not grow with
    // later content. Qt does not emit finished for an animation stopped midway; the slide that
    // replaced it lifts the cap at its own end.
    connect(slide, &QPropertyAnimation::finished, this, [this, target] {
        target->setMaximumHeight(QWIDGETSIZE_MAX);
        replace();
    });
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

// An unknown name does nothing. Another panel leaves the list at once but is deleted from the
// event loop, since the request may come from one of its own handlers; loading the name again
// meanwhile makes a new panel.
void HUDMovie::removePanel(const std::string& name)
{
    const auto found = std::find_if(m_panels.begin(), m_panels.end(),
                                    [&name](const HUDPanel* loaded) { return loaded->name() == name; });
    if (found == m_panels.end())
        return;
    HUDPanel* gone = *found;
    m_panels.erase(found);
    // The HUD's own panels stay: their functions are the movie's.
    if (name == kHudMovieSearchPanel || name == kHudMovieBrowserPanel || name == kHudMoviePlayerPanel) {
        m_panels.push_back(gone);
        gone->hide();
        replace();
        return;
    }
    gone->hide();
    gone->deleteLater();
    replace();
}

void HUDMovie::openSearchPanel()
{
    if (isPanelShown(kHudMovieSearchPanel))
        return;
    // The window's search command, when the HUD was given it, shows the
    // panel and tells the search: its checked state stays true to the panel.
    const Command* search = command(kHudMovieSearchCommand);
    // The command is posted only while unchecked: raising it when checked would ask to close. In
    // that case, or when the command is unknown or disabled, the panel is shown directly, at 400
    // by 200 unless a size is stored.
    if (search && search->enabled && !search->checked)
        postCommand(kHudMovieSearchCommand, Dom::Array());
    else
        showPanel(kHudMovieSearchPanel, true, 400, 200);
}

// The mirror of openSearchPanel: the command is posted only while checked, otherwise the panel is
// just hidden. The checked mark is not flipped here; it follows SetCommandState.
void HUDMovie::closeSearchPanel()
{
    const Command* search = command(kHudMovieSearchCommand);
    if (search && search->enabled && search->checked)
        postCommand(kHudMovieSearchCommand, Dom::Array());
    else
        showPanel(kHudMovieSearchPanel, false, 0, 0);
}

// Puts the column at the top right, left of the reserved strip, and never gives a negative size.
// At scale 1 the margin is 8: on a 1200 by 800 canvas with 300 reserved and a hint of 400 by 200,
// right is 900 and the column starts at x 492, y 8.
QRect HUDMovie::placement(const QSize& canvas) const
{
    const int margin = qRound(8 * displayScale());
    const QSize hint = sizeHint();
    const int right = qMax(0, canvas.width() - m_reservedRight);
    const int width = qMax(0, qMin(hint.width(), right - 2 * margin));
    const int height = qMax(0, qMin(hint.height(), canvas.height() - 2 * margin));
    QRect placed(right - margin - width, margin, width, height);
    // A HUD grown by its panels (the search's) slides under the canvas
    // toolbar where it would lie over it: the toolbar's buttons stay in reach.
    // The bare search field stays up, clear of the view's cube below it.
    const bool grown = std::any_of(m_panels.begin(), m_panels.end(),
                                   [](const HUDPanel* shown) { return !shown->isHidden(); });
    if (const QWidget* view = grown ? parentWidget() : nullptr)
        for (const CanvasToolbarMovie* toolbar : view->findChildren<CanvasToolbarMovie*>()) {
            if (!toolbar->isVisibleTo(view))
                continue;
            const QRect bar(toolbar->parentWidget()->mapTo(view, toolbar->pos()), toolbar->size());
            if (!bar.intersects(placed))
                continue;
            // QRect::bottom is the last row inside the rectangle, hence the + 1. A toolbar
            // covering rows 0 to 39 gives a top of 48 at scale 1, and the height is cut to what is
            // left above the lower margin.
            const int top = bar.bottom() + 1 + margin;
            placed = QRect(placed.left(), top, width, qMax(0, qMin(hint.height(), canvas.height() - top - margin)));
        }
    return placed;
}

// Activating the layout first brings the size hint up to date, which placement relies on. Without
// a parent there is no canvas to fit, so the movie takes its own preferred size.
void HUDMovie::replace()
{
    if (layout())
        layout()->activate();
    if (QWidget* canvas = parentWidget())
        setGeometry(placement(canvas->size()));
    else
        adjustSize();
}

// Loaded panels are rescaled here, while later ones take the scale in loadPanel. The margin
// depends on the scale too, so the column is placed again.
void HUDMovie::displayScaleChanged(double scale)
{
    for (HUDPanel* loaded : m_panels)
        loaded->setDisplayScale(scale);
    replace();
}

// Watches the search field and the loaded panels. Focus in the field opens the search panel, and
// the event still goes on to the field.
bool HUDMovie::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_searchField && event->type() == QEvent::FocusIn)
        openSearchPanel();
    // Escape gives the keyboard back to the view and is consumed. Without a parent widget it
    // passes on as an ordinary key.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        if (QWidget* view = parentWidget()) {
            view->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    // A filter sees the event before the widget handles it, so the placement waits for the event
    // loop.
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
        QTimer::singleShot(0, this, [this] { replace(); });
    return FlarexMovie::eventFilter(watched, event);
}

// Stored sizes are written first and loaded panels over them, so a size kept for a panel that was
// not opened this time is carried on, and an open panel reports its current one. The text looks
// like {"Search.swf":[400,200]}.
std::string HUDMovie::panelGeometries() const
{
    Dom geometries = Dom::Object();
    for (const auto& stored : m_storedSizes) {
        Dom size = Dom::Array();
        size.append(stored.second.first);
        size.append(stored.second.second);
        geometries[stored.first] = size;
    }
    for (const HUDPanel* loaded : m_panels) {
        Dom size = Dom::Array();
        size.append(loaded->panelWidth());
        size.append(loaded->panelHeight());
        geometries[loaded->name()] = size;
    }
    return geometries.ToJson();
}

void HUDMovie::setPanelGeometries(const std::string& text)
{
    // Stored by an earlier run: anything that is not what we wrote is left out.
    const Dom geometries = Dom::FromJson(text);
    if (!geometries.isObject())
        return;
    for (const Dom::Member& member : geometries.objects()) {
        const std::string& name = member.first;
        const Dom& size = member.second;
        if (name.empty() || !size.isArray() || size.size() != 2 || !size[0].isInt() || !size[1].isInt())
            continue;
        // Read through the bounding helper, so a stored 250000 comes back as 100000. The size is
        // remembered even when the panel is not loaded, and from then on it outranks the sizes
        // callers pass to showPanel.
        const int width = hudMovieInt(size, 0);
        const int height = hudMovieInt(size, 1);
        m_storedSizes[name] = {width, height};
        if (HUDPanel* loaded = panel(name))
            loaded->setPanelSize(width, height);
    }
}

std::string HUDMovie::widgetState() const
{
    Dom folded = Dom::Array();
    for (const HUDPanel* loaded : m_panels)
        if (loaded->isFolded())
            folded.append(loaded->name());
    Dom state = Dom::Object();
    state["folded"] = folded;
    return state.ToJson();
}

// Only folds: a panel the text does not name keeps its state, and names that are not loaded are
// skipped. Text without a "folded" array changes nothing.
void HUDMovie::setWidgetState(const std::string& text)
{
    const Dom state = Dom::FromJson(text);
    const Dom& folded = state.isObject() ? state["folded"] : Dom();
    if (!folded.isArray())
        return;
    for (size_t i = 0; i < folded.size(); ++i)
        if (HUDPanel* loaded = folded[i].isString() ? panel(folded[i].asString()) : nullptr)
            loaded->setFolded(true);
}

// Only the pointer to the name is captured, so it must outlive this call; string literals and the
// constants above do. The arguments are copied. With the movie as context object, Qt drops the
// call if the movie is destroyed first.
void HUDMovie::postCommand(const char* name, const Dom& arguments)
{
    // From the event loop: a command may close the view, and this movie with it.
    QTimer::singleShot(0, this, [this, name, arguments] { raiseCommand(name, arguments); });
}

} // namespace kvon
