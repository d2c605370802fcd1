#include "desk/NewFolderLogic.h"

#include "desk/MainFormLogic.h"
#include "env/PathJoin.h"
#include "env/Utf8Path.h"

#include <filesystem>
#include <system_error>

namespace vantrel::desk {
namespace {

// Creates the last level of the path only; an empty text when done, else why not.
std::string createFolder(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::create_directory(env::utf8Path(path), error) && !error)
        error = std::make_error_code(std::errc::file_exists);
    if (!error)
        return {};
    return "Cannot create folder \"" + path + "\": " + error.message();
}

} // namespace

NewFolderLogic::NewFolderLogic(View& view, MainFormLogic& main, log::MessageSink& messages)
    : m_view(view), m_main(main), m_messages(messages) {}

void NewFolderLogic::btOK_Click() {
    if (m_view.text(Control::NewDir).empty())
        return;
    const std::string path = env::joinPath(m_main.targetFolder(), m_view.text(Control::NewDir));
    if (const std::string failure = createFolder(path); !failure.empty()) {
        m_messages.showMessage(failure);
        return;
    }
    if (!m_main.openTargetFolder(path))
        return; // the window has shown why it cannot open the new folder
    m_view.closeWindow();
}

} // namespace vantrel::desk
