#pragma once

#include "TF_Global_Form5.h"

namespace framework {

// Small OK/cancel dialog, always modal. Both buttons first finish the focused
// control (its field is written and its exit check runs); a refused value keeps
// the dialog open.
class TFilter5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TFilter5(QWidget* parent = nullptr);

    QToolButton* SpeedButton2 = nullptr; // "&OK"
    QToolButton* SpeedButton1 = nullptr; // "&Cancela"

protected:
    virtual void SpeedButton2Click();
    virtual void SpeedButton1Click();
};

} // namespace framework
