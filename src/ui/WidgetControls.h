#pragma once

#include "desk/Control.h"
#include "desk/View.h"

#include <QObject>

#include <map>
#include <string>
#include <vector>

namespace vantrel::ui {

// What WidgetControls does to one widget; a widget of another kind ignores it and answers
// empty.
namespace widgets {
void fill(QObject* list, const std::vector<std::string>& entries);
int selected(QObject* list);
void select(QObject* list, int index);
std::vector<bool> flags(QObject* list);
void setFlags(QObject* list, const std::vector<bool>& flags);
void folders(QObject* list, const std::vector<desk::FolderRow>& rows, std::size_t openRow);
std::string textOf(QObject* control);
void putText(QObject* control, const std::string& text);
void putHint(QObject* control, const std::string& hint);
void putToolTip(QObject* control, const std::string& tip);
bool isChecked(QObject* control);
void check(QObject* control, bool checked);
double numberOf(QObject* control);
void putNumber(QObject* control, double value);
void enable(QObject* control, bool enabled);
} // namespace widgets

// The view interface's control calls over Qt widgets, each found by the control it stands
// for. Programmatic changes raise no signals, so the logic hears the user's actions only.
// Base is the view interface the window offers.
template <typename Base> class WidgetControls : public Base {
public:
    using Control = desk::Control;

    void fillList(Control list, const std::vector<std::string>& entries) override {
        widgets::fill(widget(list), entries);
    }
    int selectedIndex(Control list) override { return widgets::selected(widget(list)); }
    void selectIndex(Control list, int index) override { widgets::select(widget(list), index); }
    std::vector<bool> selectedFlags(Control list) override { return widgets::flags(widget(list)); }
    void setSelectedFlags(Control list, const std::vector<bool>& flags) override {
        widgets::setFlags(widget(list), flags);
    }
    void fillFolders(Control list, const std::vector<desk::FolderRow>& rows,
                     std::size_t openRow) override {
        widgets::folders(widget(list), rows, openRow);
    }
    std::string text(Control control) override { return widgets::textOf(widget(control)); }
    void setText(Control control, const std::string& text) override {
        widgets::putText(widget(control), text);
    }
    void setHint(Control control, const std::string& hint) override {
        widgets::putHint(widget(control), hint);
    }
    void setToolTip(Control control, const std::string& tip) override {
        widgets::putToolTip(widget(control), tip);
    }
    bool checked(Control control) override { return widgets::isChecked(widget(control)); }
    void setChecked(Control control, bool checked) override {
        widgets::check(widget(control), checked);
    }
    double number(Control control) override { return widgets::numberOf(widget(control)); }
    void setNumber(Control control, double value) override {
        widgets::putNumber(widget(control), value);
    }
    void setEnabled(Control control, bool enabled) override {
        widgets::enable(widget(control), enabled);
    }

protected:
    // Names the widget or action that stands for the control, giving it the control's name.
    void bind(Control control, QObject* object) {
        object->setObjectName(
            QString::fromUtf8(desk::controlName(control).data(),
                              static_cast<qsizetype>(desk::controlName(control).size())));
        m_widgets[control] = object;
    }
    QObject* widget(Control control) const {
        const auto found = m_widgets.find(control);
        return found == m_widgets.end() ? nullptr : found->second;
    }

private:
    std::map<Control, QObject*> m_widgets;
};

} // namespace vantrel::ui
