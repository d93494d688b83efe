#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Node;
class Scene;

// A loaded template: a tree of node descriptions whose components were read and checked when the
// template was loaded, ready to be made into nodes any number of times.
class Template {
  public:
    // Adds one configured component to a node being built.
    using ComponentAdder = std::function<void(Node& node)>;

    struct NodeDesc {
        std::string name;
        std::string tag;  // empty: the node's default tag
        int layer = 0;
        bool active = true;
        Vec3 position;
        Vec3 rotation;  // Euler angles in degrees
        Vec3 scale = Vec3::One();
        std::vector<ComponentAdder> components;
        std::vector<NodeDesc> children;
    };

    Template(std::string path, NodeDesc root);

    const std::string& Path() const { return path_; }
    const NodeDesc& Root() const { return root_; }
    std::size_t NodeCount() const;

    // Builds the tree as the last child of `parent` (or a new root of `scene`) and returns its root. The
    // whole tree is built before the root takes its active flag, so components first see OnEnable with
    // every node of the tree in place.
    Node& Instantiate(Node& parent) const;
    Node& Instantiate(Scene& scene) const;

  private:
    std::string path_;
    NodeDesc root_;
};

}  // namespace engine
