#pragma once

// A titled date field. Properties: "title", "date" (main value: an ISO
// 8601 date text, null for no date, an array for differing values),
// "displayFormat" (default "dd-MMM-yyyy"), "editable", "enabled",
// "tooltip". A user edit stores the ISO calendar date, or null when the
// field was cleared.

#include <UIPlatform/API/Widget.h>

#include <memory>
#include <string>

namespace kvon {
class LabeledDateEditImpl;
}

namespace kvon::uiplatform::controls {

class LabeledDateEdit : public widget::Widget {
public:
    explicit LabeledDateEdit(const std::string& title = std::string(), const kvon::Dom& date = kvon::Dom(""),
                             const std::string& tooltip = std::string(), const std::string& name = std::string(),
                             const std::wstring& styleSheet = std::wstring(),
                             const std::wstring& configStyleSheet = std::wstring());
    ~LabeledDateEdit() override;

    std::string getType() const override;
    // False for the empty text, which leaves the tooltip as it was.
    bool setToolTip(const std::string& text) override;
    // "date".
    std::shared_ptr<Property> value() const override;

    std::shared_ptr<Property> title() const;
    std::string getTitle() const;
    bool setTitle(const std::string& title);
    std::shared_ptr<Property> date() const;
    kvon::Dom getDate() const;
    void setDate(const kvon::Dom& date);
    std::shared_ptr<Property> displayFormat() const;
    std::string getDisplayFormat() const;
    bool setDisplayFormat(const std::string& format);
    std::shared_ptr<Property> editable() const;
    bool getEditable() const;
    bool setEditable(bool editable);
    std::shared_ptr<Property> enabled() const;
    bool getEnabled() const;
    void setEnabled(bool enabled);

    static widget::Widget* CreateSample();

protected:
    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;
    void onDateChanged(const std::string& date);

private:
    static const bool RegisterSample;
    kvon::LabeledDateEditImpl* getImpl() const;
};

} // namespace kvon::uiplatform::controls
