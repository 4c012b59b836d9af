#pragma once

// Implementation of LabeledToggles: creates and owns the row widget, picks
// the style sheet by the header flag, makes a header line's buttons
// non-checkable and relays a normal row's toggles. The row is held by a
// guarded pointer: when a container's Qt parent destroyed it first, it is
// neither used nor deleted again.

#include <UIPlatform/API/Qt/LabeledTogglesQWidget.h>
#include <UIPlatform/API/WidgetImpl.h>

#include <QPointer>

#include <signals.h>

#include <string>

namespace kvon {


class LabeledTogglesImpl : public WidgetImpl {
public:
    // An empty style sheet stands for "LabeledToggles.qss", or
    // "HeaderLabeledToggles.qss" on a header line.
    LabeledTogglesImpl(bool headerLine, const std::wstring& styleSheet);
    ~LabeledTogglesImpl() override;

    QWidget* getQWidget() const override;
    bool isHeaderLine() const { return m_headerLine; }

    void setName(const std::string& name);
    std::string getName() const;
    void setNameTooltip(const std::string& tooltip);
    void setHeaderNames(const std::string& name, const std::string& optionOne, const std::string& optionTwo);
    void setOptionOneChecked(bool checked);
    void setOptionTwoChecked(bool checked);

    LabeledTogglesQWidget* rowWidget() const { return m_widget; }

    signals::signal<void(bool)> optionOneToggled;
    signals::signal<void(bool)> optionTwoToggled;

private:
    QPointer<LabeledTogglesQWidget> m_widget;
    bool m_headerLine;
};

} // namespace kvon
