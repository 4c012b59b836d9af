#pragma once

// The studio's feature tooltip: its style definition may carry named script
// snippets, and its "script:///<id>" links run them. A snippet runs whole, or
// defines an entry function that is called with the feature's row and class
// number. A script link naming no snippet runs the script file of that path;
// any other link opens in the desktop's handler.
//
// Main thread only.

#include <Framework/Widgets/ToolTipUI.h>

#include <QString>

#include <map>
#include <utility>

class JsToolTip : public kvon::ToolTipUI {
    Q_OBJECT

public:
    // The entry point stored for a snippet that runs whole.
    static const QString NoEntryPoint;

    JsToolTip(kvon::KvonView* view, const QString& text, kvon::BalloonInfo::ControlBar controlBar,
              QWidget* parent);
    ~JsToolTip() override;

protected:
    using ToolTipUI::onLinkClicked;

    // The base's window keys, then the script definitions of the style.
    void setWindowStyle(const kvon::Dom& style) override;

protected Q_SLOTS:
    void onLinkClicked(const QString& link) override;

private:
    void runEntryPoint(const QString& entryPoint, const QString& code);

    // Script id -> (entry point, code).
    std::map<QString, std::pair<QString, QString>> m_scripts;
};
