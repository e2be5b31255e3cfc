#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>

namespace Game::Entity {

// A fixed-length, zero-filled buffer of T that lives until it is disposed (the "persistent"
// allocation job code works on). Copies are handles to the same buffer: once any of them disposes
// it, every copy reads as not created, so a second release through another handle is harmless.
// Elements may be read and written from worker threads; creating, copying and disposing handles
// happens on the main thread.
template <class T>
class NativeArray {
public:
    NativeArray() = default;
    explicit NativeArray(int length) : block_(std::make_shared<Block>()) {
        if (length < 0) throw std::invalid_argument("NativeArray length must not be negative");
        block_->data = std::make_unique<T[]>(static_cast<std::size_t>(length)); // value-initialised: zeros
        block_->length = length;
        block_->created = true;
    }

    bool IsCreated() const { return block_ && block_->created; }
    int Length() const { return IsCreated() ? block_->length : 0; }
    T* data() const { return IsCreated() ? block_->data.get() : nullptr; }
    T& operator[](int index) const { return block_->data[static_cast<std::size_t>(index)]; }
    T* begin() const { return data(); }
    T* end() const { return data() + Length(); }

    // Frees the buffer for every handle. Throws std::logic_error when it is not allocated.
    void Dispose() {
        if (!IsCreated()) throw std::logic_error("NativeArray is not allocated");
        block_->data.reset();
        block_->length = 0;
        block_->created = false;
    }

    // Handles to the same buffer compare equal.
    friend bool operator==(const NativeArray& a, const NativeArray& b) { return a.block_ == b.block_; }

private:
    struct Block {
        std::unique_ptr<T[]> data;
        int length = 0;
        bool created = false;
    };
    std::shared_ptr<Block> block_;
};

} // namespace Game::Entity
