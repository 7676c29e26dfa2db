#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <QVariant>

// The statements of the detail editor's lists and searches, in the ERP's
// Oracle dialect, as its tabs run them. Values the user types are bound;
// a company code written into a search text is a number of the row.
class DetalheStatements {
public:
    // The search statements of the movement types. All offer code,
    // description and species; they differ in their tag, filter (the
    // operation, when one is given), titles and order.
    enum class FormaPesquisaTipo { A, B, C, D, E };
    static QStringList pesquisaTiposMovimento(FormaPesquisaTipo forma, QChar operacao);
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
    // The label numbers of the company (parameter CODIGO_EMPRESA), and their
    // writes.
    static const QStringList& numeracaoEtiquetas();
    static const QStringList& numeracaoEtiquetasInsere();
    static const QStringList& numeracaoEtiquetasAltera();
    static const QStringList& numeracaoEtiquetasExclui();
    // The search of the barcode standards.
    static const QStringList& pesquisaCodigoBarras();
    // The label-layout searches of a company: the company's active layouts
    // (statement LA, optionally after a leading blank), the same in another
    // form, all its layouts, and the active ones of the pre-weighing label.
    static QStringList layoutsAtivosLA(double empresa, const QString& prefixo);
    static QStringList layoutsAtivos(double empresa);
    static QStringList layouts(double empresa);
    static QStringList layoutsAtivosPrePesagem(double empresa);
    // The piece types of a return product.
    static const QStringList& tiposPeca();
    // The raw-material return products of a parameter row (ID_PARAMETROS),
    // and their writes.
    static const QStringList& produtosRetorno();
    static const QStringList& produtosRetornoInsere();
    static const QStringList& produtosRetornoAltera();
    static const QStringList& produtosRetornoExclui();
    // Code, description and piece type of a product (SEQUENCIAL_PRODUTO).
    static const QStringList& produtoRetornoEscolhido();
    static QStringList pesquisaProdutoRetorno(const QVariant& idParametros);
    // The movement types of one operation ('E' or 'S').
    static QStringList pesquisaTiposOperacao(const QString& operacao);
    // Who may release production schedules in the company (CODIGO_EMPRESA),
    // and the writes of that list.
    static const QStringList& liberacoes();
    static const QStringList& liberacoesInsere();
    static const QStringList& liberacoesAltera();
    static const QStringList& liberacoesExclui();
    // The kinds of release permission.
    static const QStringList& tiposLiberacao();
    // Who may reverse production in the company (codigo_empresa), and the
    // writes of that list.
    static const QStringList& estornos();
    static const QStringList& estornosInsere();
    static const QStringList& estornosAltera();
    static const QStringList& estornosExclui();
    // The employee searches: every employee with a login that has no row of
    // `tabela` for the company yet; with `somenteAtivos`, active ones only.
    static QStringList pesquisaUsuarioPermissao(const QString& tabela, double empresa,
                                                bool somenteAtivos);
    // The parameter row of a company with the descriptions the editor shows.
    static const QStringList& parametroDaEmpresa();
};
