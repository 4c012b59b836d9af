#pragma once

// Small pieces the parts of the stack column share while they build and
// track their widgets.

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QString>
#include <QVBoxLayout>

namespace kvon::stackform {

inline QString tr(const char* context, const char* text)
{
    return QCoreApplication::translate(context, text);
}

// A box layout (QVBoxLayout, QHBoxLayout) on `owner` without spacing or
// margins.
template <typename BoxLayout>
BoxLayout* tightLayout(QWidget* owner, const char* name)
{
    auto* layout = new BoxLayout(owner);
    layout->setObjectName(QString::fromLatin1(name));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

// Whether `object` is `outer` or lies inside it.
inline bool contains(const QWidget* outer, const QObject* object)
{
    for (; object; object = object->parent())
        if (object == outer)
            return true;
    return false;
}

} // namespace kvon::stackform
