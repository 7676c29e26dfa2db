/*
 * Builds a finding's one-line location from its non-empty tabs, field and workstation, joined by
 * commas; with none of them set, the result is empty.
 */
#include "Achado.h"

QString Achado::onde() const
{
    QStringList partes;
    if (!abas.isEmpty())
        partes << abasTexto();
    if (!campo.isEmpty())
        partes << campo;
    if (!estacao.isEmpty())
        partes << QStringLiteral("estação ") + estacao;
    return partes.join(QStringLiteral(", "));
}
