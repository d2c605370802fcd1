#pragma once

#include "desk/RunOptions.h"
#include "desk/View.h"

namespace vantrel::desk {

// The run options dialog: edits the time limit per report and the retries that every job
// of the window runs with.
class RunOptionsLogic {
public:
    // What the fields take; a view gives its fields these bounds.
    static constexpr double kMaxTimeoutSeconds = 7 * 24 * 3600.0;
    static constexpr int kTimeoutDecimals = 1;
    static constexpr int kMaxRetries = 100;

    RunOptionsLogic(View& view, RunOptions initial);

    // Shows the options in the fields.
    void load();
    // The options as edited; a time limit left as shown keeps its exact value, finer than
    // the field shows.
    RunOptions options();

private:
    View& m_view;
    RunOptions m_initial;
    double m_shownTimeout = 0.0;
};

} // namespace vantrel::desk
