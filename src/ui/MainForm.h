#pragma once

#include "desk/MainFormLogic.h"
#include "desk/MainView.h"
#include "ui/MainFormServices.h"
#include "ui/TwipsScale.h"
#include "ui/WidgetControls.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>

class QPlainTextEdit;
class QProgressBar;

namespace vantrel::ui {

class NewFolder;
class ReadPrompts;

// The main window: its controls, their places and their wiring to the window logic, which
// does the rest.
class MainForm : public QMainWindow, public WidgetControls<desk::MainView> {
    Q_OBJECT
public:
    explicit MainForm(MainFormServices services, QWidget* parent = nullptr);
    ~MainForm() override;

    desk::MainFormLogic& logic() { return *m_logic; }
    // Appends one line to LogBox; only on the window's thread.
    void AddToLog(std::string_view strLog) { m_logic->AddToLog(strLog); }

    void appendLog(std::string_view line) override;
    void setProgress(int done, int total, const std::string& text) override;
    void post(std::function<void()> work) override;
    void runEnded() override { emit runFinished(); }
    void showNewFolder() override;
    void showReadPrompts(const std::vector<std::string>& names) override;
    void raiseReadPrompts() override;
    void closeDialogs() override;
    std::optional<desk::RunOptions> editRunOptions(const desk::RunOptions& current) override;
    std::string chooseJobToOpen() override;
    std::string chooseJobToSave() override;
    void closeWindow() override { QMainWindow::close(); }

signals:
    // A job or a prompt reading has ended and the window is ready again.
    void runFinished();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void createMenus();
    void arrangeFocusOrder();
    void connectHandlers();
    void LogBox_Change();

    MainFormServices m_services;
    TwipsScale m_scale;
    std::unique_ptr<desk::MainFormLogic> m_logic;
    QPlainTextEdit* m_logBox = nullptr;
    QProgressBar* m_progress = nullptr;
    bool m_scrollPending = false;
    QPointer<NewFolder> m_newFolder;
    QPointer<ReadPrompts> m_readPrompts;
};

} // namespace vantrel::ui
