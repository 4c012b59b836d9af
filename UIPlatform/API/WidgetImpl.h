#pragma once

// Qt side of a Widget: creates and holds the QWidget (in subclasses), applies
// the extended style sheets, shows, hides and places it, sets tooltips and
// suspends painting while the widget is rebuilt.

#include <UIPlatform/API/UIObjectImpl.h>

#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/Vec.h>

#include <string>

class QLayout;
class QMainWindow;
class QWidget;

namespace kvon {

class WidgetImpl : public UIObjectImpl {
public:
    WidgetImpl(const std::wstring& styleSheetFileName, const std::wstring& configStyleSheetFileName);
    ~WidgetImpl() override;

    void setURI(const std::string& uri) override;

    // Null here; every concrete implementation returns its Qt widget.
    virtual QWidget* getQWidget() const;
    virtual void onParentLayoutChanged();
    // setPosition, then show.
    virtual void show(const Vec<2, int>& position);
    virtual void show();
    virtual void hide();
    // The frame geometry in global coordinates; the empty box without a Qt widget.
    virtual BBox<2, int> getBounds() const;
    // Moves the Qt widget within its parent's coordinates.
    virtual void setPosition(const Vec<2, int>& position);
    virtual const std::wstring& getStyleSheetFileName() const;
    virtual const std::wstring& getConfigStyleSheetFileName() const;
    virtual void applyStyle();
    // Applies the style only when an application was deferred.
    virtual void repolish();

    void setVisible(bool visible);
    bool isVisible() const;
    // Explicitly hidden by the program, whatever Qt shows.
    bool isHidden() const;
    void resizeToMinimum();
    bool hasFocus() const;
    bool isHovered() const;
    bool isSuspended() const;
    void setSuspended(bool suspend, bool adjustSize);
    // Applies the style now, or when painting resumes.
    void polish();
    // An empty configuration name stands for "GlobalConfig.qss".
    void setStyleSheetFileName(const std::wstring& styleSheetFileName, const std::wstring& configStyleSheetFileName);
    void setConfigStyleSheetFileName(const std::wstring& configStyleSheetFileName);
    void setStyleSheetProperty(const std::string& name, bool value, bool recursive);
    // What the program last set through _setToolTip; empty when it set none.
    std::string _getToolTip(QWidget* widget = nullptr) const;
    bool _setToolTip(const std::string& text, QWidget* widget = nullptr);
    void setToolTipPositionRelativeToMouse(bool relativeToMouse, QWidget* widget = nullptr);

    // Lays out a widget tree at once: children first, then the widget.
    static void ForceUpdate(QWidget* widget);
    static void InvalidateLayout(QLayout* layout);

    signals::signal<void()> layoutChanged;
    signals::signal<void(bool)> explicitVisibilityChanged;

protected:
    // Subclasses rebuild their Qt content here.
    virtual void updateUI() {}
    // The application's first top-level QMainWindow, or null.
    static QMainWindow* mainWindow();

private:
    void setExplicitlyVisible(bool visible);

    bool m_explicitlyVisible = true;
    std::wstring m_styleSheetFileName;
    std::wstring m_configStyleSheetFileName;
    bool m_polishPending = false;
};

} // namespace kvon
