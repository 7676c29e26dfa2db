#include "ModuleDialog.h"

#include "ErrorRouter.h"
#include "PopupKeyGuard.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <algorithm>

namespace ui {

ModuleDialog::ModuleDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    new PopupKeyGuard(this);
}

int ModuleDialog::showModal()
{
    return ErrorRouter::execModal(*this);
}

bool ModuleDialog::event(QEvent* event)
{
    return ErrorRouter::handleEvent([&] { return QDialog::event(event); });
}

void ModuleDialog::showEvent(QShowEvent* event)
{
    const bool placedByHand = testAttribute(Qt::WA_Moved);
    QDialog::showEvent(event);
    // The dialog would centre itself over its owner, which may be the
    // module's hidden owner window in a corner of the screen.
    if (!event->spontaneous() && !placedByHand)
        centreOnScreen();
}

void ModuleDialog::centreOnScreen()
{
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    QScreen* target = owner && owner->isVisible() ? owner->screen() : screen();
    if (!target)
        target = QGuiApplication::primaryScreen();
    if (!target)
        return;
    const QRect area = target->availableGeometry();
    // The frame is known only once the window has been on the screen.
    const QSize outer = frameGeometry().size().expandedTo(size());
    const QPoint topLeft(area.x() + std::max(0, (area.width() - outer.width()) / 2),
                         area.y() + std::max(0, (area.height() - outer.height()) / 2));
    move(topLeft);
    // Not a place chosen by hand: the next showing centres again.
    setAttribute(Qt::WA_Moved, false);
}

} // namespace ui
