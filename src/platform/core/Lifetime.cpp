// Instantiate, Destroy and DestroyImmediate.
#include "platform/core/Lifetime.h"

#include "platform/core/LoopServices.h"
#include "platform/core/ObjectLifetime.h"
#include "platform/core/ReferenceVisitor.h"
#include "platform/core/SceneObject.h"

#include <unordered_map>

namespace Engine {

namespace {

// Maps objects of the original tree to their copies.
class CopyMap final : public ReferenceVisitor {
public:
    std::unordered_map<const Object*, Object*> copies;
    Object* Map(Object* target) override
    {
        auto found = copies.find(target);
        return found == copies.end() ? target : found->second;
    }
};

} // namespace

SceneObject* ObjectLifetime::Instantiate(const SceneObject* original, SceneObject* parent)
{
    if (!original || original->IsDestroyed()) return nullptr;
    CopyMap map;
    std::vector<Component*> clones;

    // The copy is built under an inactive root, so that no life cycle runs before every
    // reference points where it should.
    struct Builder {
        CopyMap& map;
        std::vector<Component*>& clones;
        void Copy(const SceneObject* from, SceneObject* to)
        {
            to->SetLayer(from->Layer());
            map.copies[from] = to;
            map.copies[from->GetTransform()] = to->GetTransform();
            for (auto& component : from->Components()) {
                if (component->IsDestroyed()) continue;
                auto clone = component->Clone();
                map.copies[component.get()] = clone.get();
                clones.push_back(clone.get());
                to->Attach(std::move(clone));
            }
            for (auto& child : from->Children()) {
                if (child->IsDestroyed()) continue;
                SceneObject* childCopy = SceneObject::CreateWithTransform(child->GetTransform()->CloneValues(),
                                                                          child->Name(), to);
                childCopy->activeSelf_ = child->activeSelf_;
                Copy(child.get(), childCopy);
            }
        }
    };

    // built as a root and moved under the parent afterwards: a parent inside the original tree
    // would otherwise have the copy copy itself without end
    SceneObject* root = SceneObject::CreateWithTransform(original->GetTransform()->CloneValues(), original->Name(),
                                                         nullptr);
    root->activeSelf_ = false;
    Builder{map, clones}.Copy(original, root);
    for (Component* clone : clones) clone->VisitReferences(map);
    if (parent && !parent->IsDestroyed()) root->SetParent(parent);
    root->SetActiveSelf(original->activeSelf_);
    return root;
}

SceneObject* Instantiate(const SceneObject* original, SceneObject* parent)
{
    return ObjectLifetime::Instantiate(original, parent);
}

void Destroy(Object* object)
{
    if (!object || object->IsDestroyed()) return;
    if (Internal::LoopServices* loop = Internal::LoopServices::Current()) loop->QueueDestroy(object);
    else ObjectLifetime::DestroyNow(object);
}

void DestroyImmediate(Object* object) { ObjectLifetime::DestroyNow(object); }

} // namespace Engine
