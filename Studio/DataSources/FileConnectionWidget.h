#pragma once

// The connection page of one data file: the user types or browses a path,
// and the page's file provider turns it into data sources.

#include "ConnectionWidget.h"

class QLineEdit;

namespace kvon {

namespace api {
class IDataProvider;
}

class FileConnectionWidget : public ConnectionWidget {
    Q_OBJECT

public:
    FileConnectionWidget(api::CoreModel* model, std::shared_ptr<api::IDataProvider> provider, QWidget* parent);
    ~FileConnectionWidget() override;

    bool isReadyForConnect() const override;
    bool connectToSource(const Sink& sink) override;
    QString sourceName() const override;

    // The reasons the last connection gave, if it failed.
    const QStringList& lastErrors() const { return m_errors; }

public Q_SLOTS:
    void onBrowseClicked();
    void onFilePathChanged(const QString& filePath);

private:
    QString filePath() const;

    std::shared_ptr<api::IDataProvider> m_provider;
    QLineEdit* m_filePath = nullptr;
    QStringList m_errors;
};

} // namespace kvon
