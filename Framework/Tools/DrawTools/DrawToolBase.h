#pragma once

// Base of the tools that draw or edit features in the 3-D view.
//
// A draw tool made from its settings record is named "DrawTool." followed by
// the record's tool name; its draw style lives in that record, so the
// palette and the content browser see the style the tool draws with.
//
// The application's navigation flags say whether draw tools show measurement
// labels and the model's markups; while attached, the tool keeps the markup
// layer of its view's canvas shown or hidden to match.
//
// Not here yet: snapping and the rest of the draw workflow; only the
// settings, the draw style, the content-browser hints, the label and markup
// flags and the tool's edit gizmo lookup.

#include <Framework/Tools/NavToolBase.h>

#include <memory>
#include <string>

namespace kvon {

class DrawToolSettings;
class EditGizmoBase;

class DrawToolBase : public NavToolBase {
    Q_OBJECT

public:
    explicit DrawToolBase(QObject* parent = nullptr);
    // Shares the record; a null record leaves the tool without settings.
    explicit DrawToolBase(std::shared_ptr<DrawToolSettings> settings, QObject* parent = nullptr);
    ~DrawToolBase() override;

    // The tool's edit gizmo; the base has none.
    virtual EditGizmoBase* FindEditGizmo();

    const std::shared_ptr<DrawToolSettings>& Settings() const { return m_settings; }

    // The settings' draw style; empty without settings.
    std::wstring DrawStyle() const;
    // Into the settings (and so the tool's recently-used styles); nothing
    // without settings or for null.
    virtual void SetDrawStyle(const wchar_t* style);

    // Whether the content browser is offered while the tool is active: a tool
    // with settings draws styled features.
    virtual bool ShowContentBrowser() const;
    // UTF-8 texts for the content browser; empty keeps the browser's own.
    virtual std::string ContentBrowserTitle() const;
    virtual std::string ContentBrowserCloseBtnTooltip() const;

    // Bits 2 and 3 of the application's navigation flags; both false until
    // the first flags arrive.
    bool ShowLabels() const { return m_showLabels; }
    bool ShowMarkups() const { return m_showMarkups; }

protected Q_SLOTS:
    // Takes the two flags and, with a canvas, shows the markup layer when
    // the model is in sketch-2-D mode or markups are on, else hides it.
    // NavToolBase keeps its own connection for its bits.
    void OnNavigationFlagsChanged(int flags);

protected:
    // Attached, the tool applies the application's current flags.
    void setView(IView* view) override;

private:
    std::shared_ptr<DrawToolSettings> m_settings;
    bool m_showLabels = false;
    bool m_showMarkups = false;
};

} // namespace kvon
