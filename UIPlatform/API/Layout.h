#pragma once

// A container that arranges its children in rows: each row is one widget,
// or a row widget ("H_LAYOUT") holding several side by side.

#include <UIPlatform/API/ContainerWidget.h>

namespace kvon {
class LayoutImpl;
}

namespace kvon::uiplatform::widget {

class Layout : public ContainerWidget {
public:
    explicit Layout(const std::wstring& unused = std::wstring());
    ~Layout() override;

    std::string getType() const override;

    // The index of the new row; -1 for a null widget.
    int addVertically(const WidgetPtr& widget);
    // Adds to the given row (the last for a negative row); a row that does
    // not exist becomes a new last row, whose index is returned. Otherwise
    // returns `row` unchanged.
    int addHorizontally(int row, const WidgetPtr& widget);

protected:
    kvon::LayoutImpl* getImpl() const;
};

} // namespace kvon::uiplatform::widget
