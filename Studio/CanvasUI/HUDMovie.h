#pragma once

// The heads-up display's movie, "HUD.swf", written in Qt: a column along
// the right edge of a studio view with the search field on top and the
// HUD's panels below it (search, content browser, storyboard player, the
// add-to-library panel and any panel a caller loads by name), each of which
// slides in when shown ("LoadPanel" shows the panel it loads, then reports
// it loaded). It keeps the commands the HUD registers with their states,
// answers every function the HUD and the view call on it, and raises the
// panels' commands to the application. The analysis cards' object-card
// functions go to its ObjectCardHost, whose windows stand over the view.
//
// Keyboard: Ctrl+F (Find) puts the focus on the search field; focusing the field opens
// the search panel; Return searches; Tab moves on into the panels; Escape
// gives the focus back to the view.
//
// Main thread only.

#include <Oriv_Flarex/FlarexMovie.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

class QLineEdit;
class QVBoxLayout;

namespace kvon {

class HUDContentBrowserPanel;
class ObjectCardHost;
class HUDPanel;
class HUDSearchPanel;
class HUDStoryboardPanel;

class HUDMovie : public FlarexMovie {
    Q_OBJECT

public:
    static constexpr const char* MOVIE = "HUD.swf";

    // A command as "AddCommand" or "AddNumericControl" registered it.
    struct Command {
        std::string label;
        std::string tooltip;
        std::string icon;
        bool checkable = false;
        bool checked = false;
        bool enabled = true;
        bool numeric = false;
        double minimum = 0.0;
        double maximum = 0.0;
        double value = 0.0;
        // What "SetCommandState" last sent (null before).
        Dom state;
    };

    explicit HUDMovie(QWidget* parent = nullptr);
    ~HUDMovie() override;

    // Makes a panel of the movie; the movie owns it.
    using PanelFactory = std::function<HUDPanel*(FlarexMovie* movie, QWidget* parent)>;

    // Registers the movie with the movie layer (once).
    static void Register();
    // The panel made when the HUD loads a panel of that name (registered or
    // replaced; an empty factory removes it). Panels without one show their
    // title only and close themselves.
    static void RegisterPanel(const std::string& name, PanelFactory factory);

    // The right edge of the view, a margin from it, never taller than the view.
    QRect placement(const QSize& canvas) const override;

    QLineEdit* searchField() const { return m_searchField; }
    // The panel of that name; null when it is not loaded.
    HUDPanel* panel(const std::string& name) const;
    HUDSearchPanel* searchPanel() const;
    HUDContentBrowserPanel* contentBrowser() const;
    HUDStoryboardPanel* storyboardPlayer() const;
    bool isPanelShown(const std::string& name) const;
    // The registered command; null when none has that id.
    const Command* command(const std::string& id) const;
    bool commandsRegistered() const { return m_commandsRegistered; }
    // The proposals of the last "UpdateProposalsList" (an array; empty when
    // the text was no list).
    const Dom& proposals() const { return m_proposals; }
    ObjectCardHost* objectCards() const { return m_objectCards; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void displayScaleChanged(double scale) override;

private:
    void addFunctions();
    void addObjectCardFunctions();
    HUDPanel* loadPanel(const std::string& name);
    void showPanel(const std::string& name, bool show, int a, int b);
    void slideIn(HUDPanel* target);
    void removePanel(const std::string& name);
    void openSearchPanel();
    void closeSearchPanel();
    void replace();
    std::string panelGeometries() const;
    void setPanelGeometries(const std::string& text);
    std::string widgetState() const;
    void setWidgetState(const std::string& text);
    void postCommand(const char* name, const Dom& arguments);

    QLineEdit* m_searchField = nullptr;
    QVBoxLayout* m_panelLayout = nullptr;
    // Loaded panels in the order they were loaded.
    std::vector<HUDPanel*> m_panels;
    std::map<std::string, Command> m_commands;
    // Panel sizes from the stored geometries, for panels loaded later.
    std::map<std::string, std::pair<int, int>> m_storedSizes;
    Dom m_proposals;
    ObjectCardHost* m_objectCards = nullptr;
    bool m_commandsRegistered = false;
    // Pixels taken from the canvas's right edge by a panel docked there.
    int m_reservedRight = 0;
};

} // namespace kvon
