// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string>

namespace eng {

// An index into the process-wide object table plus the generation of that slot; 0 means null.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;
    friend bool operator==(ObjectId a, ObjectId b) = default;
    bool IsNull() const { return generation == 0; }
};

// Base of everything that can be destroyed and referred to by handle (objects and components).
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }
    // Destroy() was asked for; the object still works until the end of the frame.
    bool IsDestroying() const { return destroying_; }

    static Object* Lookup(ObjectId id);

protected:
    bool destroying_ = false;
    friend class World;

private:
    ObjectId id_;
};

// A handle to an object that may be destroyed: it reads as empty once the object is gone, so delayed
// calls, tweens and fields that outlive their target do nothing instead of crashing.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : id_(p ? p->Id() : ObjectId{}) {}
    T* Get() const { return static_cast<T*>(Object::Lookup(id_)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }
    ObjectId Id() const { return id_; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }

private:
    ObjectId id_;
};

} // namespace eng
