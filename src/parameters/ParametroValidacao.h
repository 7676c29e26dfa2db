#pragma once

#include "FalhaValidacao.h"

#include <QStringList>
#include <functional>

namespace db {
class Dataset;
}

// The editor's choice "Permite Alterar o comportamento?" of the pallet tab,
// settled into DESMONTAR_PALLET_COMP_PADRAO at save.
enum class ComportamentoPallet { NenhumSelecionado, Sim, Nao, SomenteAutorizados };

// The checks of a parameter row before it is written, in their fixed order.
// It reads the row's fields and knows no widget: a failed rule is raised as a
// FalhaValidacao that the editor shows, bringing the named tab and field forward.
class ParametroValidacao {
public:
    // Every rule up to the job step; changes only DESMONTAR_PALLET_COMP_PADRAO.
    // Throws FalhaValidacao on the first rule that fails; a database error
    // propagates as db::DbError.
    static void verifica(db::Dataset& dataset, ComportamentoPallet pallet);

    // The list's before-post handler: the rules, then the blocking job step.
    // A failed rule is shown, handed to `trazParaFrente` (tabs to the front,
    // cursor into the field) and refused silently with db::Abort.
    using TrazParaFrente = std::function<void(const FalhaValidacao&)>;
    static void antesDeGravar(db::Dataset& dataset, ComportamentoPallet pallet,
                              const TrazParaFrente& trazParaFrente = {});

    // The lookups the rules run.
    static QStringList tipoMovimentacaoL1(QChar operacao);
    static QStringList tipoMovimentacaoL2(QChar operacao);
    static QStringList tipoMovimentacaoL3(bool saida);
    static const QStringList& entradaBalancoL4();
    static const QStringList& motivoBloqueioL7();
};
