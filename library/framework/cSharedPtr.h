// The engine's shared pointer: the object and a separately allocated count; the last release deletes the object.
#pragma once

#include <atomic>
#include <utility>

// The count is atomic: delegates and properties held this way may be copied and released on different threads.
template <class T> class cSharedPtr {
public:
    cSharedPtr() = default;
    // Takes ownership; a count is allocated only for a non-null object.
    explicit cSharedPtr(T* object) { Take(object); }
    cSharedPtr(const cSharedPtr& other) { Share(other.object_, other.count_); }
    template <class U> cSharedPtr(const cSharedPtr<U>& other) { Share(other.object_, other.count_); }
    cSharedPtr(cSharedPtr&& other) noexcept
        : object_(std::exchange(other.object_, nullptr)), count_(std::exchange(other.count_, nullptr)) {}
    ~cSharedPtr() { Release(); }

    cSharedPtr& operator=(const cSharedPtr& other) {
        Assign(other);
        return *this;
    }
    cSharedPtr& operator=(cSharedPtr&& other) noexcept {
        if (this != &other) {
            Release();
            object_ = std::exchange(other.object_, nullptr);
            count_ = std::exchange(other.count_, nullptr);
        }
        return *this;
    }

    // Drops this reference; the last one deletes the object and frees the count. Both pointers become null.
    void Release() {
        if (count_ && count_->fetch_sub(1, std::memory_order_acq_rel) <= 1) {
            delete object_;
            delete count_;
        }
        object_ = nullptr;
        count_ = nullptr;
    }
    void Clear() { Release(); }

    // Release, then take the object with a fresh count (none for null). Resetting to the object already held
    // keeps it instead of deleting it first.
    void Reset(T* object) {
        if (object && object == object_)
            return;
        Release();
        Take(object);
    }

    // Release, then share the other's object. The other's count is raised first, so assigning a pointer to
    // itself (or to another holder of the same object) never deletes the object on the way.
    template <class U> void Assign(const cSharedPtr<U>& other) {
        T* object = other.object_;
        std::atomic<int>* count = other.count_;
        if (count)
            count->fetch_add(1, std::memory_order_relaxed);
        Release();
        object_ = object;
        count_ = count;
    }

    T* Get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    int GetCount() const { return count_ ? count_->load(std::memory_order_relaxed) : 0; }

private:
    template <class U> friend class cSharedPtr;

    void Take(T* object) {
        object_ = object;
        count_ = object ? new std::atomic<int>(1) : nullptr;
    }
    void Share(T* object, std::atomic<int>* count) {
        object_ = object;
        count_ = count;
        if (count_)
            count_->fetch_add(1, std::memory_order_relaxed);
    }

    T* object_ = nullptr;
    std::atomic<int>* count_ = nullptr;
};
