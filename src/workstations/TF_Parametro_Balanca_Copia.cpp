#include "TF_Parametro_Balanca_Copia.h"

TF_Parametro_Balanca_Copia::TF_Parametro_Balanca_Copia(QWidget* parent)
    : framework::TFilter5(parent)
{
    setObjectName(QStringLiteral("F_Parametro_Balanca_Copia"));
    setWindowTitle(QStringLiteral("Copiar Estação"));
}

bool TF_Parametro_Balanca_Copia::Copiar(const QVariant&, QWidget*)
{
    return false;
}
