#include "TF_PesquisaGlobal2.h"

TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* parent) : ui::ModuleDialog(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
}
