#pragma once

#include "desk/RunOptions.h"
#include "desk/View.h"

#include <string>

namespace vantrel::desk {

// The run options dialog: edits the time limit per report, the retries, the output name
// template and the burst that every job of the window runs with.
class RunOptionsLogic {
public:
    // What the dialog says of the tokens that prompt values and the template may hold.
    static std::string dateTokenHelp();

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
