#pragma once

// The base widget of a 3-D view: a QWidget that implements IView and owns
// the graphics context of its canvas. Initialize creates the canvas and calls
// the derived view's PostInitialize; UnInitialize releases it. There is no
// graphics device here: the canvas keeps the view's drawing state (size,
// camera view point, options, rendering pauses) but draws nothing.
//
// Main thread only (a widget).

#include <Oriv_Flarex/IView.h>

#include <QWidget>

#include <memory>
#include <string>

namespace kvon {

class BrivoGraphicsContext;

class BrivoViewBase : public QWidget, public IView {
    Q_OBJECT

public:
    explicit BrivoViewBase(QWidget* parent = nullptr);
    ~BrivoViewBase() override;

    // Creates the canvas over the resources in `resourceFolder` and calls
    // PostInitialize. False when initialised already or the folder is empty.
    virtual bool Initialize(const wchar_t* resourceFolder, bool flag);
    virtual void UnInitialize();
    bool IsInitialized() const;
    const std::wstring& ResourceFolder() const;

    // --- IView ---
    void SetFocus(bool focus) override;
    bool HasFocus() const override;
    void SetVisible(bool visible) override;
    bool IsVisible() const override;
    void Update() override;
    ICanvas* canvas() const override;

protected:
    // Called by Initialize once the canvas exists.
    virtual void PostInitialize();
    // Makes the canvas in Initialize; a view that draws through a context
    // of its own returns it here.
    virtual std::unique_ptr<BrivoGraphicsContext> createGraphicsContext();
    void resizeEvent(QResizeEvent* event) override;

private:
    std::unique_ptr<BrivoGraphicsContext> m_context;
    std::wstring m_resourceFolder;
};

} // namespace kvon
