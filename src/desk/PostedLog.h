#pragma once

#include "desk/MainView.h"
#include "log/ActivityLog.h"

namespace vantrel::desk {

// Hands each line a worker writes to the window's thread, in the order written.
class PostedLog : public log::ActivityLog {
public:
    PostedLog(MainView& view, log::ActivityLog& target) : m_view(view), m_target(target) {}

    void AddToLog(std::string_view strLog) override;

private:
    MainView& m_view;
    log::ActivityLog& m_target;
};

} // namespace vantrel::desk
