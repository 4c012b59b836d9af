#pragma once

// The panel, offered by a view, in which the user enters a name to save
// something under. A tool fills and shows it and learns through the two
// signals whether the user saved a name or closed the panel.
//
// Main thread only.

#include <QObject>
#include <QString>

#include <string>

namespace kvon {

class ISavePanel : public QObject {
    Q_OBJECT

public:
    ISavePanel();
    ~ISavePanel() override;

    // The two integers are the panel's placement, passed through unchanged.
    virtual void showPanel(bool show, int a, int b) = 0;
    virtual void setDefaultText(const std::wstring& text) = 0;
    virtual void setWarningMessage(const std::wstring& text) = 0;
    // Rich-text image markup.
    virtual void setIconPath(const std::wstring& path) = 0;
    virtual void setTitle(const std::wstring& title) = 0;
    virtual void setWarningIconLabel(const std::wstring& path) = 0;
    virtual std::wstring inputText() const = 0;
    virtual void clearInputText() = 0;

Q_SIGNALS:
    void itemSavePanelClosing();
    void itemSavePanelOnSave(const QString& text);
};

} // namespace kvon
