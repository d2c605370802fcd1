/*
 * Carries out the view's control calls on the Qt object that WidgetControls looked up. Each
 * function tries the object against the widget classes it supports, and when none fits it does
 * nothing or returns an empty value; the null pointer of an unbound control takes the same path.
 * Text enters and leaves as UTF-8. Functions that change entries, selection, text, check state or
 * numbers block the object's signals until they return.
 */
#include "ui/WidgetControls.h"

#include "ui/FolderList.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSpinBox>

namespace vantrel::ui::widgets {
namespace {

QString qText(const std::string& text) {
    // The length is passed explicitly, so a zero byte inside the text does not cut it short.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string utf8(const QString& text) {
    return text.toUtf8().toStdString();
}

// Gives null for a null object as well as for one of another class, so callers need a single test.
template <typename T> T* as(QObject* object) {
    return qobject_cast<T*>(object);
}

} // namespace

void fill(QObject* list, const std::vector<std::string>& entries) {
    // The blocker accepts null, so it can be set up before the object's type is known.
    const QSignalBlocker quiet(list);
    QStringList texts;
    for (const std::string& entry : entries)
        texts.append(qText(entry));
    if (auto* combo = as<QComboBox>(list)) {
        // By default a combo box makes its first entry current when it is filled from empty, so a
        // caller that wants another entry selects it after the fill.
        combo->clear();
        combo->addItems(texts);
    } else if (auto* items = as<QListWidget>(list)) {
        items->clear();
        items->addItems(texts);
    }
}

int selected(QObject* list) {
    if (auto* combo = as<QComboBox>(list))
        return combo->currentIndex();
    if (auto* items = as<QListWidget>(list)) {
        // Asks for the selected items, not the current row, because a list can have a current row
        // that is not selected.
        const auto chosen = items->selectedItems();
        return chosen.isEmpty() ? -1 : items->row(chosen.front());
    }
    return -1;
}

// A negative index clears the selection, which matches the -1 that selected() returns for none.
void select(QObject* list, int index) {
    const QSignalBlocker quiet(list);
    if (auto* combo = as<QComboBox>(list)) {
        combo->setCurrentIndex(index);
    } else if (auto* items = as<QListWidget>(list)) {
        if (index < 0) {
            // Selection and current row are separate states in a list widget, so both are reset.
            items->clearSelection();
            items->setCurrentRow(-1);
        } else {
            // The explicit command leaves this row as the only selected one, also in a list that
            // allows several.
            items->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
        }
    }
}

// Gives one flag per row in row order, the form that setFlags() takes back.
std::vector<bool> flags(QObject* list) {
    std::vector<bool> result;
    if (auto* items = as<QListWidget>(list))
        for (int i = 0; i < items->count(); ++i)
            result.push_back(items->item(i)->isSelected());
    return result;
}

// Sets every row, and rows beyond the end of the flags are deselected: {true, false} on three rows
// leaves only the first selected. Surplus flags are ignored.
void setFlags(QObject* list, const std::vector<bool>& flags) {
    const QSignalBlocker quiet(list);
    if (auto* items = as<QListWidget>(list))
        for (int i = 0; i < items->count(); ++i)
            items->item(i)->setSelected(static_cast<std::size_t>(i) < flags.size() &&
                                        flags[static_cast<std::size_t>(i)]);
}

void folders(QObject* list, const std::vector<desk::FolderRow>& rows, std::size_t openRow) {
    const QSignalBlocker quiet(list);
    if (auto* folderList = as<FolderList>(list))
        folderList->showRows(rows, openRow);
}

std::string textOf(QObject* control) {
    if (auto* edit = as<QLineEdit>(control))
        return utf8(edit->text());
    if (auto* combo = as<QComboBox>(control))
        return utf8(combo->currentText());
    if (auto* label = as<QLabel>(control))
        return utf8(label->text());
    if (auto* button = as<QAbstractButton>(control))
        return utf8(button->text());
    if (auto* box = as<QPlainTextEdit>(control))
        return utf8(box->toPlainText());
    return {};
}

// For a combo box this changes the edit field only, so it has an effect only when the box is
// editable; it does not pick an entry.
void putText(QObject* control, const std::string& text) {
    const QSignalBlocker quiet(control);
    if (auto* edit = as<QLineEdit>(control))
        edit->setText(qText(text));
    else if (auto* combo = as<QComboBox>(control))
        combo->setEditText(qText(text));
    else if (auto* label = as<QLabel>(control))
        label->setText(qText(text));
    else if (auto* button = as<QAbstractButton>(control))
        button->setText(qText(text));
    else if (auto* box = as<QPlainTextEdit>(control))
        box->setPlainText(qText(text));
}

void putHint(QObject* control, const std::string& hint) {
    if (auto* edit = as<QLineEdit>(control))
        edit->setPlaceholderText(qText(hint));
}

void putToolTip(QObject* control, const std::string& tip) {
    if (auto* widget = as<QWidget>(control))
        widget->setToolTip(qText(tip));
}

bool isChecked(QObject* control) {
    auto* button = as<QAbstractButton>(control);
    return button && button->isChecked();
}

void check(QObject* control, bool checked) {
    const QSignalBlocker quiet(control);
    if (auto* button = as<QAbstractButton>(control))
        button->setChecked(checked);
}

double numberOf(QObject* control) {
    if (auto* box = as<QDoubleSpinBox>(control))
        return box->value();
    if (auto* box = as<QSpinBox>(control))
        return box->value();
    return 0.0;
}

// An integer box gets the nearest whole number, halves away from zero: 2.5 becomes 3. Both kinds
// then clamp to their own range.
void putNumber(QObject* control, double value) {
    const QSignalBlocker quiet(control);
    if (auto* box = as<QDoubleSpinBox>(control))
        box->setValue(value);
    else if (auto* box = as<QSpinBox>(control))
        box->setValue(static_cast<int>(std::lround(value)));
}

// QAction is not a QWidget, so menu actions need their own branch.
void enable(QObject* control, bool enabled) {
    if (auto* widget = as<QWidget>(control))
        widget->setEnabled(enabled);
    else if (auto* action = as<QAction>(control))
        action->setEnabled(enabled);
}

} // namespace vantrel::ui::widgets
