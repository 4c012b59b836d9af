#pragma once

// A page of the data source configuration dialog. It edits every
// configuration of the dialog's list at once and writes each edit straight
// into them; keeping or dropping the edits is the dialog caller's choice.

#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

namespace kvon {

namespace api {
class DataImportConfig;
} // namespace api

using DsConfigList = std::vector<std::shared_ptr<api::DataImportConfig>>;

class DsCfgWidget : public QWidget {
    Q_OBJECT

public:
    explicit DsCfgWidget(QWidget* parent);
    ~DsCfgWidget() override;

    // Stores the list (not owned); false for an empty one, else update().
    virtual bool setConfigs(const DsConfigList* configs);
    virtual QString caption() const = 0;
    virtual int order() const = 0;
    virtual bool isComplete() const { return m_complete; }

public Q_SLOTS:
    // Rebinds the editors to the list; false when the page does not take
    // every configuration of it.
    virtual bool update() = 0;

Q_SIGNALS:
    void modified();

protected:
    const DsConfigList* configs() const { return m_configs; }
    bool m_complete = true;

private:
    const DsConfigList* m_configs = nullptr;
};

} // namespace kvon
