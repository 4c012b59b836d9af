#pragma once

#include <QObject>

// A QObject class that only the first library defines (its meta-object lives there).
class BindThing : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
};
