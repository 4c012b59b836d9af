#pragma once

// A plain QWidget with a vertical layout whose items are the rows. The
// widget belongs to whichever Qt parent it is placed in.

#include <UIPlatform/API/ContainerWidgetImpl.h>

#include <QPointer>

class QVBoxLayout;

namespace kvon {

class LayoutImpl : public ContainerWidgetImpl {
public:
    LayoutImpl();
    ~LayoutImpl() override;

    // Null once Qt deleted the widget.
    QWidget* getQWidget() const override;
    // Rows are not a layout for spacers.
    QLayout* getLayout() const override;

    QVBoxLayout* rows() const;

private:
    QPointer<QWidget> m_widget;
};

} // namespace kvon
