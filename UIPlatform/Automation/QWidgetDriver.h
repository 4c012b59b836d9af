/*
 * Declares the widget driver that QtDriver keeps in an ordered list and asks through canHandle
 * before handing it a widget or an element. The element methods are const, so whatever must
 * survive from one call to the next sits in mutable members: the identifier registry, the hovered
 * widget and the last drag position. Those that refer to Qt objects use QPointer, which turns null
 * when the object is destroyed.
 */
#pragma once

// Automation of one kind of Qt widget: builds the elements of live widgets
// and acts on them with synthetic mouse and key events.

#include <UIPlatform/Automation/Driver.h>

#include <QMap>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QMainWindow>
#include <QString>

#include <string>

class QMainWindow;
class QObject;
class QWidget;

namespace kvon::ui {

class QtDriver;

class QWidgetDriver : public Driver {
public:
    // QtDriver passes itself from within its own constructor, so the owner's driver list is still
    // incomplete while this runs.
    explicit QWidgetDriver(const QtDriver* owner);
    ~QWidgetDriver() override;

    Dom getUIElements(bool visibleOnly) const override;
    bool clickElement(ElementPtr element, bool left, const char* position) const override;
    bool doubleClickElement(ElementPtr element, const char* position) const override;
    bool mouseOverElement(ElementPtr element, const char* position) const override;
    bool dragStartElement(ElementPtr element, const char* position) const override;
    bool dragMoveElement(ElementPtr element, const Vec<2, double>& delta) const override;
    bool dragEndElement(ElementPtr element) const override;
    bool resizeElement(ElementPtr element, int width, int height) const override;
    bool moveElement(ElementPtr element, int x, int y) const override;
    bool inputText(ElementPtr element, const std::string& text) const override;
    bool callFunction(ElementPtr element, const std::string& name, Dom& result) const override;
    bool setProperty(ElementPtr element, const std::string& name, const Dom& value) const override;
    std::string getID() const override;

    // The Qt class this driver takes.
    virtual const char* className() const;
    // QtDriver takes the first driver that returns true, so too broad an answer here hides every
    // driver behind this one in its list.
    virtual bool canHandle(ElementPtr element) const;
    virtual bool canHandle(QWidget* widget) const;
    // A null Dom for a parentless widget makes QtDriver leave that widget out of its result.
    virtual Dom getUIElements(QWidget* widget, bool visibleOnly) const;
    virtual bool mouseOutElement(ElementPtr element) const;

    // Null when the identifier is unknown to this driver or its object is gone.
    QObject* getObject(const QString& id) const;

protected:
    virtual QWidget* getWidgetAndPos(ElementPtr element, QPoint& pos, const char* position) const;

    std::string registerWidget(QWidget* widget) const;
    void registerElement(const QString& id, const QPointer<QObject>& object) const;
    void setupMetaInformation(Dom& element, QObject* object) const;

    QRect globalGeometry(QWidget* widget) const;
    QPoint globalPos(QWidget* widget, const QPoint& local) const;
    QPoint localPos(QWidget* widget, const QPoint& point) const;

    void click(QWidget* widget, const QPoint& pos, bool left) const;
    void mouseOver(QWidget* widget, const QPoint& pos) const;
    void mouseOut(QWidget* widget) const;
    void dragStart(QWidget* widget, const QPoint& pos) const;
    void dragMove(QWidget* widget, const QPoint& pos) const;
    void dragEnd(QWidget* widget) const;
    void inputText(QWidget* widget, const QString& text) const;

    const QtDriver* owner() const { return m_owner; }

private:
    QMainWindow* mainWindow() const;
    QPoint mainWindowOrigin() const;

    // Not owned: QtDriver holds its drivers through shared pointers, and this one points back.
    const QtDriver* m_owner;
    mutable QPointer<QMainWindow> m_mainWindow; // looked up on use while none is held
    // A destroyed object nulls its entry but leaves the key, so finding an identifier does not
    // prove that its object still exists.
    mutable QMap<QString, QPointer<QObject>> m_registry;
    mutable QPointer<QWidget> m_hovered;
    // Starts as (0, 0), which cannot be told apart from a real position.
    mutable QPoint m_lastDragPos;
};

} // namespace kvon::ui
