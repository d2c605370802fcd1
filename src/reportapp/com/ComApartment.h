#pragma once

namespace vantrel::reportapp::com {

// The calling thread's single-threaded COM apartment, entered for the life of the object;
// a thread already in another apartment keeps it.
class ComApartment {
public:
    ComApartment();
    ~ComApartment();

    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    bool m_entered = false;
};

} // namespace vantrel::reportapp::com
