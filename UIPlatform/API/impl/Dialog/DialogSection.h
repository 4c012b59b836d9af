#pragma once

// One section of the validated dialog: wraps a widget of the UI object
// model and, optionally, a validator. A validator in error marks the section
// (marker 4) and, through the dialog, disables OK; a valid or warning state
// clears the mark. Wrapped containers pass their own markers up as well.

#include <UIPlatform/API/ContainerWidget.h>

#include <Oriv_Platform/Properties/IValidator.h>

#include <memory>
#include <string>

namespace kvon {
class DialogSectionImpl;
}

namespace kvon {
namespace uiplatform {
namespace dialog {

class DialogSection : public widget::ContainerWidget {
public:
    using IValidator = kvon::Platform::Properties::IValidator;

    explicit DialogSection(std::shared_ptr<Widget> widget = nullptr, std::shared_ptr<IValidator> validator = nullptr,
                           const std::string& name = std::string(), const std::wstring& styleSheet = std::wstring());
    ~DialogSection() override;

    std::string getType() const override;

    // A null widget is ignored.
    void addWidget(std::shared_ptr<Widget> widget);
    void removeWidget(std::shared_ptr<Widget> widget);
    // Whether that very object is one of the section's children.
    bool contains(const std::shared_ptr<Widget>& widget) const;

    void setValidator(std::shared_ptr<IValidator> validator);
    std::shared_ptr<IValidator> getValidator() const;

protected:
    kvon::DialogSectionImpl* getImpl() const;

private:
    void onValidatorStateChanged(IValidator::State state);

    signals::connection m_stateSubscription;
};

} // namespace dialog
} // namespace uiplatform
} // namespace kvon
