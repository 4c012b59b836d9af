#pragma once

// A horizontal strip of controls inside a panel section. It has no
// properties of its own beyond the container's "marker".

#include <UIPlatform/API/ContainerWidget.h>

#include <memory>
#include <string>
#include <vector>

namespace kvon {
class ContainerWidgetImpl;
class RowImpl;
}

namespace kvon::uiplatform::panel {

class Row : public widget::ContainerWidget {
public:
    // An empty style sheet stands for "panel/Row.qss".
    explicit Row(const WidgetPtr& first = WidgetPtr(), const std::string& name = std::string(),
                 const std::wstring& styleSheet = std::wstring(),
                 const std::wstring& configStyleSheet = std::wstring());
    ~Row() override;

    std::string getType() const override;

    WidgetPtr addItem(const WidgetPtr& item);
    void addItems(const std::vector<WidgetPtr>& items);
    void removeItem(const WidgetPtr& item);
    void removeItems(const std::vector<WidgetPtr>& items);

    // The row's Qt widget, and with it every control of the row.
    void setEnabled(bool enabled);
    void setVisible(bool visible);

    // Null for rows that bring an implementation of another kind.
    kvon::RowImpl* getImpl() const;

protected:
    // For rows with an implementation of their own.
    Row(std::unique_ptr<kvon::ContainerWidgetImpl> impl, const std::string& name);
};

} // namespace kvon::uiplatform::panel
