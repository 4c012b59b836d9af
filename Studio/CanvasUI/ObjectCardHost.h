#pragma once

// The object cards of the heads-up display: one card window per top card,
// a child widget of the view like the HUD's other overlays (objectName = the
// card's uid), with a title bar (dragged to move it), a close button and the
// card's sections in the order they arrived, each a header (title, link)
// over its form. A form is made by the factory registered for its (movie
// path, instance name) and bound to the top card's bindings; a section
// without one shows its header only. Sections after the first can be
// collapsed; the window's size follows its expanded sections. Cards never
// fade.
//
// Main thread only.

#include <QFrame>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace kvon {

class ObjectCardHost : public QObject {
    Q_OBJECT

public:
    // Makes the form of a section (its controls named after their bindings).
    using FormFactory = std::function<QWidget*(QWidget* parent)>;

    // `view` is where the windows stand; it may change (the movie moved).
    explicit ObjectCardHost(std::function<QWidget*()> view, QObject* parent = nullptr);
    ~ObjectCardHost() override;

    // Registers or replaces the form of one section; an empty factory removes it.
    static void RegisterForm(const std::string& swfPath, const std::string& instance, FormFactory factory);

    // Makes the card's window or retitles it; the section, when `swfPath` is
    // not empty, is added or replaced as in addOrUpdateSection.
    void showCard(const QString& uid, const QString& title, const QString& sectionUid, const QString& sectionTitle,
                  const QString& link, const std::string& swfPath, const std::string& instance);
    // Adds the section to the top card's window (folded with
    // `startCollapsed`), or replaces the one of that uid where it stands, as
    // folded as it was. False when there is no such card.
    bool addOrUpdateSection(const QString& topUid, const QString& uid, const QString& title, const QString& link,
                            const std::string& swfPath, const std::string& instance, bool startCollapsed = false);
    bool removeSection(const QString& topUid, const QString& uid);
    bool removeCard(const QString& uid);

    // "x,y" in view pixels, then one 0/1 per section after the first (1:
    // expanded). Empty for an unknown uid.
    QString geometry(const QString& uid) const;
    // Moves the window (kept inside the view) and applies the flags;
    // unreadable fields change nothing.
    bool setGeometry(const QString& uid, const QString& text);

    // The width a panel docked along the view's right edge covers: windows
    // step aside of it, as the display's other parts do, and come back to
    // their places (those geometry() reports) when it narrows.
    void setReservedRight(int pixels);

    // The card's window; null for an unknown uid. Its property
    // "objectCardPlace" holds its place once one was set or dragged.
    QFrame* card(const QString& uid) const;
    std::vector<QString> cardUids() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Section {
        QString uid;
        QPointer<QWidget> frame;
        QPointer<QWidget> form;
        QPointer<QToolButton> expander;
    };
    struct Card {
        QPointer<QFrame> window;
        QPointer<QLabel> title;
        QVBoxLayout* sections = nullptr;
        std::vector<Section> parts;
    };

    Card* findCard(const QString& uid);
    const Card* findCard(const QString& uid) const;
    void buildSection(Card& card, Section& section, const QString& title, const QString& link,
                      const std::string& swfPath, const std::string& instance, bool collapsible);
    void refit(Card& card);
    // Inside the view and, unless told otherwise, left of its reserved edge.
    QPoint clamped(const QWidget* window, QPoint position, bool besideReserved = true) const;

    std::function<QWidget*()> m_view;
    std::vector<std::pair<QString, Card>> m_cards;
    // The window being dragged by its title and where the press was.
    QPointer<QWidget> m_dragged;
    QPoint m_dragOffset;
    int m_reservedRight = 0;
};

} // namespace kvon
