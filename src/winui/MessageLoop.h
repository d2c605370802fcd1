#pragma once

#include <windows.h>

#include <functional>

namespace vantrel::winui {

class FormWindow;

// The thread's message loop, in which every form takes its keyboard navigation (Tab, the
// arrows, Enter) before its controls see a key.
class MessageLoop {
public:
    // Runs until WM_QUIT; gives its exit code.
    static int run();
    // Runs while keepGoing holds; false when WM_QUIT came, which is posted again for the
    // outer loop.
    static bool runWhile(const std::function<bool()>& keepGoing);
    // Hands every message waiting now to its window.
    static void drain();
    // Shows the dialog over the owner, which takes no input until the dialog has closed.
    static void runModal(FormWindow& dialog, HWND owner);

private:
    static void dispatch(MSG& message);
};

} // namespace vantrel::winui
