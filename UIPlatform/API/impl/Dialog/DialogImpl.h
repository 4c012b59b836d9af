#pragma once

// Implementation of the validated dialog: owns the dialog window (kept
// alive when its Qt parent, the main window, goes first), places the
// sections, stripes them, and shows the dialog's marker: an error marks
// the title and disables OK.

#include <UIPlatform/API/ContainerWidgetImpl.h>
#include <UIPlatform/API/Qt/KeepAlive.h>

#include <signals.h>

#include <QPointer>

namespace kvon {

class DialogQWidget;

class DialogImpl : public ContainerWidgetImpl {
public:
    explicit DialogImpl(const std::wstring& styleSheet);
    ~DialogImpl() override;

    QWidget* getQWidget() const override;
    DialogQWidget* dialogWidget() const;
    QLayout* getLayout() const override;

    void onMarkerChanged(int marker) override;
    void onChildAdded(const WidgetPtr& child) override;
    void onChildRemoved(const WidgetPtr& child) override;
    void onChildLayoutChanged() override;

    void setButtons(int buttons);
    void setButtonEnabled(int button, bool enabled);
    void setButtonText(int button, const std::string& text);
    void setTitle(const std::string& title);
    // Runs the dialog modally; true when it was accepted.
    bool exec();

    signals::signal<void(bool*)> acceptRequested;

protected:
    // Sections at even positions of the layout are marked "isIndexPair".
    void updateUI() override;

private:
    QPointer<DialogQWidget> m_widget;
    uiplatform::qt::KeepAlive m_keepAlive;
    // The OK button's enabled state as the caller last asked for it.
    bool m_okEnabled = true;
    signals::connection m_acceptRelay;
};

} // namespace kvon
