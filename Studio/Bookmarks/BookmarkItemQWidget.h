#pragma once

// The widget of one bookmarks drop-down row: the bookmark's title (renamed in
// place), its thumbnail, the panorama toggle and the delete button. The
// buttons fade in while the pointer is over the row. It changes nothing
// itself: it reports the user's edits to its item (BookmarkItem).
//
// Main thread only.

#include <Framework/Signals/signals.h>

#include <QWidget>

#include <string>

class QFrame;
class QGraphicsOpacityEffect;
class QLabel;
class QPushButton;

namespace kvon {

namespace uiplatform::qt {
class HoverFade;
class QElidePlainTextEdit;
} // namespace uiplatform::qt

class BookmarkItemQWidget : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int animationDuration READ animationDuration WRITE setAnimationDuration STORED true SCRIPTABLE true
                   DESIGNABLE true)

public:
    explicit BookmarkItemQWidget(QWidget* parent = nullptr);
    ~BookmarkItemQWidget() override;

    // The user confirmed the deletion.
    signals::signal<void()> deleteConfirmed;
    signals::signal<void()> panoramaClicked;
    // A title edit was accepted; UTF-8 text, trimmed.
    signals::signal<void(const std::string&)> titleEdited;
    // The delete confirmation opens (true) or closes (false).
    signals::signal<void(bool)> modal;

    int animationDuration() const;
    void setAnimationDuration(int milliseconds);

    void setTitleText(const QString& text);
    QString titleText() const;
    // Base64 text of a picture; anything else shows none.
    void setThumbnail(const std::string& base64);
    // The toggle's "toggled" state, its tooltip, and the style rules that test it.
    void setPanoramaState(bool on);
    bool panoramaState() const;
    void setPanoramaVisible(bool visible);
    // Editable title, delete button and usable panorama toggle exactly while enabled.
    void setEditableLook(bool enabled);

    uiplatform::qt::QElidePlainTextEdit* title() const { return m_title; }
    QPushButton* panoramaButton() const { return m_btnPanorama; }
    QPushButton* deleteButton() const { return m_btnDelete; }
    QLabel* thumbnail() const { return m_thumbnail; }
    QGraphicsOpacityEffect* actionsOpacity() const { return m_actionsOpacity; }

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void confirmDelete();

    uiplatform::qt::QElidePlainTextEdit* m_title = nullptr;
    QFrame* m_actions = nullptr;
    QPushButton* m_btnPanorama = nullptr;
    QPushButton* m_btnFavorite = nullptr;
    QPushButton* m_btnDelete = nullptr;
    QLabel* m_thumbnail = nullptr;
    QGraphicsOpacityEffect* m_actionsOpacity = nullptr;
    uiplatform::qt::HoverFade* m_fade = nullptr;
    signals::connection m_editConnection;
};

} // namespace kvon
