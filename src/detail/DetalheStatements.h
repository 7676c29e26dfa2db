#pragma once

#include <QString>
#include <QStringList>

// The statements of the detail editor's lists and searches, in the ERP's
// Oracle dialect, as its tabs run them. Values the user types are bound;
// a company code written into a search text is a number of the row.
class DetalheStatements {
public:
    static QStringList palletUsuarios();
    static QStringList palletInsereUsuario();
    static QStringList palletAlteraUsuario();
    static QStringList palletExcluiUsuario();
    static QStringList palletPesquisaUsuario(double empresa);
    static QStringList quarteioProdutosImpressao();
    static QStringList quarteioPesquisaProduto();
    // The block that sets the product's flag to `imprime` (0 or 1).
    static QStringList quarteioMarcaProduto(int imprime);
    static QStringList quarteioPesquisaLayout(double empresa);
    // The search statements of the two code fields.
    static const QStringList& motivosEstorno();
    static const QStringList& motivosBloqueio();
};
