// Creating copies of object trees and destroying objects.
#pragma once

namespace Engine {

class Object;
class SceneObject;

// Deep-copies an object tree with every component's settings and every transform's values under a
// parent (null: a root of the active scene), keeping the local values; references inside the
// copied tree (to objects, components and transforms) point to the copies. The copies' life
// cycle runs.
SceneObject* Instantiate(const SceneObject* original, SceneObject* parent = nullptr);
// Destroys a scene object (with its subtree) or a component at the end of the frame.
void Destroy(Object* object);
// Destroys a scene object (with its subtree) or a component at once.
void DestroyImmediate(Object* object);

} // namespace Engine
