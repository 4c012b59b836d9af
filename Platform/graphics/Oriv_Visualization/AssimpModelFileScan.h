#pragma once

// What a model file claims, judged before Assimp reads it. Assimp's readers
// build every node instance as they read (a glTF node named twice as a
// child, a COLLADA <instance_node>), follow node references without a
// guard against loops, and reserve what a header claims before reading
// it; so a file of a few hundred bytes can take gigabytes or the stack.
// The scan counts the nodes through the node graph (shared nodes once per
// use) and refuses loops, graphs deeper or larger than the limits, COLLADA
// accessors that reach past their arrays, and PLY headers claiming more
// records than the file can hold. Built into libOriv_AssimpFiles.so.

#include <cstddef>
#include <string>

namespace kvon {

struct ModelMeshLimits;

struct AssimpModelScanResult {
    enum class Verdict { Ok, Unreadable, Refused };
    Verdict verdict = Verdict::Ok;
    std::wstring why; // ends with a full stop
};

// `bytes` is the model file's content, `suffix` its extension (no dot).
AssimpModelScanResult AssimpModelFileScan(const std::string& bytes, const std::wstring& suffix,
                                          const ModelMeshLimits& limits);

} // namespace kvon
