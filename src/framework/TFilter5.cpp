/*
 * Builds an always-modal dialog with two toolbar buttons, OK and Cancela. Each button first
 * commits the control that has the focus, then closes the dialog as accepted or rejected. If the
 * control refuses its value, the dialog stays open and the result is left unset.
 */
#include "TFilter5.h"

#include <QToolButton>

namespace framework {

TFilter5::TFilter5(QWidget* parent) : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("Filter5"));
    setModal(true);
    setEnterRule({.memoTakesEnter = false, .moveWithoutFocus = false, .swallowFocusErrors = true});
    SpeedButton2 = addToolButton(QStringLiteral("SpeedButton2"), QStringLiteral("&OK"), QString());
    SpeedButton1 =
        addToolButton(QStringLiteral("SpeedButton1"), QStringLiteral("&Cancela"), QString());
    onClick(SpeedButton2, [this] { SpeedButton2Click(); });
    onClick(SpeedButton1, [this] { SpeedButton1Click(); });
}

void TFilter5::SpeedButton2Click()
{
    if (FinishFocusedControl())
        done(Accepted);
}

void TFilter5::SpeedButton1Click()
{
    if (FinishFocusedControl())
        done(Rejected);
}

} // namespace framework
