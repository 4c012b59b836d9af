#pragma once

// One panel of the heads-up display's movie ("Search.swf",
// "ContentBrowser.swf", ...): a dark frame with a title bar that folds the
// panel, a close button and the panel's own content below. A panel offers
// functions by name to the HUD's "CallWidgetFunction"; a panel without a Qt
// panel of its own shows its title only.
//
// Main thread only.

#include <Oriv_Json/Dom.h>

#include <QFrame>

#include <functional>
#include <map>
#include <string>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace kvon {

class FlarexMovie;

class HUDPanel : public QFrame {
    Q_OBJECT

public:
    using Function = std::function<void(const Dom& arguments)>;

    HUDPanel(FlarexMovie* movie, const std::string& name, QWidget* parent = nullptr);
    ~HUDPanel() override;

    const std::string& name() const { return m_name; }

    // False, with nothing called, for a function the panel does not offer.
    bool callFunction(const std::string& function, const Dom& arguments);

    // The two numbers the HUD passes with a panel: its width and height in
    // units of the display scale; zero or less keeps the earlier value.
    void setPanelSize(int width, int height);
    int panelWidth() const { return m_width; }
    int panelHeight() const { return m_height; }
    void setDisplayScale(double scale);

    bool isFolded() const { return m_folded; }
    void setFolded(bool folded);

    void setTitle(const QString& title);
    QString title() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    // The close button was pressed.
    void closeRequested();
    // Folded, unfolded or resized: the movie places itself again.
    void layoutChanged();

protected:
    // Sends a command of the panel to the application from the event loop:
    // a command may close the view, and the movie with it.
    void raiseCommand(const char* command, const Dom& arguments);
    void addFunction(const std::string& name, Function function);
    // Where the panel's own widgets go.
    QVBoxLayout* contentLayout() const { return m_contentLayout; }
    QWidget* content() const { return m_content; }

private:
    FlarexMovie* m_movie;
    std::string m_name;
    std::map<std::string, Function> m_functions;
    QToolButton* m_foldButton = nullptr;
    QToolButton* m_closeButton = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_contentLayout = nullptr;
    int m_width = 240;
    int m_height = 0;
    double m_scale = 1.0;
    bool m_folded = false;
};

} // namespace kvon
