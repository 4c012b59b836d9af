#pragma once

// Implementation of LabeledFourHeaders: owns the row widget (through a
// guarded pointer: when a container's Qt parent destroyed it first, it is
// neither used nor deleted again), keeps the four column texts last set,
// and plays the progress animation in place of the name.

#include <UIPlatform/API/Qt/LabeledFourHeadersQWidget.h>
#include <UIPlatform/API/WidgetImpl.h>

#include <QPointer>

#include <memory>
#include <string>

class QMovie;

namespace kvon {

class LabeledFourHeadersImpl : public WidgetImpl {
public:
    // An empty style sheet stands for "LabeledFourHeaders.qss".
    explicit LabeledFourHeadersImpl(const std::wstring& styleSheet);
    ~LabeledFourHeadersImpl() override;

    QWidget* getQWidget() const override;

    void setName(const std::string& name);
    void setNameTooltip(const std::string& tooltip);
    // Each shown only when it differs from the text kept.
    void setColumnOne(const std::string& text) { setColumn(0, text); }
    void setColumnTwo(const std::string& text) { setColumn(1, text); }
    void setColumnThree(const std::string& text) { setColumn(2, text); }
    void setColumnFour(const std::string& text) { setColumn(3, text); }
    // Column 0 to 3, as the four above.
    void setColumn(int index, const std::string& text);
    const std::string& column(int index) const { return m_columns[index]; }
    void setNameAsProgress(bool progress);

    LabeledFourHeadersQWidget* rowWidget() const { return m_widget; }
    QMovie* progressMovie() const { return m_movie.get(); }

private:
    QPointer<LabeledFourHeadersQWidget> m_widget;
    std::unique_ptr<QMovie> m_movie;
    std::string m_columns[4];
};

} // namespace kvon
