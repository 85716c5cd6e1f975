#pragma once
// A shared pointer read and replaced atomically from any thread: std::atomic<std::shared_ptr<T>>
// where the standard library has it, the shared_ptr atomic functions where it does not (libc++ 13,
// emscripten's).

#include <atomic>
#include <memory>
#include <utility>

namespace engine {

template <typename T>
class AtomicSharedPtr {
public:
    AtomicSharedPtr() = default;
    explicit AtomicSharedPtr(std::shared_ptr<T> value) : value_(std::move(value)) {}
    AtomicSharedPtr(const AtomicSharedPtr&) = delete;
    AtomicSharedPtr& operator=(const AtomicSharedPtr&) = delete;

#if defined(__cpp_lib_atomic_shared_ptr)
    std::shared_ptr<T> load() const {
        return value_.load();
    }
    void store(std::shared_ptr<T> value) {
        value_.store(std::move(value));
    }
    bool compare_exchange_weak(std::shared_ptr<T>& expected, std::shared_ptr<T> desired) {
        return value_.compare_exchange_weak(expected, std::move(desired));
    }

private:
    std::atomic<std::shared_ptr<T>> value_;
#else
    std::shared_ptr<T> load() const {
        return std::atomic_load(&value_);
    }
    void store(std::shared_ptr<T> value) {
        std::atomic_store(&value_, std::move(value));
    }
    bool compare_exchange_weak(std::shared_ptr<T>& expected, std::shared_ptr<T> desired) {
        return std::atomic_compare_exchange_weak(&value_, &expected, std::move(desired));
    }

private:
    std::shared_ptr<T> value_;
#endif
};

}  // namespace engine
