/*
 * Stores flags by name and announces each real change through Qt signals. Writes end in the base
 * setValueAt, which drops equal values, stores the new one and then emits. The simple binding
 * works on the value flag alone, while the choice binding checks indexes against its entries
 * before passing them to the base.
 */
#include "FlarexBinding.h"

#include <algorithm>

namespace kvon {

FlarexBinding::FlarexBinding(const std::string& name)
    : m_name(name)
{
}

FlarexBinding::~FlarexBinding() = default;

bool FlarexBinding::setValueAt(const std::string& flag, const Dom& value, FlarexBindableUI*, bool fromMovie)
{
    // Dropping equal values also ends the round trip with a control, which may write back what it
    // was just shown.
    const auto found = m_flags.find(flag);
    if (found != m_flags.end() && found->second == value)
        return false;
    if (found == m_flags.end()) {
        m_order.push_back(flag);
        m_flags.emplace(flag, value);
    } else {
        found->second = value;
    }
    // The value is stored before either signal, so a slot that reads the binding back sees the new
    // state.
    Q_EMIT stateChanged(flag, value);
    if (fromMovie)
        Q_EMIT valueChanged(flag, value);
    return true;
}

const Dom& FlarexBinding::valueAt(const std::string& flag) const
{
    const auto found = m_flags.find(flag);
    return found == m_flags.end() ? Dom::Null() : found->second;
}

Dom FlarexBinding::toDom() const
{
    Dom flags = Dom::Object();
    for (const std::string& flag : m_order)
        flags[flag] = m_flags.at(flag);
    return flags;
}

void FlarexBinding::click()
{
    Q_EMIT clicked();
}

FlarexSimpleValueBinding::FlarexSimpleValueBinding(const std::string& name, const Dom& value)
    : FlarexBinding(name)
{
    FlarexBinding::setValueAt(FlarexBindingFlags::Value, value, nullptr, false);
}

FlarexSimpleValueBinding::~FlarexSimpleValueBinding() = default;

bool FlarexSimpleValueBinding::setValue(const Dom& value, FlarexBindableUI* ui, bool fromMovie)
{
    return setValueAt(FlarexBindingFlags::Value, value, ui, fromMovie);
}

const Dom& FlarexSimpleValueBinding::value() const
{
    return valueAt(FlarexBindingFlags::Value);
}

FlarexValueBindingWithEnums::FlarexValueBindingWithEnums(const std::string& name, const Dom& entries)
    : FlarexBinding(name)
{
    FlarexBinding::setValueAt(Enums, entries.isArray() ? entries : Dom::Array(), nullptr, false);
    FlarexBinding::setValueAt(FlarexBindingFlags::Value, Dom(-1), nullptr, false);
}

FlarexValueBindingWithEnums::~FlarexValueBindingWithEnums() = default;

void FlarexValueBindingWithEnums::setEnums(const Dom& entries, FlarexBindableUI* ui)
{
    const Dom list = entries.isArray() ? entries : Dom::Array();
    FlarexBinding::setValueAt(Enums, list, ui, false);
    // With index 4 chosen, a new list of three entries resets the value to -1, since 4 >= 3. A
    // title is not a number and stays.
    if (valueAt(FlarexBindingFlags::Value).isNumber() && index() >= static_cast<int>(list.size()))
        FlarexBinding::setValueAt(FlarexBindingFlags::Value, Dom(-1), ui, false);
}

const Dom& FlarexValueBindingWithEnums::enums() const
{
    return valueAt(Enums);
}

bool FlarexValueBindingWithEnums::setValueAt(const std::string& flag, const Dom& value, FlarexBindableUI* ui,
                                             bool fromMovie)
{
    if (flag == FlarexBindingFlags::Value) {
        // Only code may set a title; a string from a form falls through to the number check and is
        // refused.
        if (value.isString() && !fromMovie)
            return FlarexBinding::setValueAt(flag, value, ui, false);
        if (!value.isNumber())
            return false;
        const int64_t chosen = value.asInt(-1);
        // With three entries, code may set -1 to 2 and a form 0 to 2. The comparison is made in 64
        // bits, before the cast to int could cut a large number down into the range.
        if (chosen < (fromMovie ? 0 : -1) || chosen >= static_cast<int64_t>(enums().size()))
            return false;
        return FlarexBinding::setValueAt(flag, Dom(static_cast<int>(chosen)), ui, fromMovie);
    }
    if (flag == Enums) {
        setEnums(value, ui);
        return true;
    }
    return FlarexBinding::setValueAt(flag, value, ui, fromMovie);
}

int FlarexValueBindingWithEnums::index() const
{
    if (!valueAt(FlarexBindingFlags::Value).isNumber())
        return -1;
    return static_cast<int>(valueAt(FlarexBindingFlags::Value).asInt(-1));
}

} // namespace kvon
