#pragma once

#include <UIPlatform/Automation/QWidgetDriver.h>

namespace kvon::ui {

// Date-time edits accept their "dateTime" and "date" as ISO text.
class QDateTimeEditDriver : public QWidgetDriver {
public:
    explicit QDateTimeEditDriver(const QtDriver* owner);

    bool setProperty(ElementPtr element, const std::string& name, const Dom& value) const override;
    const char* className() const override;
};

} // namespace kvon::ui
