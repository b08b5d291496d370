// The transform's local and world placement, its cached matrices and the re-parenting steps.
#include "platform/core/Transform.h"

#include "platform/core/SceneObject.h"

namespace Engine {

// Keeps the local position, rotation and scale as the source and derives the world placement from
// them through the owner's parents. Writes mark the cached matrices stale down the tree, and reads
// rebuild them on demand. The world setters convert into the parent's space and go through the
// local setters. A copy takes the form and the local values but neither owner nor cached matrices,
// so it starts stale.
Transform::Transform(const Transform& other)
    : Object(other), form_(other.form_), localPosition_(other.localPosition_), localRotation_(other.localRotation_),
      localScale_(other.localScale_)
{
}

Transform::~Transform() = default;

// Calls new directly because make_shared cannot reach the protected copy constructor.
std::shared_ptr<Transform> Transform::CloneValues() const { return std::shared_ptr<Transform>(new Transform(*this)); }

Transform* Transform::Parent() const
{
    if (!owner_ || !owner_->Parent()) return nullptr;
    return owner_->Parent()->GetTransform();
}

void Transform::SetParent(Transform* parent, ParentPlacement placement)
{
    if (owner_) owner_->SetParent(parent ? parent->owner_ : nullptr, placement);
}

void Transform::SetLocalPosition(Vector3 position)
{
    AssignLocalPosition(position);
    // Runs after the write, so that an override reads the new position.
    LocalPositionWritten();
}

void Transform::AssignLocalPosition(Vector3 position)
{
    localPosition_ = position;
    MarkWorldStale();
}

void Transform::SetLocalRotation(Quaternion rotation)
{
    localRotation_ = rotation;
    MarkWorldStale();
}

void Transform::SetLocalScale(Vector3 scale)
{
    localScale_ = scale;
    MarkWorldStale();
}

void Transform::SetPosition(Vector3 position)
{
    Transform* parent = Parent();
    SetLocalPosition(parent ? parent->WorldToLocalPoint(position) : position);
}

Quaternion Transform::Rotation() const
{
    Transform* parent = Parent();
    return parent ? parent->Rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion rotation)
{
    Transform* parent = Parent();
    // The world rotation is parent * local, so the parent's inverse on the left leaves the local
    // part.
    SetLocalRotation(parent ? parent->Rotation().Inverse() * rotation : rotation);
}

Vector3 Transform::LossyScale() const
{
    Transform* parent = Parent();
    return parent ? Vector3::Scale(parent->LossyScale(), localScale_) : localScale_;
}

void Transform::FaceDirection(Vector3 forward, Vector3 upwards)
{
    if (forward.SqrMagnitude() == 0.0f) return;
    SetRotation(Quaternion::LookRotation(forward, upwards));
}

const Matrix4x4& Transform::LocalToWorldMatrix() const
{
    if (worldStale_) {
        Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        Transform* parent = Parent();
        // Reading the parent's matrix refreshes stale ancestors first, so no transform becomes
        // fresh below a stale one.
        localToWorld_ = parent ? parent->LocalToWorldMatrix() * local : local;
        worldStale_ = false;
    }
    return localToWorld_;
}

const Matrix4x4& Transform::WorldToLocalMatrix() const
{
    if (inverseStale_) {
        // This refreshes the world matrix too, so a fresh inverse implies a fresh world matrix and
        // MarkWorldStale can stop on worldStale_ alone.
        worldToLocal_ = LocalToWorldMatrix().Inverse();
        inverseStale_ = false;
    }
    return worldToLocal_;
}

void Transform::MarkWorldStale()
{
    if (worldStale_) return; // everything below is stale already
    worldStale_ = true;
    inverseStale_ = true;
    if (!owner_) return;
    for (auto& child : owner_->Children()) child->GetTransform()->MarkWorldStale();
}

// The early stop in MarkWorldStale relies on the invariant, which a changed hierarchy can break,
// so this one visits every descendant.
void Transform::MarkSubtreeStale()
{
    worldStale_ = true;
    inverseStale_ = true;
    if (!owner_) return;
    for (auto& child : owner_->Children()) child->GetTransform()->MarkSubtreeStale();
}

void Transform::ParentChanged(ParentPlacement placement)
{
    if (placement != ParentPlacement::KeepWorld) return;
    SetPosition(captured_.position);
    SetRotation(captured_.rotation);
    // The local scale becomes the captured world scale divided by the parent's: 6 under a parent
    // of 2 gives 3.
    Vector3 parentScale = Parent() ? Parent()->LossyScale() : Vector3::one();
    Vector3 scale = localScale_;
    // a parent squashed to zero on an axis leaves nothing to undo on that axis
    for (int axis = 0; axis < 3; ++axis)
        if (parentScale[axis] != 0.0f) scale[axis] = captured_.scale[axis] / parentScale[axis];
    SetLocalScale(scale);
}

void Transform::TellChildrenShapeChanged()
{
    if (!owner_) return;
    for (auto& child : owner_->Children()) child->GetTransform()->ParentShapeChanged();
}

} // namespace Engine
