#include "TF_Single_Form5.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QToolButton>

namespace framework {

TF_Single_Form5::TF_Single_Form5(QWidget* parent) : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("F_Single_Form5"));
    setSizeGripEnabled(true);
    setWindowFlag(Qt::WindowMinimizeButtonHint);
    setEnterRule({.memoTakesEnter = true, .moveWithoutFocus = true, .swallowFocusErrors = false});

    B_Sair = addToolButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                           QStringLiteral("Fechar a tela"));
    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Sair1 = addMenuEntry(PopupMenu3, QStringLiteral("Sair1"), QStringLiteral("&Sair"),
                         QKeySequence(Qt::Key_Escape), B_Sair);
    onClick(B_Sair, [this] { B_SairClick(); });
    // Let waiting window messages through so the screen is repainted before a
    // slow creation of a derived window goes on.
    QApplication::processEvents();
}

void TF_Single_Form5::B_SairClick()
{
    close();
}

void TF_Single_Form5::contextMenuEvent(QContextMenuEvent* event)
{
    PopupMenu3->popup(event->globalPos());
}

} // namespace framework
