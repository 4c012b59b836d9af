#pragma once

// Implementation of a widget whose Qt widget is built before it and handed
// over. It owns the widget until Qt destroys it (then it forgets it) or it
// is released.

#include <UIPlatform/API/WidgetImpl.h>

#include <QMetaObject>

#include <memory>

namespace kvon {

class QtHostWidgetImpl : public WidgetImpl {
public:
    explicit QtHostWidgetImpl(std::unique_ptr<QWidget> widget);
    ~QtHostWidgetImpl() override;

    QWidget* getQWidget() const override;
    virtual QWidget* getHostedQWidget() const;

    // Forgets the hosted widget without deleting it; the caller owns it.
    void releaseHostedQWidget();

private:
    QWidget* m_hosted = nullptr;
    QMetaObject::Connection m_destroyedConnection;
};

} // namespace kvon
