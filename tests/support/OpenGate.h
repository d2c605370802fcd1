#pragma once

#include "support/ScriptedWorld.h"

#include <atomic>
#include <semaphore>

namespace vantrel::support {

// Holds the worker at the first opening of a report until the test opens the gate; the
// worker goes on by itself after 30 s, so a failed check cannot leave the end of a test
// waiting for it forever.
class OpenGate {
public:
    explicit OpenGate(ScriptedWorld& world);

    bool reached() const { return m_reached; }
    void open() { m_release.release(); }

private:
    std::atomic<bool> m_held = false;
    std::atomic<bool> m_reached = false;
    std::binary_semaphore m_release{0};
};

} // namespace vantrel::support
