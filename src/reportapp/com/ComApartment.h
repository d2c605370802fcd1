#pragma once

namespace vantrel::reportapp::com {

// A thread's membership of the multithreaded COM apartment, whose objects any of its
// threads may call: the job's watchdog runs an export on a thread of its own. A thread
// that is already in a single-threaded apartment stays there.
class ComApartment {
public:
    ComApartment();
    ~ComApartment();

    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

    // Enters the calling thread once, for the rest of its life; true when it is in the
    // multithreaded apartment. Throws ReportError when COM cannot start on it.
    static bool enterCurrentThread();

    bool multithreaded() const { return m_multithreaded; }

private:
    bool m_entered = false;
    bool m_multithreaded = false;
};

} // namespace vantrel::reportapp::com
