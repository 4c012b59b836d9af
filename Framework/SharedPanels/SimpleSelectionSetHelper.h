#pragma once

// Base of the selection-set helpers of one document's stack: the
// document's selection and feature notifications and the application's
// unit changes reach the virtual operations of ISelectionSetHelper.

#include <UIPlatform/API/LayoutManagement/ISelectionSetHelper.h>

#include <QPointer>

namespace kvon {

class KvonDocument;

class SimpleSelectionSetHelper : public ISelectionSetHelper {
public:
    // `direct`: the notifications are handled as they are sent (direct
    // connections); otherwise Qt's automatic connection decides.
    SimpleSelectionSetHelper(KvonDocument& document, bool direct);
    ~SimpleSelectionSetHelper() override;

    KvonDocument* document() const;

private:
    QPointer<KvonDocument> m_document;
};

} // namespace kvon
