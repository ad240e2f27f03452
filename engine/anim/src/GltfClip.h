#pragma once
// A glTF model read once for the clips taken from it: the clip loader keeps the last one, so
// the several clips of one character parse its file once.
#include <ash/anim/AnimationClip.h>

#include <GltfReader.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace ash::anim {

struct GltfClipSource {
    tinygltf::Model model;
    std::map<int, std::string> paths;  // each node's path below its scene root
};

// nullptr with `why` set when the bytes are not a readable model whose nodes form a tree.
std::shared_ptr<const GltfClipSource> readClipSource(std::string_view bytes, std::string& why);
// The animation called `animation` (see AnimationClip::fromGltf).
std::shared_ptr<AnimationClip> clipFromSource(const GltfClipSource& source, std::string_view animation,
                                              const std::string& path, std::string& error);

}  // namespace ash::anim
