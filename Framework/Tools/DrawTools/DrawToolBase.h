#pragma once

// Base of the tools that draw or edit features in the 3-D view.
//
// A draw tool made from its settings record is named "DrawTool." followed by
// the record's tool name; its draw style lives in that record, so the
// palette and the content browser see the style the tool draws with.
//
// Not here yet: snapping, markup and the rest of the draw workflow; only the
// settings, the draw style, the content-browser hints and the tool's edit
// gizmo lookup.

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

private:
    std::shared_ptr<DrawToolSettings> m_settings;
};

} // namespace kvon
