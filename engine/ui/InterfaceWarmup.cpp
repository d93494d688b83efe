/*
 * Walks a queue of interface entries one StageNext call at a time and turns each image that has a
 * sprite into a draw command for the caller's sink. Layout runs over the whole subtree before
 * collection, because the commands take their transforms from the laid-out nodes. Alternates and
 * added rows follow the template's own images. The position in the queue lives in the single
 * instance, so stopping or waiting for a parent keeps it.
 */
#include "engine/ui/InterfaceWarmup.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/render/Affine2.h"
#include "engine/render/DrawCommand.h"
#include "engine/render/SpriteSheetCache.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TemplateLoader.h"

namespace engine {
namespace {

// Every rectangle of the copy, hidden parts too: they are shown by the screen's code later.
void LayoutAll(Node& node) {
    // Parent before children, so that a child is laid out against a rectangle that is already up
    // to date.
    if (auto* rect = node.GetComponent<RectTransform>()) rect->Layout();
    for (std::size_t i = 0; i < node.ChildCount(); ++i) LayoutAll(*node.Child(i));
}

void Collect(const Node& node, const InterfaceWarmup::Sink& sink) {
    for (std::size_t c = 0; c < node.ComponentCount(); ++c) {
        const auto* image = dynamic_cast<const Image*>(node.ComponentAt(c));
        if (!image || !image->GetSprite()) continue;
        DrawCommand command;
        command.space = DrawSpace::Screen;
        command.node = node.Id();
        command.transform = Affine2::FromMatrix(node.LocalToWorld());
        image->Fill(command);
        // The sprite goes along as a shared pointer, so the sink can keep it after the copy is
        // gone.
        sink(command, image->GetSprite());
    }
    for (std::size_t i = 0; i < node.ChildCount(); ++i) Collect(*node.Child(i), sink);
}

// A match by path wins; only when there is none is the name searched for deeper down.
Node* Named(Node& root, const std::string& path) {
    if (Node* node = root.Find(path)) return node;
    return root.FindDeep(path);
}

// The copy is thrown away afterwards, so its image may show each sprite in turn.
void CollectAlternates(Node& root, const std::vector<InterfaceWarmup::Alternates>& alternates,
                       const InterfaceWarmup::Sink& sink) {
    for (const InterfaceWarmup::Alternates& a : alternates) {
        Node* node = Named(root, a.node);
        Image* image = node ? node->GetComponent<Image>() : nullptr;
        if (!image) continue;
        for (const std::shared_ptr<const Sprite>& sprite :
             SpriteSheetCache::Instance().Get(a.sheet)->Sprites()) {
            // A listed name that the sheet lacks matches nothing and yields no command.
            if (!a.sprites.empty() &&
                std::find(a.sprites.begin(), a.sprites.end(), sprite->name) == a.sprites.end())
                continue;
            image->SetSprite(sprite);
            DrawCommand command;
            command.space = DrawSpace::Screen;
            command.node = node->Id();
            command.transform = Affine2::FromMatrix(node->LocalToWorld());
            image->Fill(command);
            sink(command, sprite);
        }
        image->SetSprite(nullptr);
    }
}

}  // namespace

InterfaceWarmup& InterfaceWarmup::Instance() {
    static InterfaceWarmup warmup;
    return warmup;
}

void InterfaceWarmup::ResetForTests() {
    Instance().Clear();
}

void InterfaceWarmup::Add(Entry entry) {
    // Template and scale alone decide a duplicate: the same path at 1 and 0.5 gives two entries,
    // but a second one at 1 is dropped even if its parts differ. Entries without a template are
    // all kept.
    for (const Entry& e : entries_)
        if (!entry.templatePath.empty() && e.templatePath == entry.templatePath && e.scale == entry.scale)
            return;
    entries_.push_back(std::move(entry));
}

void InterfaceWarmup::Clear() {
    entries_.clear();
    next_ = 0;
    still_ = false;
    stopped_ = false;
}

bool InterfaceWarmup::StageNext(const Sink& sink) {
    while (!stopped_ && next_ < entries_.size()) {
        // This refers into entries_, so neither the parent function nor the sink may call Add or
        // Clear during the call.
        const Entry& entry = entries_[next_];
        Node* parent = entry.parent ? entry.parent() : nullptr;
        // Not there yet (the interface is made later): the list waits for it.
        if (!parent) return false;
        // Advanced before the work, so an entry that throws is not tried again.
        ++next_;
        if (entry.templatePath.empty()) {
            LayoutAll(*parent);
            Collect(*parent, sink);
            return true;
        }
        // Declared outside the try so that a copy left by a later exception is still destroyed
        // below, along with its rows.
        Node* copy = nullptr;
        try {
            TemplateLoader& loader = TemplateLoader::Instance();
            copy = &loader.Instantiate(entry.templatePath, *parent);
            auto* rect = copy->GetComponent<RectTransform>();
            if (!rect) rect = &copy->AddComponent<RectTransform>();
            rect->StretchToParent();
            copy->SetLocalScale({entry.scale, entry.scale, 1.0f});
            LayoutAll(*copy);
            Collect(*copy, sink);
            CollectAlternates(*copy, entry.alternates, sink);
            for (const Part& part : entry.parts) {
                Node* under = copy->Find(part.under);
                if (!under) continue;
                Node& row = loader.Instantiate(part.templatePath, *under);
                LayoutAll(row);
                Collect(row, sink);
                CollectAlternates(row, part.alternates, sink);
            }
        } catch (const std::exception& e) {
            Log::Warning("warm-up of " + entry.templatePath + " skipped: " + e.what());
        }
        if (copy) copy->Destroy();
        return true;
    }
    return false;
}

}  // namespace engine
