/*
 * Connects the untyped loops of the record base to typed accessors. The base hands over records as
 * plain QuantitiesData references; each property casts them to its record class and then reads or
 * writes through that class's getter and setter. The property objects hold no values themselves,
 * so one static instance serves every record of its class.
 */
#pragma once

// The property kinds of quantity records, each bound to its record class's
// accessors; a record of another class is left alone (and gives no text).

#include "QuantitiesData.h"

#include <cstdio>

namespace kvon {

// Needs getCount and setCount on the record class, reachable from here. They are called by name,
// unlike the accessors passed as template arguments further down.
template <typename Record>
class CountPropMeta : public QuantitiesData::PropertyMeta {
public:
    CountPropMeta(QuantitiesData::MetaData& list, const char* key) : PropertyMeta(list, key) {}
    std::string getValueString(const QuantitiesData& record) const override
    {
        const auto* r = dynamic_cast<const Record*>(&record);
        return r ? std::to_string(r->getCount()) : std::string();
    }
    void resetValue(QuantitiesData& record) const override
    {
        if (auto* r = dynamic_cast<Record*>(&record))
            r->setCount(0);
    }
    void accumulate(QuantitiesData& target, const QuantitiesData& source) const override
    {
        auto* t = dynamic_cast<Record*>(&target);
        const auto* s = dynamic_cast<const Record*>(&source);
        // Both casts must succeed, otherwise the target keeps its count. Counts of 3 and 4 leave 7
        // in the target and the source unchanged.
        if (t && s)
            t->setCount(s->getCount() + t->getCount());
    }
};

// Lengths and areas: doubles, written with six decimals.
template <typename Record, double (Record::*Get)() const, void (Record::*Set)(double)>
class RealPropMeta : public QuantitiesData::PropertyMeta {
public:
    RealPropMeta(QuantitiesData::MetaData& list, const char* key) : PropertyMeta(list, key) {}
    std::string getValueString(const QuantitiesData& record) const override
    {
        const auto* r = dynamic_cast<const Record*>(&record);
        if (!r)
            return std::string();
        char text[64];
        // 12.5 becomes "12.500000". The size limit cuts an extremely large value short instead of
        // writing past the buffer.
        std::snprintf(text, sizeof text, "%f", (r->*Get)());
        return text;
    }
    void resetValue(QuantitiesData& record) const override
    {
        if (auto* r = dynamic_cast<Record*>(&record))
            (r->*Set)(0.0);
    }
    void accumulate(QuantitiesData& target, const QuantitiesData& source) const override
    {
        auto* t = dynamic_cast<Record*>(&target);
        const auto* s = dynamic_cast<const Record*>(&source);
        // A virtual accessor called through a member pointer still dispatches to the override of
        // the actual record.
        if (t && s)
            (t->*Set)((s->*Get)() + (t->*Get)());
    }
};

// The accessors must match exactly: a const getter returning double and a setter taking double.
template <typename Record>
using LengthPropMeta = RealPropMeta<Record, &Record::getLength, &Record::setLength>;
template <typename Record>
using AreaPropMeta = RealPropMeta<Record, &Record::getArea, &Record::setArea>;

// Values kept as a Dom object (per depth range): compact JSON, summed member
// by member.
template <typename Record, Dom (Record::*Get)() const, void (Record::*Set)(const Dom&)>
class DomPropMeta : public QuantitiesData::PropertyMeta {
public:
    DomPropMeta(QuantitiesData::MetaData& list, const char* key) : PropertyMeta(list, key) {}
    std::string getValueString(const QuantitiesData& record) const override
    {
        const auto* r = dynamic_cast<const Record*>(&record);
        return r ? (r->*Get)().ToJson() : std::string();
    }
    void resetValue(QuantitiesData& record) const override
    {
        // The reset value is a default Dom, not an object with zeroed members, so no ranges
        // remain.
        if (auto* r = dynamic_cast<Record*>(&record))
            (r->*Set)(Dom());
    }
    void accumulate(QuantitiesData& target, const QuantitiesData& source) const override
    {
        auto* t = dynamic_cast<Record*>(&target);
        const auto* s = dynamic_cast<const Record*>(&source);
        // The target goes first because accumlateDom keeps its first argument's value where the
        // kinds differ.
        if (t && s)
            (t->*Set)(accumlateDom((t->*Get)(), (s->*Get)()));
    }
};

// Here the getter must return a Dom by value and the setter take a const reference, or the alias
// does not compile.
template <typename Record>
using LengthDomPropMeta = DomPropMeta<Record, &Record::getLengthDom, &Record::setLengthDom>;
template <typename Record>
using CountDomPropMeta = DomPropMeta<Record, &Record::getCountDom, &Record::setCountDom>;

} // namespace kvon
