#pragma once

// A row of colour cells over a checkerboard that shows through transparent
// colours: the theme dialogs' preview, and a swatch drawn into table cells.

#include <Oriv_Platform/Math/Color.h>

#include <QWidget>

#include <cstdint>
#include <vector>

class QPainter;

namespace kvon {

class ColorTablePreview : public QWidget {
    Q_OBJECT

public:
    explicit ColorTablePreview(QWidget* parent = nullptr, const std::vector<Color>& colors = {});
    ~ColorTablePreview() override;

    // Transparency in percent (0 opaque).
    void setColors(const std::vector<Color>& colors, uint16_t transparency);
    void setColor(const Color& color, uint16_t transparency);
    const std::vector<Color>& colors() const { return m_colors; }
    // Draws the list into the rectangle; the painter's state is kept.
    void drawPreview(QPainter* painter, const QRect& rect) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<Color> m_colors;
    uint16_t m_transparency = 0;
};

} // namespace kvon
