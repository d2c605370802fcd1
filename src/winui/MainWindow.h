#pragma once

#include "desk/MainFormLogic.h"
#include "desk/MainView.h"
#include "winui/FormView.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace vantrel::winui {

class NewFolderWindow;
class ReadPromptsWindow;

// The main window: its controls, menu and status bar, their places and their wiring to the
// window logic, which does the rest.
class MainWindow : public FormView<desk::MainView> {
public:
    // quitOnClose: closing the window ends the thread's message loop.
    MainWindow(desk::MainServices services, bool quitOnClose);
    ~MainWindow() override;

    desk::MainFormLogic& logic() { return *m_logic; }
    // The dialogs while they are open; null else.
    NewFolderWindow* newFolder() const;
    ReadPromptsWindow* readPrompts() const;

    void appendLog(std::string_view line) override;
    void setProgress(int done, int total, const std::string& text) override;
    void post(std::function<void()> work) override;
    void showNewFolder() override;
    void showReadPrompts(const std::vector<std::string>& names) override;
    void raiseReadPrompts() override;
    void closeDialogs() override;
    std::optional<desk::RunOptions> editRunOptions(const desk::RunOptions& current) override;
    std::string chooseJobToOpen() override;
    std::string chooseJobToSave() override;

protected:
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override;
    void command(int id, int code) override;
    bool shortcut(UINT key) override;
    void destroyed() override;
    void placeControls() override;

private:
    // Work posted from any thread, run on the window's in the order posted.
    struct PostedWork {
        std::mutex mutex;
        std::deque<std::function<void()>> queue;
        HWND window = nullptr;
    };

    void createStatusBar();
    void layoutStatusBar();
    void fitWindow();
    void runPosted();
    std::string chooseJobFile(bool save);

    log::MessageSink& m_messages;
    desk::PromptReaderStore& m_promptReader;
    bool m_quitOnClose;
    std::shared_ptr<PostedWork> m_posted = std::make_shared<PostedWork>();
    std::unique_ptr<desk::MainFormLogic> m_logic;
    std::unique_ptr<NewFolderWindow> m_newFolder;
    std::unique_ptr<ReadPromptsWindow> m_readPrompts;
};

} // namespace vantrel::winui
