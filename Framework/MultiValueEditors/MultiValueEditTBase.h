#pragma once

// The base of editors that bind a free-text editor widget of their own:
// subclasses connect its editing signals to onEntered and onEdited and use
// the two placeholder texts.

#include "MultiValueBase.h"

#include <string>
#include <vector>

namespace kvon {

class MultiValueEditTBase : public MultiValueBase {
    Q_OBJECT

public:
    explicit MultiValueEditTBase(QObject* parent);
    ~MultiValueEditTBase() override;

public Q_SLOTS:
    virtual void onEntered();
    virtual void onEdited();

protected:
    std::vector<std::wstring*> m_values;
    QString m_lastText;
};

} // namespace kvon
