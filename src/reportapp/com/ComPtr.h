#pragma once

#include <utility>

namespace vantrel::reportapp::com {

// Holds one reference to a COM interface and releases it when replaced or destroyed.
template <class T> class ComPtr {
public:
    ComPtr() = default;
    ~ComPtr() { reset(); }

    ComPtr(const ComPtr& other) : m_ptr(other.m_ptr) {
        if (m_ptr)
            m_ptr->AddRef();
    }
    ComPtr(ComPtr&& other) noexcept : m_ptr(std::exchange(other.m_ptr, nullptr)) {}
    ComPtr& operator=(ComPtr other) noexcept {
        std::swap(m_ptr, other.m_ptr);
        return *this;
    }

    // Takes over a reference that the caller already owns.
    static ComPtr attach(T* ptr) {
        ComPtr result;
        result.m_ptr = ptr;
        return result;
    }

    T* get() const { return m_ptr; }
    T* operator->() const { return m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }

    // Releases the current reference and gives the slot for an out parameter.
    T** put() {
        reset();
        return &m_ptr;
    }
    void** putVoid() { return reinterpret_cast<void**>(put()); }

    void reset() {
        if (T* ptr = std::exchange(m_ptr, nullptr))
            ptr->Release();
    }

private:
    T* m_ptr = nullptr;
};

} // namespace vantrel::reportapp::com
