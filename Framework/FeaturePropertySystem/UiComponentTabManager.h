#pragma once

// The Tab order of UI components that float over the 3-D view (editable
// labels, input fields): they are not in Qt's focus chain, so this keeps
// them in insertion order, knows the current one, and moves on with Tab
// while its owner says the view has the focus. Only components on screen
// are added or moved to. T provides `bool isOnScreen() const`.

#include <signals.h>

#include <QEvent>
#include <QKeyEvent>
#include <QObject>

#include <functional>
#include <vector>

namespace kvon {
namespace DesignGeometry {

template <typename T>
class UiComponentTabManager : public QObject {
public:
    explicit UiComponentTabManager(bool autoActivate) : QObject(nullptr), m_autoActivate(autoActivate) {}
    ~UiComponentTabManager() override = default;

    signals::signal<void(const T&)> deactivated;
    signals::signal<void(const T&)> activated;

    // With a rank, an added component of a higher rank than the current one
    // takes the focus from it.
    void setFocusRank(std::function<int(const T&)> rank) { m_rank = std::move(rank); }

    void add(const T& entry)
    {
        if (!entry.isOnScreen())
            return;
        const bool outranks = m_rank && hasCurrent() && m_rank(m_entries[m_current]) < m_rank(entry);
        const bool activate = m_autoActivate && (m_entries.empty() || !hasCurrent() || outranks);
        if (activate && outranks)
            deactivated.emit(true, m_entries[m_current]);
        m_entries.push_back(entry);
        if (activate) {
            activated.emit(true, m_entries.back());
            m_current = static_cast<int>(m_entries.size()) - 1;
        }
    }

    void removeIf(const std::function<bool(const T&)>& predicate)
    {
        bool removedCurrent = false;
        for (int i = 0; i < static_cast<int>(m_entries.size());) {
            if (!predicate(m_entries[i])) {
                ++i;
                continue;
            }
            if (i < m_current) {
                --m_current;
            } else if (i == m_current) {
                m_current = -1;
                removedCurrent = true;
            }
            m_entries.erase(m_entries.begin() + i);
        }
        if (removedCurrent && !m_entries.empty())
            next();
    }

    bool selectIf(const std::function<bool(const T&)>& predicate)
    {
        for (int i = 0; i < static_cast<int>(m_entries.size()); ++i) {
            if (!predicate(m_entries[i]))
                continue;
            if (i == m_current)
                return true;
            if (hasCurrent())
                deactivated.emit(true, m_entries[m_current]);
            activated.emit(true, m_entries[i]);
            m_current = i;
            return true;
        }
        return false;
    }

    // The Tab step; true when the current component changed.
    bool next()
    {
        const int count = static_cast<int>(m_entries.size());
        if (count == 0)
            return false;
        int found = -1;
        if (hasCurrent()) {
            for (int step = 1; step < count && found < 0; ++step) {
                const int i = (m_current + step) % count;
                if (m_entries[i].isOnScreen())
                    found = i;
            }
        } else {
            for (int i = 0; i < count && found < 0; ++i)
                if (m_entries[i].isOnScreen())
                    found = i;
        }
        if (found < 0)
            return false;
        if (hasCurrent())
            deactivated.emit(true, m_entries[m_current]);
        activated.emit(true, m_entries[found]);
        m_current = found;
        return true;
    }

    void clearCurrent()
    {
        // The index goes first: a receiver of deactivated may call back.
        const int was = m_current;
        const bool valid = hasCurrent();
        m_current = -1;
        if (valid)
            deactivated.emit(true, m_entries[was]);
    }

    bool hasCurrent() const
    {
        return m_current >= 0 && m_current < static_cast<int>(m_entries.size()) && m_entries[m_current].isOnScreen();
    }

    bool anyOnScreen() const
    {
        for (const T& entry : m_entries)
            if (entry.isOnScreen())
                return true;
        return false;
    }

    void clear()
    {
        m_entries.clear();
        m_current = -1;
    }

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    int currentIndex() const { return m_current; }
    const std::vector<T>& entries() const { return m_entries; }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_enabled && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
            const auto* key = dynamic_cast<QKeyEvent*>(event);
            if (key && key->key() == Qt::Key_Tab)
                return event->type() == QEvent::KeyRelease ? next() : anyOnScreen();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_enabled = true;
    bool m_autoActivate;
    int m_current = -1;
    std::vector<T> m_entries;
    std::function<int(const T&)> m_rank;
};

} // namespace DesignGeometry
} // namespace kvon
