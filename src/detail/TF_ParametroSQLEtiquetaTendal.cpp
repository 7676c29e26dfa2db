/*
 * Builds the parameter SQL dialog under the object name F_ParametroSQLEtiquetaTendal.
 */
#include "TF_ParametroSQLEtiquetaTendal.h"

TF_ParametroSQLEtiquetaTendal::TF_ParametroSQLEtiquetaTendal(QWidget* parent)
    : TF_ParametroSQL(parent)
{
    setObjectName(QStringLiteral("F_ParametroSQLEtiquetaTendal"));
}
