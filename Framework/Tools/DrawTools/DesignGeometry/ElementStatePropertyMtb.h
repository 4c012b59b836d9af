#pragma once

// A presentation-property component shown as a mini toolbar that edits an
// element's state. The toolbar and its field are the view's widgets, held
// weakly: the view may delete them first.

#include "PresentatonPropertyUIComponent.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace kvon {

class ElementStatePropertyMtb : public QObject, public PresentatonPropertyUIComponent {
    Q_OBJECT
public:
    ~ElementStatePropertyMtb() override;
    QWidget* miniToolbar() const { return m_toolbar.data(); }
    QWidget* editField() const { return m_field.data(); }
    // Puts the keyboard into the toolbar's field (or the toolbar).
    void setFocus();

protected:
    ElementStatePropertyMtb();

    QPointer<QWidget> m_toolbar;
    QPointer<QWidget> m_field;
    QPointer<QObject> m_extra;
};

} // namespace kvon
