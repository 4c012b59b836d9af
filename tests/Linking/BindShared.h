#pragma once

// Header-only definitions that two libraries both compile in: each library
// holds its own copy of what a header defines, and the process must still see
// one instance of each static and one type of each class.

#include <QMetaType>
#include <QObject>

#include <stdexcept>
#include <string>
#include <vector>

namespace bindtest {

// A function-local static of an inline function, initialised at run time
// (so it has a guard as well).
struct Registry {
    static Registry& instance()
    {
        static Registry registry;
        return registry;
    }
    std::vector<std::string> names{"made"};
};

// A template static data member, initialised at run time.
template <class T>
struct Counted {
    static std::vector<T> items;
};
template <class T>
std::vector<T> Counted<T>::items{T()};

inline std::string inlineText = std::string("inline");
inline thread_local int perThread = 0;

// Only inline members: every library that uses these emits its own vtable
// and typeinfo.
struct Shape {
    virtual ~Shape() = default;
    virtual int sides() const = 0;
};
struct Square : Shape {
    int sides() const override { return 4; }
};

struct BindError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Payload {
    int value = 0;
};

// Each side reports what it sees, from code compiled into that library.
struct Side {
    Registry* registry;
    std::vector<int>* counted;
    std::string* text;
    int* thread;
    int* strong;
    int payloadType;
    Shape* (*makeSquare)();
    bool (*isSquare)(Shape*);
    QObject* (*makeThing)();
    bool (*isThing)(QObject*);
    // Throws BindError from this side.
    void (*fail)();
    // Calls the other side's fail and catches by type.
    bool (*catches)(void (*)());
};

} // namespace bindtest

Q_DECLARE_METATYPE(bindtest::Payload)
