/*
 * Sets up a list where Ctrl and Shift extend the selection.
 */
#include "ui/FileList.h"

namespace vantrel::ui {

FileList::FileList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::ExtendedSelection);
}

} // namespace vantrel::ui
