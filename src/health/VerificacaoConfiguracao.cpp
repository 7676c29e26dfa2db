/*
 * Runs read-only checks of one company's configuration, or of all companies, and returns each
 * problem as an Achado. Each Achado carries its message and the tab, field, table row and
 * workstation where it is fixed. verificaEmpresa always runs the checks in the same order: the
 * parameter row (movement types, blocking job, label layouts), workstation devices and ports,
 * antennas shared with other companies, permission lists, then lists without a parameter row. The
 * search for blocking jobs no company uses runs once per public call, at the end. Columns and
 * tables come from the static lists below, and Consulta binds every value.
 */
#include "VerificacaoConfiguracao.h"

#include "platform/db/Field.h"
#include "platform/db/Query.h"

#include <QMap>
#include <QSet>
#include <cmath>
#include <memory>

namespace {

// Tab titles carried by the findings; the editors look pages up by these titles with ampersands
// removed, so a title that differs leaves its page unselected.
const QString kEstoque = QStringLiteral("Estoque");
const QString kEstacoes = QStringLiteral("Estações de Trabalho");
const QString kProducao = QStringLiteral("Produção");
// Field focused for findings about a company's blocking job.
const QString kHoraBloqueio = QStringLiteral("DESC_HR_EXECUCAO_BLOQUEIO");

// A movement-type field and the operation the editor's save rules ask of it.
struct CampoTipo {
    QString coluna;
    QString rotulo;
    QStringList abas;
    // 'E' asks for an entry type and 'S' for an exit type; it is compared with the type's
    // OPERACAO.
    QChar operacao;
    bool incideCusto = false; // the type's species must bear on cost
    QString chave = {};       // checked only while this flag is 1
};

// The list is built once, on the first call; the local tab lists only feed that first build.
const QList<CampoTipo>& camposTipo()
{
    const QChar E = QLatin1Char('E');
    const QChar S = QLatin1Char('S');
    const QStringList recepcao{kEstoque, QStringLiteral("Recepção")};
    const QStringList quarteio{kEstoque, QStringLiteral("Quarteio")};
    const QStringList interno{kEstoque, QStringLiteral("Expedição"), QStringLiteral("Interno")};
    const QStringList transformacao{kEstoque, QStringLiteral("Transformação Produto")};
    const QStringList entrada{QStringLiteral("Entrada Produção")};
    // This order is the order of the selected columns and of the findings. Only
    // ENTRADA_BALANCO_PRODUTO asks for a cost-bearing species. Each of the two cold-loss pairs
    // shares one flag column.
    static const QList<CampoTipo> campos{
        {QStringLiteral("RECEPCAO_ENTRADA"), QStringLiteral("Transferência de Produtos"), recepcao,
         E},
        {QStringLiteral("RECEPCAO_DEVOLUCAO"), QStringLiteral("Devolução de Produtos"), recepcao,
         E},
        {QStringLiteral("RECEPCAO_COMPRA_PRODUTOS"), QStringLiteral("Compra de Produtos"), recepcao,
         E},
        {QStringLiteral("RECEPCAO_IMPORTACAO_PRODUTO"), QStringLiteral("Importação de Produtos"),
         recepcao, E},
        {QStringLiteral("RECEPCAO_CANCELAMENTO_NFE"), QStringLiteral("Cancelamento NFe"), recepcao,
         E},
        {QStringLiteral("TIPO_MOV_QUARTEIO_ENTRADA"),
         QStringLiteral("Quarteio, Tipo de Movimento Entrada"), quarteio, E},
        {QStringLiteral("TIPO_MOV_QUARTEIO_SAIDA"),
         QStringLiteral("Quarteio, Tipo de Movimento Saída"), quarteio, S},
        {QStringLiteral("EXPEDICAO"), QStringLiteral("Expedição, Saída"), interno, S},
        {QStringLiteral("ESTORNO_EXPEDICAO"), QStringLiteral("Expedição, Entrada/Estorno"), interno,
         E},
        {QStringLiteral("TP_MOV_EXPEDICAO_AJUSTE_ENTDA"),
         QStringLiteral("Quebra de Frio, Tipo de Movimento Entrada"), interno, E, false,
         QStringLiteral("UTILIZA_QUEBRA_FRIO_EXPEDICAO")},
        {QStringLiteral("TP_MOV_EXPEDICAO_AJUSTE_SAIDA"),
         QStringLiteral("Quebra de Frio, Tipo de Movimento Saída"), interno, S, false,
         QStringLiteral("UTILIZA_QUEBRA_FRIO_EXPEDICAO")},
        {QStringLiteral("DECOMPOSICAO_ENTRADA"),
         QStringLiteral("Transformação Produto, Tipo de Movimento Entrada"), transformacao, E},
        {QStringLiteral("DECOMPOSICAO_SAIDA"),
         QStringLiteral("Transformação Produto, Tipo de Movimento Saída"), transformacao, S},
        {QStringLiteral("ENTRADA_BALANCO_PRODUTO"),
         QStringLiteral("Entrada Balanço"),
         {kEstoque},
         E,
         true},
        {QStringLiteral("SAIDA_BALANCO_PRODUTO"), QStringLiteral("Saída Balanço"), {kEstoque}, S},
        {QStringLiteral("TP_MOV_DESOSSA_AJUSTE_ENTRADA"),
         QStringLiteral("Quebra de Frio Desossa, Tipo de Movimento Entrada"), entrada, E, false,
         QStringLiteral("UTILIZA_QUEBRA_FRIO_DESOSSA")},
        {QStringLiteral("TP_MOV_DESOSSA_AJUSTE_SAIDA"),
         QStringLiteral("Quebra de Frio Desossa, Tipo de Movimento Saída"), entrada, S, false,
         QStringLiteral("UTILIZA_QUEBRA_FRIO_DESOSSA")},
    };
    return campos;
}

// A label-layout column of the parameter row and the one tab that shows it.
struct CampoLayout {
    QString coluna;
    QString rotulo;
    QString aba;
};

const QList<CampoLayout>& camposLayout()
{
    const QString etiquetas = QStringLiteral("Etiquetas");
    // Every layout code is looked up in the same layout table by ID_LAYOUT_EXP, whatever the
    // column is called here.
    static const QList<CampoLayout> campos{
        {QStringLiteral("ID_LAYOUT_EXP"), QStringLiteral("Layout Identificação Produto"),
         etiquetas},
        {QStringLiteral("LAYOUT_PALLET"), QStringLiteral("Layout Pallet"), etiquetas},
        {QStringLiteral("LAYOUT_PALLET_EAN"), QStringLiteral("Layout Pallet Misto"), etiquetas},
        {QStringLiteral("LAYOUT_PALLET_HOMOGENEO"), QStringLiteral("Layout Pallet Homogêneo"),
         etiquetas},
        {QStringLiteral("LAYOUT_PALLET_PESO"), QStringLiteral("Layout Pallet com Peso"), etiquetas},
        {QStringLiteral("LAYOUT_PORCIONADO"), QStringLiteral("Layout Porcionado Individual"),
         etiquetas},
        {QStringLiteral("ID_LAYOUT_PORCIONADO_FINAL"), QStringLiteral("Layout Porcionado Final"),
         etiquetas},
        {QStringLiteral("LAYOUT_GANCHEIRA"), QStringLiteral("Layout Gancheira"), etiquetas},
        {QStringLiteral("LAYOUT_CORTE_MENOR"), QStringLiteral("Layout Corte Menor"), etiquetas},
        {QStringLiteral("ID_LAYOUT_ETQ_PRE_PESAGEM"), QStringLiteral("Layout Pré-Pesagem"),
         etiquetas},
        {QStringLiteral("LAYOUT_QUARTEIO"), QStringLiteral("Layout Etiqueta"),
         QStringLiteral("Pesagem Quarteio")},
    };
    return campos;
}

// A list that hangs off the company, with the tabs that show it.
struct Lista {
    // Qualified table name, put as-is into statements and carried by findings as their table.
    QString tabela;
    QString chave;
    QString nome;
    QStringList abas;
    // Every entry feeds the company list of verificaTodas and the counts of listasSemParametro;
    // permissoes reads only the entries where this is true.
    bool permissao; // its USUARIO must be an employee's login
};

const QList<Lista>& listas()
{
    const QString permissoes = QStringLiteral("Permissões");
    // The first entry is the workstation table itself, so a company with workstations but no
    // parameter row is reported as well.
    static const QList<Lista> todas{
        {QStringLiteral("KAVRO_PCP.PARAMETRO_BALANCA"),
         QStringLiteral("ID_PARAMETRO_BALANCA"),
         kEstacoes,
         {kEstacoes},
         false},
        {QStringLiteral("KAVRO_PCP.PARAMETRO_NUMERO_ETIQUETA"),
         QStringLiteral("ID_PARAMETRO_NUMERO_ETIQUETA"),
         QStringLiteral("Parâmetro Número Etiquetas"),
         {QStringLiteral("Etiquetas")},
         false},
        {QStringLiteral("KAVRO_PCP.PARAMETROS_USUARIO_PALLET"),
         QStringLiteral("ID_PARAMETROS_USUARIO_PALLET"),
         QStringLiteral("Usuários que podem alterar o comportamento do pallet"),
         {QStringLiteral("Pallet")},
         true},
        {QStringLiteral("KAVRO_PCP.PARAMETRO_USUARIO_LIBERACAO"),
         QStringLiteral("ID_PARAMETRO_USUARIO_LIBERACAO"),
         QStringLiteral("Liberação Programação Produção"),
         {permissoes, QStringLiteral("Liberação Programação Produção")},
         true},
        {QStringLiteral("KAVRO_PCP.PARAMETRO_USUARIO_ESTORNO"),
         QStringLiteral("ID_PARAMETRO_USUARIO_ESTORNO"),
         QStringLiteral("Estorno Produção"),
         {permissoes, QStringLiteral("Estorno Produção")},
         true},
    };
    return todas;
}

// Statements built here name columns and tables from the lists above only;
// every value is a bind.
class Consulta {
public:
    // Owns one query on the named connection. Each com binds one parameter by name and returns the
    // object, so binds chain into abre.
    Consulta(const QString& conexao, const QStringList& sql)
        : m_query(std::make_unique<db::Query>(conexao, sql))
    {
    }
    Consulta& com(const QString& nome, qint64 valor)
    {
        m_query->paramByName(nome).setInteger(valor);
        return *this;
    }
    // Codes read from a result as doubles are bound back through this overload unchanged.
    Consulta& com(const QString& nome, double valor)
    {
        m_query->paramByName(nome).setFloat(valor);
        return *this;
    }
    Consulta& com(const QString& nome, const QString& valor)
    {
        m_query->paramByName(nome).setText(valor);
        return *this;
    }
    // Opens the query and hands it back; the reference is valid only while this Consulta lives, so
    // each check keeps the Consulta in scope while reading rows.
    db::Query& abre()
    {
        m_query->open();
        return *m_query;
    }

private:
    std::unique_ptr<db::Query> m_query;
};

// Readers for a named field of the query's current row.
bool vazio(const db::Query& q, const QString& campo)
{
    return q.fieldByName(campo)->isNull();
}
double numero(const db::Query& q, const QString& campo)
{
    return q.fieldByName(campo)->asFloat();
}
QString texto(const db::Query& q, const QString& campo)
{
    return q.fieldByName(campo)->asString();
}
qint64 inteiro(const db::Query& q, const QString& campo)
{
    // Numbers come back as floating point; llround makes 41.9999999 into 42 rather than truncating
    // it to 41.
    return std::llround(q.fieldByName(campo)->asFloat());
}

// A code as the editor shows it: whole numbers without decimals.
QString codigo(double valor)
{
    // With 'g' and 15 significant digits, 3.0 prints as "3" and 12.5 as "12.5", so whole codes
    // show no decimals.
    return QString::number(valor, 'g', 15);
}

QString operacaoTexto(QChar operacao)
{
    // Any value other than 'S', 'E' included, reads as entry.
    return operacao == QLatin1Char('S') ? QStringLiteral("saída") : QStringLiteral("entrada");
}

// A device of a workstation that holds a port.
struct Dispositivo {
    QString nome;
    QString porta;
    // The tab of the workstation editor where the port is set, and the column that holds it.
    QString aba;
    QString campo;
    // Empty for the workstation's own fields; scales and antennas name their own list row here.
    QString tabela = {};
    qint64 registro = 0;
};

QString listaNomes(const QStringList& nomes)
{
    // Fewer than two names are joined as they are, so an empty list gives an empty string and one
    // name gives that name.
    if (nomes.size() < 2)
        return nomes.join(QString());
    // Three names A, B and C give "A, B e C"; two give "A e B".
    return nomes.mid(0, nomes.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" e ") +
           nomes.last();
}

} // namespace

VerificacaoConfiguracao::VerificacaoConfiguracao(QString conexao) : m_conexao(std::move(conexao)) {}

QList<Achado> VerificacaoConfiguracao::verifica(qint64 empresa) const
{
    // The jobs search gets this company, so its findings open this company in the window.
    QList<Achado> achados = verificaEmpresa(empresa);
    jobsSemEmpresa(empresa, achados);
    return achados;
}

QList<Achado> VerificacaoConfiguracao::verificaTodas() const
{
    // The company list is every code found in the parameter table or in any list table. UNION
    // drops duplicates, so a company appearing in several tables is checked once, and a company
    // with list rows only is still checked.
    QStringList sql{QStringLiteral("SELECT CODIGO_EMPRESA FROM KAVRO_PCP.PARAMETROS")};
    for (const Lista& lista : listas())
        sql << QStringLiteral(" UNION SELECT CODIGO_EMPRESA FROM ") + lista.tabela;
    sql << QStringLiteral(" ORDER BY 1");
    QList<qint64> empresas;
    {
        Consulta consulta(m_conexao, sql);
        db::Query& q = consulta.abre();
        // Codes come back as floating point and are rounded to whole numbers.
        for (q.first(); !q.eof(); q.next())
            empresas << std::llround(q.field(0)->asFloat());
    }
    QList<Achado> achados;
    for (qint64 empresa : empresas)
        achados += verificaEmpresa(empresa);
    // Job findings are added once, after every company, with company 0, since they belong to none.
    jobsSemEmpresa(0, achados);
    return achados;
}

QList<Achado> VerificacaoConfiguracao::verificaEmpresa(qint64 empresa) const
{
    QList<Achado> achados;
    // Each check appends to the same list; this order is the order in which the window shows
    // findings of one company.
    parametros(empresa, achados);
    estacoes(empresa, achados);
    antenasOutraEmpresa(empresa, achados);
    permissoes(empresa, achados);
    listasSemParametro(empresa, achados);
    return achados;
}

void VerificacaoConfiguracao::parametros(qint64 empresa, QList<Achado>& achados) const
{
    // The three blocking columns come first, then each movement-type column, each followed by its
    // flag the first time that flag appears. For example, the cold-loss flag shared by the two
    // expedição fields is added only after the first of them. The layout columns come last.
    QStringList colunas{QStringLiteral("BLOQUEIO_PRODUTOS_INATIVOS"),
                        QStringLiteral("HORA_BLOQUEIO_PRODUTO"),
                        QStringLiteral("NUMERO_JOB_BLOQUEIO_PRODUTO")};
    for (const CampoTipo& campo : camposTipo()) {
        colunas << campo.coluna;
        if (!campo.chave.isEmpty() && !colunas.contains(campo.chave))
            colunas << campo.chave;
    }
    for (const CampoLayout& campo : camposLayout())
        colunas << campo.coluna;
    Consulta consulta(m_conexao, {QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")),
                                  QStringLiteral("  FROM KAVRO_PCP.PARAMETROS"),
                                  QStringLiteral(" WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA")});
    db::Query& linha = consulta.com(QStringLiteral("CODIGO_EMPRESA"), empresa).abre();
    // A company without a parameter row gets none of the three checks below; listasSemParametro
    // reports it instead.
    if (linha.isEmpty())
        return;
    tiposMovimentacao(linha, empresa, achados);
    bloqueio(linha, empresa, achados);
    layouts(linha, empresa, achados);
}

void VerificacaoConfiguracao::tiposMovimentacao(const db::Query& linha, qint64 empresa,
                                                QList<Achado>& achados) const
{
    for (const CampoTipo& campo : camposTipo()) {
        // An empty field is left unchecked.
        if (vazio(linha, campo.coluna))
            continue;
        // A field tied to a flag is checked only while the flag is exactly 1.
        if (!campo.chave.isEmpty() && numero(linha, campo.chave) != 1)
            continue;
        const double valor = numero(linha, campo.coluna);
        // One query runs per filled field. The outer join keeps a type whose species is missing,
        // so the species does not decide whether the type exists.
        Consulta consulta(m_conexao,
                          {QStringLiteral("SELECT T.OPERACAO, E.INCIDE_VALOR_CUSTO"),
                           QStringLiteral("  FROM KAVRO_MAT.TIPO_MOVIMENTACAO T,"),
                           QStringLiteral("       KAVRO_MAT.ESPECIE E"),
                           QStringLiteral(" WHERE T.CODIGO_ESPECIE = E.CODIGO_ESPECIE(+)"),
                           QStringLiteral("   AND T.CODIGO_TIPO_MOVIMENTACAO = :CODIGO")});
        // The code is bound as the double it was read as.
        db::Query& tipo = consulta.com(QStringLiteral("CODIGO"), valor).abre();
        Achado achado;
        achado.empresa = empresa;
        achado.abas = campo.abas;
        achado.campo = campo.coluna;
        const QString prefixo = QStringLiteral("O tipo de movimentação %1 do campo \"%2\"")
                                    .arg(codigo(valor), campo.rotulo);
        // The tests run in order and the first one that fails decides the finding: missing type,
        // then wrong operation, then no bearing on cost. A type that passes all three adds no
        // finding.
        if (tipo.isEmpty()) {
            achado.tipo = Achado::Tipo::TipoMovimentacaoInexistente;
            achado.texto = prefixo + QStringLiteral(" não está mais cadastrado.");
        } else if (texto(tipo, QStringLiteral("OPERACAO")) != QString(campo.operacao)) {
            achado.tipo = Achado::Tipo::TipoMovimentacaoOperacao;
            achado.texto =
                prefixo + QStringLiteral(" é de %1; o campo pede um tipo de %2.")
                              .arg(operacaoTexto(texto(tipo, QStringLiteral("OPERACAO")).at(0)),
                                   operacaoTexto(campo.operacao));
        } else if (campo.incideCusto && numero(tipo, QStringLiteral("INCIDE_VALOR_CUSTO")) == 0) {
            achado.tipo = Achado::Tipo::TipoMovimentacaoOperacao;
            achado.texto = prefixo + QStringLiteral(" não incide no valor do custo; o campo pede "
                                                    "um tipo de entrada que incida.");
        } else {
            continue;
        }
        achados << achado;
    }
}

void VerificacaoConfiguracao::layouts(const db::Query& linha, qint64 empresa,
                                      QList<Achado>& achados) const
{
    for (const CampoLayout& campo : camposLayout()) {
        if (vazio(linha, campo.coluna))
            continue;
        // Read as a double and bound as one, like the movement-type codes.
        const double valor = numero(linha, campo.coluna);
        Consulta consulta(m_conexao, {QStringLiteral("SELECT ATIVO FROM KAVRO_VEN.LAYOUT_EXP"),
                                      QStringLiteral(" WHERE ID_LAYOUT_EXP = :ID_LAYOUT_EXP")});
        db::Query& layout = consulta.com(QStringLiteral("ID_LAYOUT_EXP"), valor).abre();
        Achado achado;
        achado.empresa = empresa;
        achado.abas = {campo.aba};
        achado.campo = campo.coluna;
        const QString prefixo =
            QStringLiteral("O layout %1 do campo \"%2\"").arg(codigo(valor), campo.rotulo);
        // A missing layout wins over an inactive one; any ATIVO value other than 1 counts as
        // inactive.
        if (layout.isEmpty()) {
            achado.tipo = Achado::Tipo::LayoutInexistente;
            achado.texto = prefixo + QStringLiteral(" não está mais cadastrado.");
        } else if (numero(layout, QStringLiteral("ATIVO")) != 1) {
            achado.tipo = Achado::Tipo::LayoutInativo;
            achado.texto = prefixo + QStringLiteral(" está inativo.");
        } else {
            continue;
        }
        achados << achado;
    }
}

void VerificacaoConfiguracao::bloqueio(const db::Query& linha, qint64 empresa,
                                       QList<Achado>& achados) const
{
    // Nothing is checked while blocking is off. A job number left in a row with blocking off can
    // only turn up through jobsSemEmpresa.
    if (numero(linha, QStringLiteral("BLOQUEIO_PRODUTOS_INATIVOS")) != 1)
        return;
    Achado achado;
    achado.empresa = empresa;
    achado.abas = {kProducao};
    achado.campo = kHoraBloqueio;
    const bool semNumero = vazio(linha, QStringLiteral("NUMERO_JOB_BLOQUEIO_PRODUTO"));
    // Read before the null test but used only when the job number is set.
    const qint64 numeroJob = inteiro(linha, QStringLiteral("NUMERO_JOB_BLOQUEIO_PRODUTO"));
    if (semNumero) {
        achado.tipo = Achado::Tipo::HorarioSemJob;
        achado.texto = QStringLiteral("O bloqueio de produtos inativos está ligado, mas nenhum job "
                                      "o executa.");
        achados << achado;
        return;
    }
    // ATRASADO is worked out in the database against its own clock, so the client's clock plays no
    // part.
    Consulta consulta(m_conexao,
                      {QStringLiteral("SELECT JOB, BROKEN, FAILURES, NEXT_DATE,"),
                       QStringLiteral("       CASE WHEN NEXT_DATE < SYSDATE THEN 1 ELSE 0 END "
                                      "ATRASADO"),
                       QStringLiteral("  FROM DBA_JOBS"), QStringLiteral(" WHERE JOB = :JOB")});
    db::Query& job = consulta.com(QStringLiteral("JOB"), numeroJob).abre();
    // A job number that names no job counts as having no job, like an empty number, but the
    // message names the number.
    if (job.isEmpty()) {
        achado.tipo = Achado::Tipo::HorarioSemJob;
        achado.texto = QStringLiteral("O bloqueio de produtos inativos está ligado, mas o job %1 "
                                      "que o executa não existe.")
                           .arg(numeroJob);
        achados << achado;
        return;
    }
    const qint64 falhas = inteiro(job, QStringLiteral("FAILURES"));
    // A broken job is reported only as broken, whatever its failure count; otherwise any failures
    // give one finding.
    if (texto(job, QStringLiteral("BROKEN")) == QLatin1String("Y")) {
        achado.tipo = Achado::Tipo::JobQuebrado;
        achado.texto = QStringLiteral("O job %1 do bloqueio de produtos inativos está quebrado "
                                      "(%2 falhas seguidas) e não roda mais.")
                           .arg(numeroJob)
                           .arg(falhas);
        achados << achado;
    } else if (falhas > 0) {
        achado.tipo = Achado::Tipo::JobComFalhas;
        achado.texto = QStringLiteral("O job %1 do bloqueio de produtos inativos falhou nas "
                                      "últimas %2 execuções.")
                           .arg(numeroJob)
                           .arg(falhas);
        achados << achado;
    }
    // Lateness is tested on its own, so a broken or failing job that is also late gives two
    // findings. The same Achado is reused with a new kind and text.
    if (numero(job, QStringLiteral("ATRASADO")) == 1) {
        achado.tipo = Achado::Tipo::JobAtrasado;
        achado.texto =
            QStringLiteral("A próxima execução do job %1 do bloqueio de produtos inativos (%2) "
                           "já passou.")
                .arg(numeroJob)
                .arg(job.fieldByName(QStringLiteral("NEXT_DATE"))
                         ->asDateTime()
                         .toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
        achados << achado;
    }
}

// Builds each workstation of the company with the devices that hold a port and reports stations
// with no scale and printers with no port. Scales are then put first, and antennas last. Any port
// held by two or more devices of one workstation is reported once, naming them all.
void VerificacaoConfiguracao::estacoes(qint64 empresa, QList<Achado>& achados) const
{
    struct Estacao {
        qint64 id = 0;
        QString nome;
        QList<Dispositivo> dispositivos;
    };
    QList<Estacao> estacoes;
    // Workstation key to its position in estacoes, used to attach the scales and antennas read
    // later.
    QMap<qint64, int> indice;

    Consulta consulta(
        m_conexao,
        {QStringLiteral("SELECT P.ID_PARAMETRO_BALANCA, P.ESTACAO, P.NOME_ALIAS,"),
         QStringLiteral("       P.TERMINAL_SEM_PORTA_SERIAL, P.TIPO_LEITOR, P.PORTA_LEITOR,"),
         QStringLiteral("       P.ATIVA_LEITOR_2, P.TIPO_LEITOR_2, P.PORTA_LEITOR_2,"),
         QStringLiteral("       P.QTDE_IMPRESSORAS_ESTACAO, P.PORTA_IMPRESSORA_1, "
                        "P.PORTA_IMPRESSORA_2,"),
         QStringLiteral("       P.UTILIZA_LEITOR_PH, P.TIPO_LEITOR_PH, P.PORTA_LEITOR_PH,"),
         QStringLiteral("       P.EQUIP_CLAS_UTILIZA, P.EQUIP_CLAS_PORTA,"),
         QStringLiteral("       (SELECT COUNT(*) FROM KAVRO_PCP.PARAMETRO_BALANCA_ITEM I"),
         QStringLiteral("         WHERE I.ID_PARAMETRO_BALANCA = P.ID_PARAMETRO_BALANCA) "
                        "QTDE_BALANCAS"),
         QStringLiteral("  FROM KAVRO_PCP.PARAMETRO_BALANCA P"),
         QStringLiteral(" WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
         QStringLiteral(" ORDER BY P.ID_PARAMETRO_BALANCA")});
    db::Query& q = consulta.com(QStringLiteral("CODIGO_EMPRESA"), empresa).abre();
    // A reader counts as serial when its type is 'S' or unset; only serial readers hold a port
    // here.
    const auto serial = [&q](const QString& tipo) {
        return vazio(q, tipo) || texto(q, tipo) == QLatin1String("S");
    };
    for (q.first(); !q.eof(); q.next()) {
        Estacao estacao;
        estacao.id = inteiro(q, QStringLiteral("ID_PARAMETRO_BALANCA"));
        // The shown name is the alias, or the workstation name when the alias is null.
        estacao.nome = vazio(q, QStringLiteral("NOME_ALIAS"))
                           ? texto(q, QStringLiteral("ESTACAO"))
                           : texto(q, QStringLiteral("NOME_ALIAS"));
        // Fills the fields every finding of this workstation shares; the row brought forward is
        // the workstation row itself.
        const auto base = [&](Achado::Tipo tipo, const QString& aba, const QString& campo) {
            Achado achado;
            achado.tipo = tipo;
            achado.empresa = empresa;
            achado.abas = {kEstacoes, aba};
            achado.campo = campo;
            achado.tabela = QStringLiteral("KAVRO_PCP.PARAMETRO_BALANCA");
            achado.registro = estacao.id;
            achado.idEstacao = estacao.id;
            achado.estacao = estacao.nome;
            return achado;
        };
        // QTDE_BALANCAS counts every scale item of the workstation, whatever its communication.
        if (numero(q, QStringLiteral("QTDE_BALANCAS")) == 0 &&
            numero(q, QStringLiteral("TERMINAL_SEM_PORTA_SERIAL")) != 1) {
            Achado achado = base(Achado::Tipo::EstacaoSemBalanca, QStringLiteral("Geral"),
                                 QStringLiteral("TERMINAL_SEM_PORTA_SERIAL"));
            achado.texto = QStringLiteral("A estação %1 não tem balança nem está marcada como sem "
                                          "comunicação serial ou IP com balanças.")
                               .arg(estacao.nome);
            achados << achado;
        }
        // No count or a count of 0 or 1 is one printer, as the editor opens it.
        const int impressoras = numero(q, QStringLiteral("QTDE_IMPRESSORAS_ESTACAO")) == 2 ? 2 : 1;
        for (int i = 1; i <= impressoras; ++i) {
            const QString campo = QStringLiteral("PORTA_IMPRESSORA_%1").arg(i);
            // A blank or whitespace-only port counts as missing, and each missing printer port is
            // its own finding.
            if (!texto(q, campo).trimmed().isEmpty())
                continue;
            Achado achado =
                base(Achado::Tipo::ImpressoraSemPorta, QStringLiteral("Impressora"), campo);
            achado.texto = QStringLiteral("A impressora #%1 da estação %2 não tem porta.")
                               .arg(i)
                               .arg(estacao.nome);
            achados << achado;
        }

        const auto dispositivo = [&](const QString& nome, const QString& aba,
                                     const QString& campo) {
            // Takes the port from the current row of q when the device is added.
            estacao.dispositivos << Dispositivo{nome, texto(q, campo), aba, campo};
        };
        if (serial(QStringLiteral("TIPO_LEITOR")))
            dispositivo(QStringLiteral("Leitor #1"), QStringLiteral("Leitor"),
                        QStringLiteral("PORTA_LEITOR"));
        if (numero(q, QStringLiteral("ATIVA_LEITOR_2")) == 1 &&
            serial(QStringLiteral("TIPO_LEITOR_2")))
            dispositivo(QStringLiteral("Leitor #2"), QStringLiteral("Leitor"),
                        QStringLiteral("PORTA_LEITOR_2"));
        // Printers are added even without a port; an empty port is skipped in the clash search
        // below, so it is not reported twice.
        for (int i = 1; i <= impressoras; ++i)
            dispositivo(QStringLiteral("Impressora #%1").arg(i), QStringLiteral("Impressora"),
                        QStringLiteral("PORTA_IMPRESSORA_%1").arg(i));
        if (numero(q, QStringLiteral("UTILIZA_LEITOR_PH")) == 1 &&
            serial(QStringLiteral("TIPO_LEITOR_PH")))
            dispositivo(QStringLiteral("Leitor de PH"), QStringLiteral("Leitor PH"),
                        QStringLiteral("PORTA_LEITOR_PH"));
        // The sorting gun is added without a reader-type test.
        if (numero(q, QStringLiteral("EQUIP_CLAS_UTILIZA")) == 1)
            dispositivo(QStringLiteral("Pistola classificadora"),
                        QStringLiteral("Equipamento Classificador"),
                        QStringLiteral("EQUIP_CLAS_PORTA"));
        // Recorded before the push, so the value is the new workstation's position.
        indice.insert(estacao.id, int(estacoes.size()));
        estacoes << estacao;
    }
    // No workstation means no scales or antennas to place and no clashes.
    if (estacoes.isEmpty())
        return;

    // Scales on a serial line and serial antennas hold a port too.
    {
        Consulta balancas(
            m_conexao,
            {QStringLiteral("SELECT I.ID_PARAMETRO_BALANCA_ITEM, I.ID_PARAMETRO_BALANCA,"),
             QStringLiteral("       I.DESCRICAO_BALANCA, I.COMUNICACAO, I.PORTA"),
             QStringLiteral("  FROM KAVRO_PCP.PARAMETRO_BALANCA_ITEM I,"),
             QStringLiteral("       KAVRO_PCP.PARAMETRO_BALANCA P"),
             QStringLiteral(" WHERE I.ID_PARAMETRO_BALANCA = P.ID_PARAMETRO_BALANCA"),
             QStringLiteral("   AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
             QStringLiteral("   AND NVL(I.COMUNICACAO, 'S') = 'S'"),
             QStringLiteral(" ORDER BY I.ID_PARAMETRO_BALANCA_ITEM")});
        db::Query& b = balancas.com(QStringLiteral("CODIGO_EMPRESA"), empresa).abre();
        // antes[k] counts the scales already put at the front of workstation k, so the nth scale
        // goes at position n-1. For example, two scales on a station with one reader and one
        // printer give: scale 1, scale 2, reader, printer.
        QMap<int, int> antes; // scales placed before each workstation's other devices
        for (b.first(); !b.eof(); b.next()) {
            const auto onde = indice.constFind(inteiro(b, QStringLiteral("ID_PARAMETRO_BALANCA")));
            // Only workstations read above take devices.
            if (onde == indice.constEnd())
                continue;
            estacoes[*onde].dispositivos.insert(
                antes[*onde]++,
                Dispositivo{QStringLiteral("Balança \"%1\"")
                                .arg(texto(b, QStringLiteral("DESCRICAO_BALANCA"))),
                            texto(b, QStringLiteral("PORTA")), QStringLiteral("Balança"),
                            QStringLiteral("PORTA"),
                            QStringLiteral("KAVRO_PCP.PARAMETRO_BALANCA_ITEM"),
                            inteiro(b, QStringLiteral("ID_PARAMETRO_BALANCA_ITEM"))});
        }
    }
    {
        // Only antennas with serial communication are added, after all the workstation's other
        // devices.
        Consulta antenas(
            m_conexao,
            {QStringLiteral("SELECT R.ID_PARAMETRO_BALANCA_RFID, R.ID_PARAMETRO_BALANCA,"),
             QStringLiteral("       A.DESCRICAO, A.PORTA"),
             QStringLiteral("  FROM KAVRO_PCP.PARAMETRO_BALANCA_RFID R,"),
             QStringLiteral("       KAVRO_PCP.ANTENA_RFID A,"),
             QStringLiteral("       KAVRO_PCP.PARAMETRO_BALANCA P"),
             QStringLiteral(" WHERE R.ID_ANTENA_RFID = A.ID_ANTENA_RFID"),
             QStringLiteral("   AND R.ID_PARAMETRO_BALANCA = P.ID_PARAMETRO_BALANCA"),
             QStringLiteral("   AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
             QStringLiteral("   AND A.TIPO_COMUNICACAO = 'S'"),
             QStringLiteral(" ORDER BY R.ID_PARAMETRO_BALANCA_RFID")});
        db::Query& a = antenas.com(QStringLiteral("CODIGO_EMPRESA"), empresa).abre();
        for (a.first(); !a.eof(); a.next()) {
            const auto onde = indice.constFind(inteiro(a, QStringLiteral("ID_PARAMETRO_BALANCA")));
            if (onde == indice.constEnd())
                continue;
            estacoes[*onde].dispositivos << Dispositivo{
                QStringLiteral("Antena \"%1\"").arg(texto(a, QStringLiteral("DESCRICAO"))),
                texto(a, QStringLiteral("PORTA")),
                QStringLiteral("Leitor RFID"),
                QStringLiteral("ID_ANTENA_RFID"),
                QStringLiteral("KAVRO_PCP.PARAMETRO_BALANCA_RFID"),
                inteiro(a, QStringLiteral("ID_PARAMETRO_BALANCA_RFID"))};
        }
    }

    for (const Estacao& estacao : estacoes) {
        // Ports in the order their first device holds them.
        QStringList portas;
        // Ports are compared trimmed and in upper case, so "com1 " and "COM1" clash.
        QMap<QString, QList<const Dispositivo*>> porPorta;
        for (const Dispositivo& d : estacao.dispositivos) {
            const QString porta = d.porta.trimmed().toUpper();
            if (porta.isEmpty())
                continue;
            // portas keeps the first-seen order, because iterating a QMap would sort the ports
            // alphabetically instead.
            if (!porPorta.contains(porta))
                portas << porta;
            porPorta[porta] << &d;
        }
        for (const QString& porta : portas) {
            const QList<const Dispositivo*>& usam = porPorta.value(porta);
            // A port held by one device is no clash.
            if (usam.size() < 2)
                continue;
            QStringList nomes;
            for (const Dispositivo* d : usam)
                nomes << d->nome;
            // The second device is the one added later: where it is set is
            // where the clash is fixed.
            const Dispositivo& segundo = *usam.at(1);
            Achado achado;
            achado.tipo = Achado::Tipo::PortaRepetida;
            achado.empresa = empresa;
            achado.texto = QStringLiteral("%1 usam a mesma porta %2 na estação %3.")
                               .arg(listaNomes(nomes), porta, estacao.nome);
            achado.abas = {kEstacoes, segundo.aba};
            achado.campo = segundo.campo;
            // When the second device lives in a list, such as a scale or antenna, the finding
            // leads to that list row; otherwise it leads to the workstation row.
            achado.tabela = segundo.tabela.isEmpty() ? QStringLiteral("KAVRO_PCP.PARAMETRO_BALANCA")
                                                     : segundo.tabela;
            achado.registro = segundo.tabela.isEmpty() ? estacao.id : segundo.registro;
            achado.idEstacao = estacao.id;
            achado.estacao = estacao.nome;
            achados << achado;
        }
    }
}

// Lists this company's antenna links whose antenna is also linked to a workstation of another
// company. The finding is raised once for each such pair, so an antenna shared with two other
// workstations gives two findings.
void VerificacaoConfiguracao::antenasOutraEmpresa(qint64 empresa, QList<Achado>& achados) const
{
    Consulta consulta(
        m_conexao,
        {QStringLiteral("SELECT R.ID_PARAMETRO_BALANCA_RFID, P.ID_PARAMETRO_BALANCA, P.ESTACAO,"),
         QStringLiteral("       P.NOME_ALIAS, A.DESCRICAO, O.CODIGO_EMPRESA OUTRA_EMPRESA,"),
         QStringLiteral("       O.ESTACAO OUTRA_ESTACAO, O.NOME_ALIAS OUTRO_NOME"),
         QStringLiteral("  FROM KAVRO_PCP.PARAMETRO_BALANCA_RFID R,"),
         QStringLiteral("       KAVRO_PCP.PARAMETRO_BALANCA P,"),
         QStringLiteral("       KAVRO_PCP.ANTENA_RFID A,"),
         QStringLiteral("       KAVRO_PCP.PARAMETRO_BALANCA_RFID RO,"),
         QStringLiteral("       KAVRO_PCP.PARAMETRO_BALANCA O"),
         QStringLiteral(" WHERE R.ID_PARAMETRO_BALANCA = P.ID_PARAMETRO_BALANCA"),
         QStringLiteral("   AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
         QStringLiteral("   AND A.ID_ANTENA_RFID = R.ID_ANTENA_RFID"),
         QStringLiteral("   AND RO.ID_ANTENA_RFID = R.ID_ANTENA_RFID"),
         QStringLiteral("   AND O.ID_PARAMETRO_BALANCA = RO.ID_PARAMETRO_BALANCA"),
         QStringLiteral("   AND O.CODIGO_EMPRESA <> P.CODIGO_EMPRESA"),
         QStringLiteral(" ORDER BY R.ID_PARAMETRO_BALANCA_RFID, O.CODIGO_EMPRESA, "
                        "O.ID_PARAMETRO_BALANCA")});
    db::Query& q = consulta.com(QStringLiteral("CODIGO_EMPRESA"), empresa).abre();
    // Picks the alias column or, when it is null, the workstation column of the same row.
    const auto nome = [&q](const QString& alias, const QString& estacao) {
        return vazio(q, alias) ? texto(q, estacao) : texto(q, alias);
    };
    for (q.first(); !q.eof(); q.next()) {
        Achado achado;
        achado.tipo = Achado::Tipo::AntenaOutraEmpresa;
        achado.empresa = empresa;
        achado.idEstacao = inteiro(q, QStringLiteral("ID_PARAMETRO_BALANCA"));
        achado.estacao = nome(QStringLiteral("NOME_ALIAS"), QStringLiteral("ESTACAO"));
        achado.texto = QStringLiteral("A antena \"%1\" da estação %2 também está na estação %3 da "
                                      "empresa %4.")
                           .arg(texto(q, QStringLiteral("DESCRICAO")), achado.estacao,
                                nome(QStringLiteral("OUTRO_NOME"), QStringLiteral("OUTRA_ESTACAO")))
                           .arg(inteiro(q, QStringLiteral("OUTRA_EMPRESA")));
        achado.abas = {kEstacoes, QStringLiteral("Leitor RFID")};
        achado.campo = QStringLiteral("ID_ANTENA_RFID");
        achado.tabela = QStringLiteral("KAVRO_PCP.PARAMETRO_BALANCA_RFID");
        achado.registro = inteiro(q, QStringLiteral("ID_PARAMETRO_BALANCA_RFID"));
        achados << achado;
    }
}

void VerificacaoConfiguracao::permissoes(qint64 empresa, QList<Achado>& achados) const
{
    for (const Lista& lista : listas()) {
        // Only lists whose rows name a user are checked here.
        if (!lista.permissao)
            continue;
        // Logins are compared as the session compares them, without regard to case.
        Consulta consulta(
            m_conexao,
            {QStringLiteral("SELECT L.") + lista.chave + QStringLiteral(" CHAVE, L.USUARIO"),
             QStringLiteral("  FROM ") + lista.tabela + QStringLiteral(" L"),
             QStringLiteral(" WHERE L.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
             QStringLiteral("   AND NOT EXISTS (SELECT 1 FROM KAVRO_RH.FUNCIONARIO F"),
             QStringLiteral("                    WHERE UPPER(F.USERNAME) = UPPER(L.USUARIO))"),
             QStringLiteral(" ORDER BY L.") + lista.chave});
        db::Query& q = consulta.com(QStringLiteral("CODIGO_EMPRESA"), empresa).abre();
        for (q.first(); !q.eof(); q.next()) {
            Achado achado;
            achado.tipo = Achado::Tipo::PermissaoSemLogin;
            achado.empresa = empresa;
            achado.texto =
                vazio(q, QStringLiteral("USUARIO"))
                    ? QStringLiteral("Uma permissão da lista \"%1\" não tem usuário.")
                          .arg(lista.nome)
                    : QStringLiteral("O usuário %1 da lista \"%2\" não é o login de nenhum "
                                     "funcionário.")
                          .arg(texto(q, QStringLiteral("USUARIO")), lista.nome);
            achado.abas = lista.abas;
            achado.campo = QStringLiteral("USUARIO");
            achado.tabela = lista.tabela;
            // The key was selected as CHAVE, so one name serves every list.
            achado.registro = inteiro(q, QStringLiteral("CHAVE"));
            achados << achado;
        }
    }
}

void VerificacaoConfiguracao::listasSemParametro(qint64 empresa, QList<Achado>& achados) const
{
    {
        Consulta consulta(m_conexao, {QStringLiteral("SELECT 1 FROM KAVRO_PCP.PARAMETROS"),
                                      QStringLiteral(" WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA")});
        // Any parameter row ends the check here; it only reports companies without one.
        if (!consulta.com(QStringLiteral("CODIGO_EMPRESA"), empresa).abre().isEmpty())
            return;
    }
    for (const Lista& lista : listas()) {
        // One count per list table, the workstation table included; each list that has rows gives
        // one finding with its count.
        Consulta consulta(m_conexao, {QStringLiteral("SELECT COUNT(*) QTDE FROM ") + lista.tabela,
                                      QStringLiteral(" WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA")});
        const qint64 qtde = inteiro(consulta.com(QStringLiteral("CODIGO_EMPRESA"), empresa).abre(),
                                    QStringLiteral("QTDE"));
        if (qtde == 0)
            continue;
        Achado achado;
        achado.tipo = Achado::Tipo::ListaSemParametro;
        achado.empresa = empresa;
        achado.texto = QStringLiteral("A empresa %1 não tem linha de parâmetros, mas tem %2 "
                                      "registro(s) em \"%3\".")
                           .arg(empresa)
                           .arg(qtde)
                           .arg(lista.nome);
        achado.abas = lista.abas;
        achado.tabela = lista.tabela;
        // No field and no row are set; the window shows only a message for this kind.
        achados << achado;
    }
}

void VerificacaoConfiguracao::jobsSemEmpresa(qint64 empresa, QList<Achado>& achados) const
{
    // The blocking job is told by what it runs; the module names nothing else so.
    Consulta consulta(
        m_conexao,
        {QStringLiteral("SELECT J.JOB FROM DBA_JOBS J"),
         QStringLiteral(" WHERE UPPER(J.WHAT) LIKE :OQUE"),
         QStringLiteral("   AND NOT EXISTS (SELECT 1 FROM KAVRO_PCP.PARAMETROS P"),
         QStringLiteral("                    WHERE P.NUMERO_JOB_BLOQUEIO_PRODUTO = J.JOB"),
         QStringLiteral("                      AND P.BLOQUEIO_PRODUTOS_INATIVOS = 1)"),
         QStringLiteral(" ORDER BY J.JOB")});
    db::Query& q =
        consulta.com(QStringLiteral("OQUE"), QStringLiteral("%BLOQUEIO_PRODUTOS_INATIVOS%")).abre();
    for (q.first(); !q.eof(); q.next()) {
        Achado achado;
        achado.tipo = Achado::Tipo::JobSemEmpresa;
        // The company given is the one checked, or 0 from verificaTodas.
        achado.empresa = empresa;
        achado.texto = QStringLiteral("O job %1 bloqueia produtos inativos, mas nenhuma empresa "
                                      "usa o bloqueio com ele.")
                           .arg(inteiro(q, QStringLiteral("JOB")));
        achado.abas = {kProducao};
        // Points at the blocking flag on the Produção tab, where the company would take the job
        // into use.
        achado.campo = QStringLiteral("BLOQUEIO_PRODUTOS_INATIVOS");
        achados << achado;
    }
}
