#pragma once

// The "Bing Maps" page of the Connect to Data Source dialog: a name and a
// tile level give one raster source of the online imagery service, draped
// on the terrain in Web Mercator. The service needs the network: such a
// source is kept, and its import says that imagery is not available here.

#include "ConnectionWidget.h"

#include <QMap>

#include <memory>

namespace Ui {
class BingConnectionWidget;
}

namespace kvon {

class BingConnectionWidget : public ConnectionWidget {
    Q_OBJECT

public:
    BingConnectionWidget(const QString& name, api::CoreModel* model, QWidget* parent);
    ~BingConnectionWidget() override;

    bool isReadyForConnect() const override;
    bool connectToSource(const Sink& sink) override;
    QString sourceName() const override;

    // Levels 1 to 19 with their ground resolution at the equator.
    static void fillTileLevels(QMap<int, QString>& levels);

public Q_SLOTS:
    void onNameChanged(const QString& nameString);

private:
    std::shared_ptr<Ui::BingConnectionWidget> m_ui;
};

} // namespace kvon
