#pragma once

#include <QString>

namespace db {
class Dataset;
}

// Reads the blocking job's hour as typed in the "90:00" mask of "Horário
// Execução": hours with or without a leading blank or zero (" 8:30" is 08:30),
// two digits of minutes. Used by the Production tab when the field is left.
class HorarioExecucao {
public:
    enum class Estado { Vazio, Valido, Invalido };

    struct Leitura {
        Estado estado = Estado::Vazio;
        double fracao = 0; // of a day, when valid
    };

    // Only the separator (the empty mask) reads as empty. An hour above 23,
    // minutes above 59 or a part that is not a number is invalid: stored as 0
    // it would run the job at midnight.
    static Leitura ler(const QString& texto);

    // The warning shown when the hour is invalid.
    static QString mensagemInvalido();

    // What leaving the field does to the row (inserting or editing): the empty
    // mask clears HORA_BLOQUEIO_PRODUTO, a valid hour is stored when it differs
    // from the column. An invalid hour is refused with the warning and leaves
    // the column as it was; false tells the field to keep the cursor.
    static bool aplica(db::Dataset& dataset, const QString& texto);
};
