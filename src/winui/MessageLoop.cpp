/*
 * Takes messages from the thread's queue and gives each one first to the shortcuts, then to dialog
 * navigation, and last to its window. The loops share dispatch(), so keys act alike in the main
 * loop and under a modal dialog.
 */
#include "winui/MessageLoop.h"

#include "winui/FormWindow.h"

namespace vantrel::winui {

void MessageLoop::dispatch(MSG& message) {
    HWND root = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    if (root && message.message == WM_KEYDOWN &&
        SendMessageW(root, FormWindow::kShortcutMessage, message.wParam, 0))
        return;
    // IsDialogMessageW has already dispatched a message it accepts, so that message must not be
    // dispatched again.
    if (root && IsDialogMessageW(root, &message))
        return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

int MessageLoop::run() {
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        dispatch(message);
    return static_cast<int>(message.wParam);
}

bool MessageLoop::runWhile(const std::function<bool()>& keepGoing) {
    MSG message{};
    // The condition is tested only between messages; a change that comes without one goes
    // unnoticed until the next arrives.
    while (keepGoing()) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got <= 0) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return false;
        }
        dispatch(message);
    }
    return true;
}

void MessageLoop::drain() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // Stops here, since the loop would otherwise keep fetching the WM_QUIT it has just
            // posted.
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        dispatch(message);
    }
}

void MessageLoop::runModal(FormWindow& dialog, HWND owner) {
    if (!dialog.isOpen())
        return;
    if (owner)
        EnableWindow(owner, FALSE);
    dialog.show();
    runWhile([&dialog] { return dialog.isOpen(); });
    if (owner) {
        EnableWindow(owner, TRUE);
        // The owner was still disabled when the dialog closed, so Windows may have activated
        // another window.
        SetActiveWindow(owner);
    }
}

} // namespace vantrel::winui
