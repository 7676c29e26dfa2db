#pragma once

#include <QDialog>

namespace ui {

// Base of the module's dialogs and windows that can be shown modally: an error
// escaping any of its event handlers goes to the ErrorRouter and the dialog
// stays open. showModal() runs the modal loop through the router as well.
// Every window opens centred on the screen, unless it was placed by hand, and
// Esc with a list open closes only the list (PopupKeyGuard).
class ModuleDialog : public QDialog {
    Q_OBJECT
public:
    explicit ModuleDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    int showModal();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void centreOnScreen();
};

} // namespace ui
