#pragma once

#include <QComboBox>
#include <QStringList>

namespace vantrel::ui {

// The drive list: one entry per drive, one of them shown.
class DriveList : public QComboBox {
    Q_OBJECT
public:
    // The machine's drives: "/" and the root folder of every mounted volume, without repeats.
    static QStringList systemDrives();

    using QComboBox::QComboBox;
};

} // namespace vantrel::ui
