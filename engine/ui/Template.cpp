/*
 * Builds node trees from loaded descriptions. Finish holds the root inactive while Fill adds
 * components and children depth first, then applies the root's own active flag. The description is
 * only read, so it serves for further instances.
 */
#include "engine/ui/Template.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

std::size_t Count(const Template::NodeDesc& desc) {
    std::size_t count = 1;
    for (const auto& child : desc.children) count += Count(child);
    return count;
}

void Fill(Node& node, const Template::NodeDesc& desc) {
    if (!desc.tag.empty()) node.SetTag(desc.tag);
    node.SetLayer(desc.layer);
    node.SetLocalPosition(desc.position);
    node.SetLocalEulerAngles(desc.rotation);
    node.SetLocalScale(desc.scale);
    // A node's components are added before its children exist, so an adder cannot look for them.
    for (const auto& add : desc.components) add(node);
    for (const auto& childDesc : desc.children) {
        Node& child = node.CreateChild(childDesc.name);
        // A child's own flag can be set before it is filled, as the inactive root keeps the
        // subtree inactive meanwhile.
        child.SetActive(childDesc.active);
        Fill(child, childDesc);
    }
}

Node& Finish(Node& root, const Template::NodeDesc& desc) {
    root.SetActive(false);
    Fill(root, desc);
    root.SetActive(desc.active);
    return root;
}

}  // namespace

Template::Template(std::string path, NodeDesc root) : path_(std::move(path)), root_(std::move(root)) {}

std::size_t Template::NodeCount() const {
    return Count(root_);
}

Node& Template::Instantiate(Node& parent) const {
    return Finish(parent.CreateChild(root_.name), root_);
}

Node& Template::Instantiate(Scene& scene) const {
    return Finish(scene.CreateNode(root_.name), root_);
}

}  // namespace engine
