#pragma once

// Base of the active-tool helpers of one view's stack: the view's tool
// changes and the application's unit changes reach the virtual operations
// of IActiveToolHelper until the helper is destroyed.

#include <UIPlatform/API/LayoutManagement/IActiveToolHelper.h>

#include <QMetaObject>

#include <vector>

namespace kvon {

class KvonView;

class SimpleActiveToolHelper : public IActiveToolHelper {
public:
    explicit SimpleActiveToolHelper(KvonView& view);
    ~SimpleActiveToolHelper() override;
    SimpleActiveToolHelper(const SimpleActiveToolHelper&) = delete;
    SimpleActiveToolHelper& operator=(const SimpleActiveToolHelper&) = delete;

    KvonView& view() const { return m_view; }

private:
    KvonView& m_view;
    std::vector<QMetaObject::Connection> m_connections;
};

} // namespace kvon
