#pragma once

#include <QString>

namespace vantrel::ui {

// Asks the user for a job file to open or to save to; the empty text means cancelled.
class JobFileChooser {
public:
    virtual ~JobFileChooser() = default;

    virtual QString openPath() = 0;
    virtual QString savePath() = 0;
};

} // namespace vantrel::ui
