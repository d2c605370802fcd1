#pragma once

#include "desk/RunOptions.h"
#include "desk/View.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::desk {

// The main window as its logic sees it: the controls, and what only the main window does.
class MainView : public View {
public:
    // Appends one line to LogBox.
    virtual void appendLog(std::string_view line) = 0;
    // The progress bar: done of total (total 0: empty, no text) and the text it shows.
    virtual void setProgress(int done, int total, const std::string& text) = 0;
    // Runs the work on the window's thread later, in the order posted; may be called from
    // any thread. Work posted to a window that has gone is dropped.
    virtual void post(std::function<void()> work) = 0;
    // A job or a prompt reading has ended and the window is ready again.
    virtual void runEnded() {}

    // Shows the new-folder dialog, or brings it to the front when it is open.
    virtual void showNewFolder() = 0;
    // Shows the prompt dialog listing the names; brings an open one to the front.
    virtual void showReadPrompts(const std::vector<std::string>& names) = 0;
    virtual void raiseReadPrompts() = 0;
    // Closes the dialogs that are open.
    virtual void closeDialogs() = 0;
    // Lets the user edit the run options; none when cancelled.
    virtual std::optional<RunOptions> editRunOptions(const RunOptions& current) = 0;
    // Asks for a job file to open or to save to; empty when cancelled.
    virtual std::string chooseJobToOpen() = 0;
    virtual std::string chooseJobToSave() = 0;
};

} // namespace vantrel::desk
