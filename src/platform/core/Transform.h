// The transform of a scene object: where the object sits in its parent's space (local position,
// rotation and scale) and, through its parents, in the world. Every scene object has exactly one,
// made with it and gone with it; a UI object's transform is its UI rectangle, a richer form that
// derives from this one (platform/ui/rect).
//
// The world matrix is cached and recomputed only when it is read after a change of this transform
// or of one of its parents. Moving a transform does nothing else: it never re-runs layout or mesh
// generation, so that scrolling stays cheap. Main thread only.
#pragma once

#include "platform/core/Object.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <memory>

namespace Engine {

class SceneObject;

// What a re-parented object keeps: its local values (it moves with its new parent), or its world
// position, rotation and scale (it stays where it is on screen).
enum class ParentPlacement { KeepLocal, KeepWorld };

// The form of a transform: the plain one, or the UI rectangle (so that UI code finds its form
// without a cast on every look).
enum class TransformForm : unsigned char { Plain, UIRectangle };

class Transform : public Object {
public:
    Transform() = default;
    ~Transform() override;

    // The form of this transform.
    TransformForm Form() const { return form_; }

    // The scene object this transform places.
    SceneObject* Owner() const { return owner_; }
    // The parent object's transform, or null for a root object.
    Transform* Parent() const;
    // Moves the owner under the parent's object (null: a root of its scene) as its last child.
    void SetParent(Transform* parent, ParentPlacement placement = ParentPlacement::KeepLocal);

    // --- local placement, in the parent's space
    // The origin's position in the parent's space (for a UI rectangle, its pivot's).
    Vector3 LocalPosition() const { return localPosition_; }
    // Moves the origin in the parent's space; the object and everything below it move with it.
    void SetLocalPosition(Vector3 position);
    // The rotation relative to the parent.
    Quaternion LocalRotation() const { return localRotation_; }
    // Turns the object relative to its parent.
    void SetLocalRotation(Quaternion rotation);
    // The scale relative to the parent (1 on every axis by default).
    Vector3 LocalScale() const { return localScale_; }
    // Scales the object relative to its parent.
    void SetLocalScale(Vector3 scale);

    // --- world placement
    // The world position of the object's origin (for a UI rectangle, its pivot).
    Vector3 Position() const { return LocalToWorldMatrix().GetPosition(); }
    // Places the origin at a world position, keeping the parent.
    void SetPosition(Vector3 position);
    // The world rotation: the parents' rotations applied over the local one.
    Quaternion Rotation() const;
    // Sets the world rotation, keeping the parent.
    void SetRotation(Quaternion rotation);
    // The world scale as the product of the local scales up to the root (exact while no parent
    // is both rotated against its child and scaled unevenly, which UI trees never are).
    Vector3 LossyScale() const;

    // The local +z axis in world space, of unit length.
    Vector3 Forward() const { return (Rotation() * Vector3::forward()).Normalized(); }
    // The local +y axis in world space, of unit length.
    Vector3 Up() const { return (Rotation() * Vector3::up()).Normalized(); }
    // The local +x axis in world space, of unit length.
    Vector3 Right() const { return (Rotation() * Vector3::right()).Normalized(); }
    // Turns the object so that its forward axis points along the world direction (its up axis as
    // close to upwards as that allows); a zero direction leaves it as it is.
    void FaceDirection(Vector3 forward, Vector3 upwards = Vector3::up());
    // Turns the object so that its forward axis points at the world point.
    void LookAt(Vector3 worldPoint, Vector3 upwards = Vector3::up())
    {
        FaceDirection(worldPoint - Position(), upwards);
    }

    // --- conversions
    // Local space to world space (cached until this transform or a parent changes).
    const Matrix4x4& LocalToWorldMatrix() const;
    // World space to local space.
    const Matrix4x4& WorldToLocalMatrix() const;
    // A point of the local space in world space.
    Vector3 LocalToWorldPoint(Vector3 point) const { return LocalToWorldMatrix().MultiplyPoint3x4(point); }
    // A world point in the local space.
    Vector3 WorldToLocalPoint(Vector3 point) const { return WorldToLocalMatrix().MultiplyPoint3x4(point); }
    // A local direction in world space (scale applied, no translation).
    Vector3 LocalToWorldDirection(Vector3 direction) const { return LocalToWorldMatrix().MultiplyVector(direction); }
    // A world direction in the local space.
    Vector3 WorldToLocalDirection(Vector3 direction) const { return WorldToLocalMatrix().MultiplyVector(direction); }

    // A new transform with the same values, for a copied object (the richer forms copy theirs).
    virtual std::shared_ptr<Transform> CloneValues() const;

protected:
    Transform(const Transform& other);
    // A transform of a richer form.
    explicit Transform(TransformForm form) : form_(form) {}

    // The local position is about to be read back as a richer form's own state: called after
    // every write of the local position from outside (SetLocalPosition, SetPosition, a parent
    // change that keeps the world placement).
    virtual void LocalPositionWritten() {}
    // The owner has just moved under another parent (placement tells what it keeps). The base
    // restores the world placement captured before the move when that is what is kept.
    virtual void ParentChanged(ParentPlacement placement);
    // The parent's own shape changed (a parent UI rectangle was resized): the richer forms that
    // follow their parent's shape take it up here. The base follows nothing.
    virtual void ParentShapeChanged() {}
    // This transform has just replaced the owner's previous one and holds its local values.
    virtual void TookOver() {}
    // Called on the children's transforms when this transform's shape changed.
    void TellChildrenShapeChanged();

    // Writes the local position without telling the richer form (it is the richer form that
    // writes it).
    void AssignLocalPosition(Vector3 position);
    // Marks the cached world matrices of this transform and of everything below it stale.
    void MarkWorldStale();

private:
    friend class SceneObject;
    friend class ObjectLifetime;

    struct WorldPlacement {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    // Marks stale without the shortcut for an already stale transform, for a changed hierarchy.
    void MarkSubtreeStale();

    SceneObject* owner_ = nullptr;
    TransformForm form_ = TransformForm::Plain;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    WorldPlacement captured_; // the world placement kept across a parent change

    // Invariant: a stale transform has only stale transforms below it, so marking stops early.
    mutable Matrix4x4 localToWorld_;
    mutable Matrix4x4 worldToLocal_;
    mutable bool worldStale_ = true;
    mutable bool inverseStale_ = true;
};

} // namespace Engine
