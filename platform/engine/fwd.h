#pragma once
// Names of the engine's types, for headers that only pass them around.

namespace forge::eng {

class Object;
template <class T>
class Ref;
class Node;
class Behaviour;
class World;
class CloneMap;
struct RectData;

class Collider2D;        // physics
struct PointerEventData; // interface pointer dispatcher

class Asset;
class AssetSystem;
class AssetHandle;
class FrameLoop;
class Engine;

}  // namespace forge::eng
