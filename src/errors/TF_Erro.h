#pragma once

#include "platform/ui/ModuleDialog.h"

#include <exception>

// The error window: every error that escapes an event handler of the module's
// windows ends in Translate.
class TF_Erro : public ui::ModuleDialog {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget* parent = nullptr);

    // Shows the error's message; Sender may be null.
    void Translate(QObject* Sender, const std::exception& E);

    QString sMensagemTecnica;
};

extern TF_Erro* F_Erro;
