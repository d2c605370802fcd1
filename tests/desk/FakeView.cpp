/*
 * Stands in for a window's event loop and its dialogs. Other threads queue work through post, and
 * the thread that calls pumpUntil runs it one piece at a time, in the order posted. Each dialog is
 * a FakeWindow with its own logic on top, which tests can reach and operate directly.
 */
#include "FakeView.h"

#include "desk/MainFormLogic.h"
#include "desk/RunOptionsLogic.h"

namespace vantrel::desktest {

void FakeView::post(std::function<void()> work) {
    {
        const std::lock_guard lock(m_mutex);
        m_work.push_back(std::move(work));
    }
    m_posted.notify_all();
}

bool FakeView::pumpUntil(const std::function<bool()>& condition, std::chrono::seconds guard) {
    const auto deadline = std::chrono::steady_clock::now() + guard;
    while (!condition()) {
        // Checked between pieces of work only, so a piece that blocks is not cut short by the
        // guard.
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::function<void()> work;
        {
            // A worker may change what the condition reads without posting anything, so
            // the condition is looked at again now and then.
            std::unique_lock lock(m_mutex);
            if (!m_posted.wait_for(lock, std::chrono::milliseconds(10),
                                   [this] { return !m_work.empty(); }))
                continue;
            work = std::move(m_work.front());
            m_work.pop_front();
        }
        // Runs with the mutex released, since work that calls post would otherwise lock against
        // itself.
        work();
    }
    return true;
}

void FakeView::showNewFolder() {
    ++newFolderShown;
    if (newFolder && newFolder->open)
        return;
    // A dialog opens with its controls afresh.
    newFolder = std::make_unique<FakeWindow>();
    newFolderLogic = std::make_unique<desk::NewFolderLogic>(*newFolder, *logic, logic->messages());
}

void FakeView::showReadPrompts(const std::vector<std::string>& names) {
    readPrompts = std::make_unique<FakeWindow>();
    readPrompts->setText(desk::Control::PromptValue, "Text1");
    readPromptsLogic =
        std::make_unique<desk::ReadPromptsLogic>(*readPrompts, logic->promptTable(), *logic);
    readPromptsLogic->addPrompts(names);
}

void FakeView::closeReadPrompts() {
    // The dialog's logic refers to its window, so it goes first; the main logic hears of the
    // closing once both are gone.
    readPromptsLogic.reset();
    readPrompts.reset();
    logic->readPromptsClosed();
}

void FakeView::closeDialogs() {
    if (newFolder)
        newFolder->closeWindow();
    if (readPrompts)
        closeReadPrompts();
}

std::optional<desk::RunOptions> FakeView::editRunOptions(const desk::RunOptions& current) {
    FakeWindow dialog;
    desk::RunOptionsLogic options(dialog, current);
    options.load();
    // Without an edit from the test the dialog counts as cancelled, which is told apart from
    // options accepted unchanged.
    if (!runOptionsEdit)
        return std::nullopt;
    runOptionsEdit(dialog);
    return options.options();
}

} // namespace vantrel::desktest
