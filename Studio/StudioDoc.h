#pragma once

// The application's document: the framework's document with the studio's
// style user interface for its model.
//
// Main thread only.

#include <Framework/KvonDocument.h>

class StudioDoc : public kvon::KvonDocument {
    Q_OBJECT

public:
    StudioDoc();
    ~StudioDoc() override;

    // A new style wrapper over the model the document holds now; the model
    // takes it over (KvonDocument::SetModel hands it on).
    kvon::MarrowUIWrapper* CreateStylesWrapper() override;
};
