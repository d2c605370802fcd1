/*
 * Shows the run options and lets them out only after both fields have passed their checks.
 * accept() puts them in m_result and closes the window, which ends the modal loop; the caller then
 * reads result(), which stays empty after a cancel.
 */
#include "winui/RunOptionsWindow.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace vantrel::winui {
namespace {

constexpr int kOk = 503;
constexpr int kCancel = 504;

// The field's number when its whole text is one from 0 to the highest; else none.
std::optional<double> numberIn(const std::string& text, double highest, bool whole) {
    const char* begin = text.c_str();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    // Trailing spaces are allowed: "30 " gives 30, but "30s" stops at the s and gives none.
    while (end && *end == ' ')
        ++end;
    // strtod also reads "inf" and "nan"; nan would slip through the range tests, since comparisons
    // with it are false. With whole set, 2.5 fails because its floor is 2.
    if (end == begin || *end != '\0' || !std::isfinite(value) || value < 0 || value > highest ||
        (whole && value != std::floor(value)))
        return std::nullopt;
    return value;
}

} // namespace

RunOptionsWindow::RunOptionsWindow(const desk::RunOptions& current, log::MessageSink& messages,
                                   HWND owner)
    : m_logic(*this, current), m_messages(messages) {
    create(Form::RunOptions,
           {WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, nullptr, {}, owner});
    // Loading writes to the controls, which exist only once the window is open.
    if (isOpen())
        m_logic.load();
}

int RunOptionsWindow::decimalsOf(desk::Control control) const {
    return control == desk::Control::ReportTimeout ? desk::RunOptionsLogic::kTimeoutDecimals : 0;
}

bool RunOptionsWindow::accept() {
    // The checks read the fields' text themselves and come before options(), so the logic is asked
    // only for values within range. The first wrong field ends the attempt, so one message is
    // shown at a time.
    if (!numberIn(text(desk::Control::ReportTimeout), desk::RunOptionsLogic::kMaxTimeoutSeconds,
                  false)) {
        m_messages.showMessage(
            "The time limit per report must be a number of seconds from 0 "
            "to " +
            std::to_string(static_cast<long>(desk::RunOptionsLogic::kMaxTimeoutSeconds)) + ".");
        return false;
    }
    if (!numberIn(text(desk::Control::Retries), desk::RunOptionsLogic::kMaxRetries, true)) {
        m_messages.showMessage("The retries must be a whole number from 0 to " +
                               std::to_string(desk::RunOptionsLogic::kMaxRetries) + ".");
        return false;
    }
    m_result = m_logic.options();
    closeWindow();
    return true;
}

void RunOptionsWindow::command(int id, int code) {
    if (code != BN_CLICKED)
        return;
    // IDOK and IDCANCEL come from Enter and Escape, the other two ids from the buttons.
    if (id == IDOK || id == kOk)
        accept();
    else if (id == IDCANCEL || id == kCancel)
        closeWindow();
}

} // namespace vantrel::winui
