#pragma once

#include <QObject>

namespace ui {

// While a drop-down list, a completer or another popup is open, Esc belongs
// to it: no shortcut of the window under it (its "&Sair" or "Cancela") sees
// the key, and the popup closes itself as it does with any key it handles.
// A window keeps one while it lives; it watches the whole application,
// because the key may first reach the popup's control in the window.
class PopupKeyGuard : public QObject {
    Q_OBJECT
public:
    explicit PopupKeyGuard(QObject* owner);
    ~PopupKeyGuard() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace ui
