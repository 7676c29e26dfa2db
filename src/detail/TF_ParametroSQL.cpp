#include "TF_ParametroSQL.h"

#include <QPlainTextEdit>

TF_ParametroSQL::TF_ParametroSQL(QWidget* parent) : framework::TFilter5(parent)
{
    setObjectName(QStringLiteral("F_ParametroSQL"));
    setWindowTitle(QStringLiteral("SQL Código de Barras"));
    resize(560, 360);
    Memo1 = new QPlainTextEdit(clientArea());
    Memo1->setObjectName(QStringLiteral("Memo1"));
    clientLayout()->addWidget(Memo1, 1);
}

QString TF_ParametroSQL::texto() const
{
    return Memo1->toPlainText();
}

void TF_ParametroSQL::setTexto(const QString& texto)
{
    Memo1->setPlainText(texto);
}
