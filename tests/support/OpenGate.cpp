/*
 * The first OpenDocument wins the atomic exchange and waits; the hook captures this gate, which
 * must outlive its use.
 */
#include "support/OpenGate.h"

#include <chrono>

namespace vantrel::support {

OpenGate::OpenGate(ScriptedWorld& world) {
    world.beforeCall = [this](const ScriptedCall& call) {
        if (call.operation != "OpenDocument" || m_held.exchange(true))
            return;
        m_reached = true;
        (void)m_release.try_acquire_for(std::chrono::seconds(30));
    };
}

} // namespace vantrel::support
