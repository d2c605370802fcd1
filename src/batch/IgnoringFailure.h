#pragma once

#include <exception>

namespace vantrel::batch {

// Runs a step whose failure the job ignores, such as a closing step or an interrupt.
template <typename Step> void ignoringFailure(Step&& step) {
    try {
        step();
    } catch (const std::exception&) {
    }
}

} // namespace vantrel::batch
