/*
 * Reads the HH:MM execution time typed into a masked field and stores it in HORA_BLOQUEIO_PRODUTO
 * as a fraction of a day. ler sorts the text into empty, invalid or valid; aplica then clears the
 * field, warns, or stores the value.
 */
#include "HorarioExecucao.h"

#include "platform/db/Dataset.h"
#include "platform/ui/Prompt.h"

#include <QStringList>

namespace {

// 1 to maxDigits ASCII digits, nothing else.
bool numero(const QString& parte, int maxDigits, int& valor)
{
    // Text longer than maxDigits is refused before parsing, so valor stays small.
    if (parte.isEmpty() || parte.size() > maxDigits)
        return false;
    valor = 0;
    for (const QChar c : parte) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        valor = valor * 10 + (c.unicode() - '0');
    }
    return true;
}

} // namespace

HorarioExecucao::Leitura HorarioExecucao::ler(const QString& texto)
{
    // The mask's blank character may come with the text.
    QString limpo = texto;
    limpo.replace(QLatin1Char('_'), QLatin1Char(' '));
    limpo = limpo.trimmed();
    // A blank mask such as "__:__" leaves only ":" after the replace and trim, and counts as
    // empty.
    if (limpo.isEmpty() || limpo == QLatin1String(":"))
        return {Estado::Vazio, 0};

    const QStringList partes = limpo.split(QLatin1Char(':'));
    int horas = 0;
    int minutos = 0;
    // Hours take one or two digits, minutes exactly two: "7:05" is valid, "07:5" is not.
    if (partes.size() != 2 || !numero(partes[0].trimmed(), 2, horas) ||
        partes[1].trimmed().size() != 2 || !numero(partes[1].trimmed(), 2, minutos) || horas > 23 ||
        minutos > 59)
        return {Estado::Invalido, 0};
    // e.g. "06:30" gives 6/24 + 30/1440 = 0.25 + 0.0208 = 0.2708 of a day.
    return {Estado::Valido, horas / 24.0 + minutos / 1440.0};
}

QString HorarioExecucao::mensagemInvalido()
{
    return QStringLiteral("Horário Execução inválido!\rInforme as horas de 00 a 23 e os minutos "
                          "de 00 a 59.");
}

bool HorarioExecucao::aplica(db::Dataset& dataset, const QString& texto)
{
    db::Field* hora = dataset.fieldByName(QStringLiteral("HORA_BLOQUEIO_PRODUTO"));
    const Leitura leitura = ler(texto);
    switch (leitura.estado) {
    case Estado::Vazio:
        hora->clear();
        return true;
    case Estado::Invalido:
        ui::Prompt::warning(mensagemInvalido());
        return false;
    case Estado::Valido:
        break;
    }
    // The field is written only when its value changes, so an unchanged time does not touch it.
    if (hora->isNull() || hora->asFloat() != leitura.fracao)
        hora->setValue(leitura.fracao);
    return true;
}
