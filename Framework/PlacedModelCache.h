#pragma once

// Our mesh form of a 3-D model file, kept beside the model that uses it:
// the file is read through Assimp once, and its triangles are written as an
// SFF stream (the path the style derives, in the model's files folder),
// keyed by the digest of the file's content and the load options. The next
// session reads that stream; a missing or damaged stream, or one of another
// key (the file or the options changed), is made again.
//
// The stream: a block64 scene holding the key (string, tag 35) and one
// block66 node per colour and image (its value the colour as 0xRRGGBBAA)
// with the node's image (string, tag 36, relative to the model file's
// folder) and texture coordinates (array8, tag 18) when it has one, its
// positions (array12, tag 16) and triangles (integer list, tag 19).

#include <Oriv_Visualization/ModelMesh.h>

#include <memory>
#include <string>

namespace kvon {

class PlacedModelCache {
public:
    // The model of `modelFile` (read with `options`), from the stream at
    // `cachePath` when it holds this key, else from the file (the stream
    // then written again; a failed write is logged, the model still given).
    // `cacheRoot` is the folder the stream must stay in. Null, with `error`
    // saying why, when the file cannot be read.
    static std::shared_ptr<const ModelMesh> Load(const std::wstring& modelFile, const ModelMeshOptions& options,
                                                 const std::wstring& cachePath, const std::wstring& cacheRoot,
                                                 std::wstring& error);

    // The key of a file's bytes read with `options`.
    static std::string Key(const std::string& fileBytes, const ModelMeshOptions& options);
    // Images are kept relative to `modelFolder` (the model file's); without
    // one the model is kept in its colours.
    static std::string Write(const ModelMesh& model, const std::string& key, const std::wstring& modelFolder = {});
    // False for a stream that is damaged, holds no triangles or another key,
    // or names an image outside `modelFolder`.
    static bool Read(const std::string& stream, const std::string& key, ModelMesh& model,
                     const std::wstring& modelFolder = {});
};

} // namespace kvon
