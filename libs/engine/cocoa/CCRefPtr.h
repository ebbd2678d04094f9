#pragma once

#include <cstddef>
#include <utility>

namespace cc {

// Strong reference to a CCObject: retains on set, releases on reset and destruction,
// so a retained member cannot leak or be released twice on an early return.
template <class T>
class CCRefPtr {
public:
    CCRefPtr() : m_p(NULL) {}
    CCRefPtr(std::nullptr_t) : m_p(NULL) {}
    explicit CCRefPtr(T* p) : m_p(p) { if (m_p) m_p->retain(); }
    CCRefPtr(const CCRefPtr& other) : m_p(other.m_p) { if (m_p) m_p->retain(); }
    CCRefPtr(CCRefPtr&& other) noexcept : m_p(other.m_p) { other.m_p = NULL; }
    template <class U>
    CCRefPtr(const CCRefPtr<U>& other) : m_p(other.get()) { if (m_p) m_p->retain(); }
    ~CCRefPtr() { if (m_p) m_p->release(); }

    // Takes over a reference the caller already owns (from new or copy()) without
    // retaining it again.
    static CCRefPtr adopt(T* p) {
        CCRefPtr r;
        r.m_p = p;
        return r;
    }

    CCRefPtr& operator=(const CCRefPtr& other) {
        reset(other.m_p);
        return *this;
    }
    CCRefPtr& operator=(CCRefPtr&& other) noexcept {
        if (this != &other) {
            T* old = m_p;
            m_p = other.m_p;
            other.m_p = NULL;
            if (old) old->release();
        }
        return *this;
    }
    CCRefPtr& operator=(std::nullptr_t) {
        reset();
        return *this;
    }

    // Retains the new object before releasing the old one, so setting the same
    // object again is safe.
    void reset(T* p = NULL) {
        if (p) p->retain();
        T* old = m_p;
        m_p = p;
        if (old) old->release();
    }

    // Gives up the held reference to the caller, who must release it.
    T* detach() {
        T* p = m_p;
        m_p = NULL;
        return p;
    }

    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != NULL; }

    void swap(CCRefPtr& other) noexcept { std::swap(m_p, other.m_p); }

private:
    T* m_p;
};

template <class T, class U>
inline bool operator==(const CCRefPtr<T>& a, const CCRefPtr<U>& b) { return a.get() == b.get(); }
template <class T, class U>
inline bool operator!=(const CCRefPtr<T>& a, const CCRefPtr<U>& b) { return a.get() != b.get(); }
template <class T>
inline bool operator==(const CCRefPtr<T>& a, const T* b) { return a.get() == b; }
template <class T>
inline bool operator!=(const CCRefPtr<T>& a, const T* b) { return a.get() != b; }
template <class T>
inline bool operator==(const CCRefPtr<T>& a, std::nullptr_t) { return a.get() == NULL; }
template <class T>
inline bool operator!=(const CCRefPtr<T>& a, std::nullptr_t) { return a.get() != NULL; }

} // namespace cc
