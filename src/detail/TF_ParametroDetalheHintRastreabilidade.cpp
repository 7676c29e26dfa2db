/*
 * Builds a help window for the traceability code mask: a heading label above a read-only memo that
 * shows an example mask, a blank line, then the shared explanation lines.
 */
#include "TF_ParametroDetalheHintRastreabilidade.h"

#include <QLabel>
#include <QPlainTextEdit>

const QStringList TF_ParametroDetalheHintRastreabilidade::explicacao = {
    QStringLiteral(
        "ssss - Número de controle veterinário (Nº do SIF) do estabelecimento de abate;"),
    QStringLiteral("dd/mm/aa - Dia/mês/ano do abate;"),
    QStringLiteral("XX - Número do lote (01, 02, etc.)"),
    QStringLiteral("Y - Sexo dos animais do lote (1=macho e 2=fêmea)"),
    QStringLiteral("Z - Idade aproximada (1, 2 ou 3)"),
};

TF_ParametroDetalheHintRastreabilidade::TF_ParametroDetalheHintRastreabilidade(QWidget* parent)
    : framework::TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_ParametroDetalheHintRastreabilidade"));
    setWindowTitle(QStringLiteral("Mascara Código Rastreabilidade"));
    resize(560, 240);
    Label1 = new QLabel(QStringLiteral("Descrição"), clientArea());
    Label1->setObjectName(QStringLiteral("Label1"));
    Memo1 = new QPlainTextEdit(clientArea());
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // The example line and an empty line come first, then each entry of explicacao, all joined
    // with newlines.
    Memo1->setPlainText(
        (QStringList{QStringLiteral("Exemplo de Máscara: ssss/dd/mm/aa-XX-Y-Z"), QString()} +
         explicacao)
            .join(QLatin1Char('\n')));
    clientLayout()->addWidget(Label1);
    // Stretch factor 1 gives the memo the room the label does not take.
    clientLayout()->addWidget(Memo1, 1);
}
