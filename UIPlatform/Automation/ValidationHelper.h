#pragma once

// Screenshots for the automation layer, with a marker of the mouse action
// drawn in, and tiles of images for piecewise comparison.

#include <Oriv_Image/IImage.h>

#include <QString>

#include <memory>

class QImage;
class QPainter;

namespace kvon::ui {

class ValidationHelper {
public:
    ValidationHelper() = delete;

    // All coordinates are global screen pixels; the action code is 2 left,
    // 4 right, 8 hover, 16 double left, 32 double right (others: no marker).
    static bool CreateScreenshotWithUI(const QString& path, int x, int y, int width, int height, int cursorX,
                                       int cursorY, int action, int elementX, int elementY, int elementWidth,
                                       int elementHeight);
    static std::unique_ptr<IImage> GetScreenshotWithUI(int x, int y, int width, int height, int cursorX, int cursorY,
                                                       int action, int elementX, int elementY, int elementWidth,
                                                       int elementHeight);
    // The tile of a columns x rows grid; the last column and row take the rest.
    // Null for a grid without parts or a tile outside it.
    static std::shared_ptr<IImage> GetImageTile(IImage& image, int columns, int rows, int column, int row);

protected:
    static bool GrabImage(QImage& target, int x, int y, int width, int height, int cursorX, int cursorY, int action,
                          int elementX, int elementY, int elementWidth, int elementHeight);

private:
    static void AddCursor(QPainter* painter, int cursorX, int cursorY, int action, int elementX, int elementY,
                          int elementWidth, int elementHeight, int size);
};

} // namespace kvon::ui
