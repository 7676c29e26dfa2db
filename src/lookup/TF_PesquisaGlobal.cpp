#include "TF_PesquisaGlobal.h"

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* parent) : ui::ModuleDialog(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
}
