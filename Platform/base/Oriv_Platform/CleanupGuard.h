#pragma once

#include <functional>
#include <utility>

namespace kvon {

// Calls its function when it goes out of scope, unless released first.
// Movable, so a function can hand one to its caller.
class cleanup_guard {
public:
    cleanup_guard() = default;
    explicit cleanup_guard(std::function<void()> function)
        : m_function(std::move(function))
    {
    }

    cleanup_guard(cleanup_guard&& other) noexcept
        : m_function(std::move(other.m_function))
    {
        other.m_function = nullptr;
    }

    cleanup_guard& operator=(cleanup_guard&& other) noexcept
    {
        if (this != &other) {
            run();
            m_function = std::move(other.m_function);
            other.m_function = nullptr;
        }
        return *this;
    }

    cleanup_guard(const cleanup_guard&) = delete;
    cleanup_guard& operator=(const cleanup_guard&) = delete;

    ~cleanup_guard() { run(); }

    // The function will not be called.
    void release() { m_function = nullptr; }

private:
    void run()
    {
        if (!m_function)
            return;
        std::function<void()> function = std::move(m_function);
        m_function = nullptr;
        function();
    }

    std::function<void()> m_function;
};

} // namespace kvon
