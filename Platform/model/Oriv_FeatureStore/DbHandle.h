#pragma once

// A connection taken from the pool; the last copy gives it back to the pool
// when it goes (RAII). A handle is used on the thread that took it.

#include <Oriv_FeatureStore/Connection.h>

#include <memory>

namespace fdo {

class DbHandle {
public:
    DbHandle() = default;
    // Takes over a connection that DbPool::GetConnection handed out.
    explicit DbHandle(Database* pooled) { reset(pooled); }

    void reset(Database* pooled = nullptr);
    Database* get() const { return m_db.get(); }
    Database* operator->() const { return m_db.get(); }
    Database& operator*() const { return *m_db; }
    explicit operator bool() const { return m_db != nullptr; }

private:
    std::shared_ptr<Database> m_db;
};

} // namespace fdo
