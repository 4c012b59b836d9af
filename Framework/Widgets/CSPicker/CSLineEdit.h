#pragma once

// The field in which dialogs ask for a coordinate system: holds a code such
// as "LL84", checks what the user types against the catalogue, opens the
// picker under itself and offers the recently used systems on its button.
// A typed code is committed on Return or when the edit finishes; until
// then the field falls back to the committed code whenever the user
// abandons the edit.

#include <Framework/Widgets/LineEditButton.h>

#include <QPoint>
#include <QRect>
#include <QString>

#include <memory>

class QAction;
class QMenu;

namespace kvon {

class CSPickerWidget;
class SRSCoordSys;

class CSLineEdit : public LineEditButton {
    Q_OBJECT

public:
    explicit CSLineEdit(QWidget* parent = nullptr);
    CSLineEdit(const QString& text, QWidget* parent);

    // The committed system; null when none is committed.
    std::shared_ptr<SRSCoordSys> coordSys() const;
    // The committed system's WKT; empty when none is committed.
    QString coordSysWkt() const;
    // Whether the text names a system of a kind the field shows.
    bool isValidCoordSys() const;

    void setCoordSys(const std::shared_ptr<SRSCoordSys>& sys);
    void setCoordSysWkt(const QString& wkt);

    void showArbitraryCS(bool show);
    void showGeographicCS(bool show);

    // The code the field falls back to.
    const QString& committedCode() const { return m_committed; }
    // The text last dropped for naming no system the field offers; empty
    // once the user edits again or a system is committed.
    const QString& rejectedText() const { return m_rejected; }
    void clearRejectedText() { m_rejected.clear(); }
    CSPickerWidget* picker() const { return m_picker; }
    QMenu* recentMenu() const { return m_recentMenu; }

Q_SIGNALS:
    void coordSysChanged();

protected Q_SLOTS:
    void abortCSPicker();
    void showCSPicker();
    void toggleCSPicker();
    void onEditingFinished();
    void editCode(const QString& text);
    void updateCS(const QString& code);
    void setRecentlyUsedCS(QAction* action);
    void updateRecentlyUsedCS();

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void build();
    bool isValidCode(const QString& code) const;
    bool isKnownCode(const QString& code) const;
    bool kindShown(bool arbitrary, bool geographic) const;
    void restoreCommitted();
    void dropInvalid();
    void commit(const QString& code);

    CSPickerWidget* m_picker = nullptr;
    QString m_committed;
    // What the field shows for the committed system: its code, or its name
    // when it has none (a WKT would not fit).
    QString m_shown;
    QString m_rejected;
    QMenu* m_recentMenu = nullptr;
    QPoint m_lastGlobalPos;
    QRect m_lastRect;
    bool m_painted = false;
};

} // namespace kvon
