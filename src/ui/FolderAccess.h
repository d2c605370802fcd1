#pragma once

#include <QString>

namespace vantrel::ui {

// Tells whether a folder can be opened for listing, and if not, why, in the system's words.
class FolderAccess {
public:
    // An empty text when the folder can be listed, else a message naming it and the cause.
    static QString whyNotOpen(const QString& folder);
};

} // namespace vantrel::ui
