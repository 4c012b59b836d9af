#pragma once

// One unit type on the unit configuration page: its name and a sample value
// in rich text. Every mouse press on it is a click.

#include <QLabel>

#include <string>

class TileButton : public QLabel {
    Q_OBJECT

public:
    TileButton(const QString& text, const std::string& domain, const std::string& unitType, QWidget* parent = nullptr);

    void setHighlighted(bool highlighted);

    std::string domain;
    std::string unitType;
    std::string unit;
    std::string suffix;

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
