#pragma once

namespace kvon {

// The kind of a style, as stored in a style body's "styleType" member:
// 0 none, 1 "Barrier" ... 28 "LinearFeature". Payloads such as a dragged
// style carry the number unchanged.
enum StyleType : int {};

} // namespace kvon
