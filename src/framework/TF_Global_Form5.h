#pragma once

#include "platform/ui/DataControl.h"
#include "platform/ui/ModuleDialog.h"

#include <QKeySequence>
#include <QVBoxLayout>

class QAbstractButton;
class QAction;
class QMenu;
class QToolButton;

namespace framework {

class ToolbarStrip;

// Root of the framework windows: the toolbar strip, the client area under it,
// the window's exit check and the Enter-key convention, whose details each
// base sets (setEnterRule).
class TF_Global_Form5 : public ui::ModuleDialog, public ui::ExitCheckHost {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget* parent = nullptr);
    ~TF_Global_Form5() override;

    ToolbarStrip* Panel_ToolBar = nullptr;
    // Where a derived window puts its controls.
    QWidget* clientArea() const { return m_clientArea; }
    QVBoxLayout* clientLayout() const { return m_clientLayout; }

    // Runs the window's check of the control being left (ControlExit). An error
    // it raises is shown (or swallowed while the rule says so) and refuses.
    bool checkExit(QWidget* control) override;

    // The button of the toolbar with that object name, or nullptr.
    QToolButton* toolButton(const QString& objectName) const;

protected:
    struct EnterRule {
        bool memoTakesEnter = true;      // Enter in a multi-line box is a line break
        bool moveWithoutFocus = true;    // Enter with no focused control moves as Tab
        bool swallowFocusErrors = false; // errors while Enter moves the focus are ignored
        // Enter in a grid selects its next column, as standard data grids do;
        // false where the grids are grid-toolkit grids, which Enter leaves
        // like any other control.
        bool gridMovesColumn = true;
    };
    void setEnterRule(const EnterRule& rule) { m_enterRule = rule; }

    // The window's check of a control the focus leaves: false (or an error)
    // refuses the value. Derived windows override it.
    virtual bool ControlExit(QWidget* control);

    // Writes the focused data-aware control into its field and runs the exit
    // check once. False when the value is refused; errors reach the caller.
    bool FinishFocusedControl();
    // The data-aware control holding the focus, or nullptr.
    ui::DataControl* focusedDataControl() const;

    // A window's own button goes before a base window's last one with
    // `before` ("&Sair" stays last).
    QToolButton* addToolButton(const QString& objectName, const QString& caption,
                               const QString& hint, QWidget* before = nullptr);
    // A context-menu entry that presses `button`, with a shortcut that works
    // wherever the focus is inside the window.
    QAction* addMenuEntry(QMenu* menu, const QString& objectName, const QString& caption,
                          const QKeySequence& shortcut, QAbstractButton* button);

    // Connects a button's click to f; errors of f go to the error window.
    template <class F> void onClick(QAbstractButton* button, F f);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Closing always goes through closeEvent, so a window's close protocol
    // also runs for reject().
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

    // Set while an exit check must not run (the field is being finished by hand).
    bool m_exitSuspended = false;

private:
    bool handleEnter(QWidget* focus);
    void connectClick(QAbstractButton* button, std::function<void()> f);

    EnterRule m_enterRule;
    QWidget* m_clientArea = nullptr;
    QVBoxLayout* m_clientLayout = nullptr;
    bool m_movingFocus = false;
    bool m_inCloseEvent = false;
};

template <class F> void TF_Global_Form5::onClick(QAbstractButton* button, F f)
{
    connectClick(button, std::function<void()>(std::move(f)));
}

} // namespace framework
