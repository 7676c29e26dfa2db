/*
 * Sets up the shared TF_PesquisaGlobal5 search with its own operator order, captions and flags,
 * and offers an Open that takes no order field.
 */
#include "TF_PesquisaGlobal2.h"

TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

// Open's DefaultOperator indexes this list from 1, so 1 is "Contendo" here but "Iniciado" in
// TF_PesquisaGlobal5.
const QStringList TF_PesquisaGlobal2::operadores{
    QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
    QStringLiteral("="),        QStringLiteral("<"),        QStringLiteral("<="),
    QStringLiteral(">"),        QStringLiteral(">="),       QStringLiteral("<>")};

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* parent)
    : TF_PesquisaGlobal5(Variant{.operators = operadores,
                                 .searchCaption = QStringLiteral("&Pesquisar"),
                                 .textSearchCaption = QStringLiteral("&Localizar"),
                                 .hidesRowId = false,
                                 .confirmsSingleMatch = false,
                                 .focusesSearchText = true},
                         parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
}

QVariant TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField, int DefaultField,
                                  int DefaultOperator, pgStyle Style)
{
    // An empty OrderField makes wrap add no ORDER BY line.
    return openSearch(SQL, ResultField, DefaultField, DefaultOperator, Style, QString());
}
