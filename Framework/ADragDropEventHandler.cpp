#include "ADragDropEventHandler.h"

namespace kvon {

ADragDropEventHandler::ADragDropEventHandler() = default;

ADragDropEventHandler::~ADragDropEventHandler() = default;

void ADragDropEventHandler::dragMoveEvent(QWidget*, QDragMoveEvent*) {}

void ADragDropEventHandler::dropEvent(QWidget*, QDropEvent*) {}

void ADragDropEventHandler::dragLeaveEvent(QWidget*, QDragLeaveEvent*) {}

} // namespace kvon
