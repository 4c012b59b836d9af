#pragma once

// Implementation of LabeledDateEdit: hosts the titled date field, names
// its style sheet and forwards each date change. Once Qt has destroyed the
// widget the setters do nothing.

#include <UIPlatform/API/QtHostWidgetImpl.h>

#include <Oriv_Json/Dom.h>
#include <signals.h>

#include <string>

namespace kvon {

namespace uiplatform::qt {
class LabeledDateEditQWidget;
}

class LabeledDateEditImpl : public QtHostWidgetImpl {
public:
    // An empty style sheet stands for "LabeledDateEdit.qss".
    LabeledDateEditImpl(const std::wstring& styleSheet, const std::wstring& configStyleSheet);
    ~LabeledDateEditImpl() override;

    void setDate(const kvon::Dom& date);
    void setDisplayFormat(const std::string& format);
    void setEditable(bool editable);
    void setEnabled(bool enabled);
    void setTitle(const std::string& title);
    // False for the empty text, which leaves the tooltip as it was.
    bool setToolTip(const std::string& text);

    uiplatform::qt::LabeledDateEditQWidget* dateWidget() const;

    signals::signal<void(const std::string&)> dateEdited;
};

} // namespace kvon
