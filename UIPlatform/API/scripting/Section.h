#pragma once

// Script wrapper of a panel section: rows of widgets or of layouts.

#include <UIPlatform/API/scripting/Layout.h>
#include <UIPlatform/API/scripting/UIPScriptable.h>
#include <UIPlatform/API/scripting/Widget.h>

namespace kvon::uiplatform::panel {
class Section;
}

namespace kvon::uiplatform::scripting {

class Section : public UIPScriptable<Section, panel::Section, PropertyList> {
    Q_OBJECT

public:
    // With `create`, wraps a new untitled section (the script constructor).
    Section(QObject* engine, bool create);
    ~Section() override;

public Q_SLOTS:
    Layout* addLayout();
    Widget* addWidget(const QString& typeName);
};

} // namespace kvon::uiplatform::scripting
