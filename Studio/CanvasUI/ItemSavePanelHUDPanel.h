#pragma once

// The add-to-library panel of the heads-up display ("ItemSavePanel.swf"),
// written in Qt: an icon and a title, the name input and a warning line. It
// answers "refreshPanel", "setWarningMessage" and "setWarningIconLabel" and
// raises "ID_SaveTextChanged" [text] as the name is typed, "ID_SaveText"
// [text] on Return or Save and "ID_Close_ItemSave" [] on close or Escape.
//
// Main thread only.

#include "HUDPanel.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kvon {

class ItemSavePanelHUDPanel : public HUDPanel {
    Q_OBJECT

public:
    static constexpr const char* PANEL = "ItemSavePanel.swf";

    explicit ItemSavePanelHUDPanel(FlarexMovie* movie, QWidget* parent = nullptr);
    ~ItemSavePanelHUDPanel() override;

    QLineEdit* input() const { return m_input; }
    QString warning() const;

    // The picture of an image element "<img src='img://qrc/...'>"; null for
    // any other source (only the application's own resources show).
    static QPixmap ImageOf(const QString& element);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh(const Dom& state);
    void setWarning(const QString& text);
    void setWarningIcon(const QString& element);

    QLabel* m_icon = nullptr;
    QLineEdit* m_input = nullptr;
    QPushButton* m_save = nullptr;
    QLabel* m_warningIcon = nullptr;
    QLabel* m_warning = nullptr;
    // Set while the panel fills the field itself: that is no typing.
    bool m_filling = false;
};

} // namespace kvon
