#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// A row's values as they stood right after one recorded change, rebuilt from
// the history: the current row with the later changes rolled back, newest
// first; after a deletion, the row as it was deleted.
class RegistroHistorico {
public:
    struct Valor {
        QString coluna;
        QString valor; // as the history writes it; null for a null value
    };
    // A column of one recorded change, with the value it had before.
    struct Anterior {
        QString coluna;
        QString tipo;      // N, D or T
        QVariant anterior; // as the history writes it; null for a null value
    };

    static QList<Anterior> anteriores(double idHistorico);

    // The changes recorded for the same row after `idHistorico`, newest
    // first: key and operation (I, U, D).
    struct Posterior {
        double id;
        QString operacao;
    };
    static QList<Posterior> posteriores(const QString& tabela, double idRegistro,
                                        double idHistorico);

    // Columns in the table's order; `existia` false when the row did not
    // exist after the change (it was deleted then, or not made yet). The
    // recorded table's name must be one of the history's tables; a change of
    // any other gives no row.
    static QList<Valor> apos(double idHistorico, bool* existia = nullptr, bool* excluido = nullptr);
};
