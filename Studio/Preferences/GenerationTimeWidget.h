#pragma once

// "Set Model Time": whether the model is generated for a chosen point in
// time, and which. Switched off and on again it brings back the last time.

#include <QDateTime>
#include <QGroupBox>

#include <memory>

namespace Ui {
class GenerationTimeWidget;
}

namespace kvon {

class GenerationTimeWidget : public QGroupBox {
    Q_OBJECT

public:
    explicit GenerationTimeWidget(QWidget* parent = nullptr);
    ~GenerationTimeWidget() override;

    // Invalid while the time is not set.
    QDateTime dateTime() const;
    bool isTimeSet() const;

Q_SIGNALS:
    void dateTimeChanged(const QDateTime& dTime);

public Q_SLOTS:
    void setState(bool enable, const QDateTime& dTime);
    void setState(bool enable);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QDateTime m_storedTime;
    std::shared_ptr<Ui::GenerationTimeWidget> ui;
};

} // namespace kvon
