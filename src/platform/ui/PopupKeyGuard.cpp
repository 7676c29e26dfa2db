#include "PopupKeyGuard.h"

#include <QApplication>
#include <QKeyEvent>

namespace ui {

PopupKeyGuard::PopupKeyGuard(QObject* owner) : QObject(owner)
{
    qApp->installEventFilter(this);
}

PopupKeyGuard::~PopupKeyGuard()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool PopupKeyGuard::eventFilter(QObject*, QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride || !QApplication::activePopupWidget())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (!key->matches(QKeySequence::Cancel))
        return false;
    // Taken as the popup's own key: no shortcut runs, and the key press that
    // follows goes to the open popup. The list must not close here, or the
    // window's shortcut would find no popup left and run after all.
    key->accept();
    return true;
}

} // namespace ui
