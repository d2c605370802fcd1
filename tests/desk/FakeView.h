#pragma once

#include "FakeControls.h"
#include "desk/MainView.h"
#include "desk/NewFolderLogic.h"
#include "desk/ReadPromptsLogic.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace vantrel::desk {
class MainFormLogic;
}

namespace vantrel::desktest {

// The main window's fake: its controls, the log box, the progress bar, the work posted to
// its thread (run when a test pumps), and the dialogs it shows, each over its own logic.
class FakeView : public FakeControls<desk::MainView> {
public:
    // The logic the dialogs belong to; set once it exists.
    desk::MainFormLogic* logic = nullptr;

    void appendLog(std::string_view line) override { log.emplace_back(line); }
    void setProgress(int done, int total, const std::string& text) override {
        progress = {done, total, text};
    }
    void post(std::function<void()> work) override;
    void runEnded() override { ++finishedRuns; }
    void showNewFolder() override;
    void showReadPrompts(const std::vector<std::string>& names) override;
    void raiseReadPrompts() override { ++promptDialogRaised; }
    void closeDialogs() override;
    std::optional<desk::RunOptions> editRunOptions(const desk::RunOptions& current) override;
    std::string chooseJobToOpen() override { return jobToOpen; }
    std::string chooseJobToSave() override { return jobToSave; }

    // Runs posted work until the condition holds; false when it still does not after a
    // generous guard time.
    bool pumpUntil(const std::function<bool()>& condition,
                   std::chrono::seconds guard = std::chrono::seconds(30));
    // The user closes the prompt dialog with its close box or OK.
    void closeReadPrompts();

    std::vector<std::string> log;
    struct Progress {
        int done = 0;
        int total = 0;
        std::string text;
    } progress;
    int finishedRuns = 0;

    std::unique_ptr<FakeWindow> newFolder; // null until first shown
    std::unique_ptr<desk::NewFolderLogic> newFolderLogic;
    int newFolderShown = 0;
    std::unique_ptr<FakeWindow> readPrompts; // null while the prompt dialog is closed
    std::unique_ptr<desk::ReadPromptsLogic> readPromptsLogic;
    int promptDialogRaised = 0;
    // What the user does in the run options dialog before OK; none cancels it.
    std::function<void(FakeWindow&)> runOptionsEdit;
    std::string jobToOpen;
    std::string jobToSave;

private:
    std::mutex m_mutex;
    std::condition_variable m_posted;
    std::deque<std::function<void()>> m_work;
};

} // namespace vantrel::desktest
