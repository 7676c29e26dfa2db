#include "TF_Erro.h"

#include "platform/ui/ErrorRouter.h"
#include "platform/ui/Prompt.h"

TF_Erro* F_Erro = nullptr;

TF_Erro::TF_Erro(QWidget* parent) : ui::ModuleDialog(parent)
{
    setObjectName(QStringLiteral("F_Erro"));
    setWindowTitle(QStringLiteral("Mensagem"));
}

void TF_Erro::Translate(QObject* Sender, const std::exception& E)
{
    Q_UNUSED(Sender)
    sMensagemTecnica = ui::ErrorRouter::messageOf(E);
    ui::Prompt::error(sMensagemTecnica);
}
