#pragma once

// The tooltip of one feature over a 3-D view: a balloon showing the HTML of
// the model's tooltip processor. A "<tooltip .../>" definition in the text
// styles the window (size, corner radius, opacity, style sheet, forced web
// view) and is cut out of what is shown. The window belongs to one view and
// is listed in that view's tooltip manager for its whole life; the manager
// decides where it stands and how it appears.
//
// Made only through the application's tooltip factory (the application
// shell's subclass handles the links). Main thread only.

#include <Framework/Widgets/BalloonInfo.h>

#include <Oriv_Platform/ClassFeatureID.h>

#include <QPointer>

class QToolButton;
class QUrl;

namespace kvon {

class Dom;
class KvonView;

class ToolTipUI : public BalloonInfo {
    Q_OBJECT

public:
    enum Appearance {
        AppearanceModal = 0,  // right control bar, window-modal (the editor's preview)
        AppearanceHover = 1,  // no control bar; Escape does not close it
        AppearanceSticky = 2, // right control bar; never replaced by a later request
    };

    ~ToolTipUI() override;

    // Cuts the tooltip definition out of the text and applies it, then
    // shows the rest.
    void setText(const QString& text) override;
    // Whether a tooltip text, its definition cut out, shows nothing at all:
    // such a text gets no window, not an empty box.
    static bool ShowsNothing(const QString& text);

    void setFeatureId(const ClassFeatureID& id);
    ClassFeatureID getFeatureId() const;
    // Moves the window to the parent widget's point p; nothing without a
    // parent widget.
    void setStickyPos(const QPoint& p);
    // The manager's own hiding, remembered across showTooltips(false/true).
    void hideToolTip();
    void showToolTip();
    bool isToolTipHidden() const;
    Appearance getAppearance() const;
    void setAppearance(Appearance appearance);

public Q_SLOTS:
    // Makes the feature the only selected one.
    void selectFeature();
    // Reads the feature's tooltip from the model again.
    void refresh();

protected:
    ToolTipUI(KvonView* view, const QString& text, BalloonInfo::ControlBar controlBar, QWidget* parent);

    // The definition's window keys: "forcewebview", "radius", "opacity" and
    // "style".
    virtual void setWindowStyle(const Dom& style);
    void setWebPageUrl(const QUrl& url);
    void keyPressEvent(QKeyEvent* event) override;

protected Q_SLOTS:
    // Links of the label; nothing here, subclasses give them their meaning.
    virtual void onLinkClicked(const QString& link);
    virtual void onLinkClicked(const QUrl& url);

private:
    QToolButton* m_selectButton = nullptr;
    QToolButton* m_refreshButton = nullptr;
    Appearance m_appearance = AppearanceHover;
    ClassFeatureID m_feature;
    bool m_hidden = false;
    // The view may go first (it deletes its tooltips when it goes, but a
    // window may be deleted later by a deferred delete).
    QPointer<KvonView> m_view;
};

} // namespace kvon
