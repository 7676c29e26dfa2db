#include "ToolbarButton.h"

#include <QShortcutEvent>

namespace ui {

ToolbarButton::ToolbarButton(QWidget* parent) : QToolButton(parent) {}

bool ToolbarButton::event(QEvent* event)
{
    // A shortcut event reaches a button only for its own mnemonic or key.
    // An ambiguous one (two captions with the same letter) keeps the stock
    // behaviour: the focus moves, nothing is clicked.
    if (event->type() == QEvent::Shortcut && !static_cast<QShortcutEvent*>(event)->isAmbiguous()) {
        click();
        return true;
    }
    return QToolButton::event(event);
}

} // namespace ui
