#pragma once

// Web pages in QWebEngineView: the page's elements, walked by our own page
// script over a web channel, hang below the view's render widget.

#include <UIPlatform/Automation/QWidgetDriver.h>

#include <QObject>
#include <QPointer>
#include <QVariant>

#include <deque>

namespace kvon::ui {

class QWebEngineViewDriverBridge;

class QWebEngineViewDriver : public QObject, public QWidgetDriver {
    Q_OBJECT
public:
    explicit QWebEngineViewDriver(const QtDriver* owner);
    ~QWebEngineViewDriver() override;

    bool inputText(ElementPtr element, const std::string& text) const override;
    const char* className() const override;
    Dom getUIElements(QWidget* widget, bool visibleOnly) const override;
    using QWidgetDriver::getUIElements;

    // The walk's calls from the page, through QWebEngineViewDriverBridge.
    Q_INVOKABLE void log(const QString& value);
    Q_INVOKABLE void beginElement(const QString& tagName, int index);
    Q_INVOKABLE void addProperty(const QString& key, const QVariant& value);
    Q_INVOKABLE void setGeometry(int left, int top, int width, int height);
    Q_INVOKABLE void endElement();

protected:
    QWidget* getWidgetAndPos(ElementPtr element, QPoint& pos, const char* position) const override;
    using QWidgetDriver::inputText;

private:
    QWidget* renderWidget(const ElementPtr& element) const;

    mutable QPointer<QWidget> m_renderWidget;
    mutable QPointer<QWebEngineViewDriverBridge> m_bridge;
    mutable std::deque<Dom> m_stack;
    mutable Dom m_result;
    mutable bool m_walking = false;
};

} // namespace kvon::ui
