#pragma once

// Implementation of a dialog section: owns the section widget, places the
// wrapped widget, follows the validator's state and shows the section's
// marker on its status bar.

#include <UIPlatform/API/ContainerWidgetImpl.h>
#include <UIPlatform/API/Qt/KeepAlive.h>

#include <Oriv_Platform/Properties/IValidator.h>
#include <signals.h>

#include <QPointer>

#include <memory>

namespace kvon {

class DialogSectionQWidget;

class DialogSectionImpl : public ContainerWidgetImpl {
public:
    using IValidator = Platform::Properties::IValidator;

    DialogSectionImpl(std::shared_ptr<IValidator> validator, const std::wstring& styleSheet);
    ~DialogSectionImpl() override;

    QWidget* getQWidget() const override;
    DialogSectionQWidget* sectionWidget() const;
    QLayout* getLayout() const override;

    void onMarkerChanged(int marker) override;
    void onChildAdded(const WidgetPtr& child) override;
    void onChildRemoved(const WidgetPtr& child) override;

    // Follows the new validator's state from its next change on; the state
    // it has now is not read.
    void setValidator(std::shared_ptr<IValidator> validator);
    std::shared_ptr<IValidator> getValidator() const;

    signals::signal<void(IValidator::State)> validatorStateChanged;

private:
    QPointer<DialogSectionQWidget> m_widget;
    uiplatform::qt::KeepAlive m_keepAlive;
    std::shared_ptr<IValidator> m_validator;
    signals::connection m_validatorSubscription;
};

} // namespace kvon
