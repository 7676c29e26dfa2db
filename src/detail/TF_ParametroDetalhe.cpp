#include "TF_ParametroDetalhe.h"

#include "AbaConferenciaCarcaca.h"
#include "AbaEntradaProducao.h"
#include "AbaEstacoesTrabalho.h"
#include "AbaEstoque.h"
#include "AbaEtiquetas.h"
#include "AbaPallet.h"
#include "AbaPermissoes.h"
#include "AbaPesagemGeral.h"
#include "AbaPesagemQuarteio.h"
#include "AbaProducao.h"
#include "AbaRendimento.h"
#include "DetalheStatements.h"
#include "PermissaoLista.h"
#include "history/TF_HistoricoAlteracao.h"
#include "platform/db/Dataset.h"
#include "platform/db/DbError.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/BoundControl.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ErrorRouter.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/WaitCursor.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>
#include <utility>

TF_ParametroDetalhe::TF_ParametroDetalhe(db::Dataset& parametros, QWidget* owner)
    : framework::TF_DetailGrid5(owner), m_parametros(&parametros)
{
    setObjectName(QStringLiteral("F_ParametroDetalhe"));
    setWindowTitle(QStringLiteral("Detalhes Parâmetros Módulo Produção"));
    resize(900, 640);

    Panel_Empresa = new QWidget(clientArea());
    Panel_Empresa->setObjectName(QStringLiteral("Panel_Empresa"));
    auto* cabecalho = new QHBoxLayout(Panel_Empresa);
    cabecalho->setContentsMargins(6, 4, 6, 4);
    Label_Empresa = new QLabel(QStringLiteral("Empresa"), Panel_Empresa);
    DBEdit_Empresa =
        ui::FormBuilder(Panel_Empresa)
            .edit(QStringLiteral("RAZAO_SOCIAL"), QString(), QStringLiteral("DBEdit_Empresa"));
    DBEdit_Empresa->setDataReadOnly(true);
    DBEdit_Empresa->setFocusPolicy(Qt::NoFocus);
    cabecalho->addWidget(Label_Empresa);
    cabecalho->addWidget(DBEdit_Empresa, 1);
    clientLayout()->addWidget(Panel_Empresa);

    PageControl1 = new QTabWidget(clientArea());
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Every tab in sight: the window is as wide as its tabs need.
    PageControl1->tabBar()->setUsesScrollButtons(false);
    PageControl1->tabBar()->setElideMode(Qt::ElideNone);
    clientLayout()->addWidget(PageControl1, 1);

    Q_Parametros = new db::Query(this);
    Q_Parametros->setObjectName(QStringLiteral("Q_Parametros"));
    Q_Parametros->setDatabaseName(QStringLiteral("Data_Base"));
    Q_Parametros->setSql(DetalheStatements::parametroDaEmpresa());

    // The frame's own show steps; the tabs register theirs as they are built.
    aoMostrar(PassoShow::MostraEstoque, [this] { mostraEstoque(); });
    aoMostrar(PassoShow::ReleTextosSql, [this] { releTextosSql(); });

    connect(PageControl1, &QTabWidget::currentChanged, this,
            [this](int indice) { ui::ErrorRouter::run([&] { abaMudou(indice); }); });
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* agora) { ui::ErrorRouter::run([&] { focoMudou(agora); }); });

    B_Historico = addToolButton(QStringLiteral("B_Historico"), QStringLiteral("&Histórico"),
                                QStringLiteral("Histórico de alterações da empresa"), B_Sair);
    onClick(B_Historico, [this] { B_HistoricoClick(); });
    siLang_F_DetailGrid5.add(QStringLiteral("B_Historico"), QStringLiteral("&Histórico"),
                             QStringLiteral("&Historial"), QStringLiteral("&History"));
    siLang_F_DetailGrid5.applyTo(this);

    criaAbas();
    vincula(Panel_Empresa);
    const QSize minimo = minimumSizeHint();
    resize(std::max(width(), minimo.width()), std::max(height(), minimo.height()));
}

TF_ParametroDetalhe::~TF_ParametroDetalhe() = default;

void TF_ParametroDetalhe::criaAbas()
{
    TS_Estoque = new AbaEstoque(*this);
    TS_Producao = new AbaProducao(*this);
    TS_Etiquetas = new AbaEtiquetas(*this);
    TS_EstacoesTrabalho = new AbaEstacoesTrabalho(*this);
    TS_EntradaProducao = new AbaEntradaProducao(*this);
    TS_PesagemQuarteio = new AbaPesagemQuarteio(*this);
    TS_PesagemGeral = new AbaPesagemGeral(*this);
    TS_Pallet = new AbaPallet(*this);
    TS_ConferenciaCarcaca = new AbaConferenciaCarcaca(*this);
    TS_Permissoes = new AbaPermissoes(*this);
    TS_Rendimento = new AbaRendimento(*this);
    const QList<AbaDetalhe*> abas{TS_Estoque,          TS_Producao,        TS_Etiquetas,
                                  TS_EstacoesTrabalho, TS_EntradaProducao, TS_PesagemQuarteio,
                                  TS_PesagemGeral,     TS_Pallet,          TS_ConferenciaCarcaca,
                                  TS_Permissoes,       TS_Rendimento};
    for (AbaDetalhe* aba : abas)
        incluiAba(aba);
}

void TF_ParametroDetalhe::incluiAba(AbaDetalhe* aba)
{
    m_abas.append(aba);
    PageControl1->addTab(aba, aba->titulo());
    vincula(aba);
    for (QTabWidget* paginas : aba->findChildren<QTabWidget*>())
        connect(paginas, &QTabWidget::currentChanged, this,
                [this, paginas] { ui::ErrorRouter::run([&] { paginaMudou(paginas); }); });
}

// Controls that name a field but no dataset show the parameter row.
void TF_ParametroDetalhe::vincula(QWidget* area)
{
    QList<QWidget*> controles = area->findChildren<QWidget*>();
    controles.prepend(area);
    for (QWidget* widget : controles) {
        auto* controle = dynamic_cast<ui::BoundControl*>(widget);
        if (controle && !controle->dataset() && !controle->fieldName().isEmpty())
            controle->setDataset(m_parametros);
    }
}

double TF_ParametroDetalhe::codigoEmpresa() const
{
    if (!m_parametros->isActive())
        return 0;
    db::Field* campo = m_parametros->fieldByName(QStringLiteral("CODIGO_EMPRESA"));
    return campo->isNull() ? 0 : campo->asFloat();
}

bool TF_ParametroDetalhe::inserindo() const
{
    return m_parametros->state() == db::DatasetState::Insert;
}

bool TF_ParametroDetalhe::alterando() const
{
    return m_parametros->state() == db::DatasetState::Edit;
}

void TF_ParametroDetalhe::aoMostrar(PassoShow passo, std::function<void()> passoShow)
{
    m_passosShow.emplace(passo, std::move(passoShow));
}

void TF_ParametroDetalhe::aoNovo(PassoNovo passo, std::function<void()> passoNovo)
{
    m_passosNovo.emplace(passo, std::move(passoNovo));
}

void TF_ParametroDetalhe::registraSaida(QWidget* controle, std::function<bool()> verificacao)
{
    m_saidas.insert(controle, std::move(verificacao));
}

void TF_ParametroDetalhe::registraLista(db::Dataset& lista, ui::DataGrid* grade,
                                        LinhaCompleta completa)
{
    PermissaoLista::protegeEdicao(*this, lista);
    GuardWrites(lista);
    m_listas.registra(lista, grade, std::move(completa));
}

ComportamentoPallet TF_ParametroDetalhe::comportamentoPallet() const
{
    return TS_Pallet->comportamento();
}

QWidget* TF_ParametroDetalhe::controleDoCampo(const QString& campo) const
{
    for (QWidget* widget : PageControl1->findChildren<QWidget*>()) {
        auto* controle = dynamic_cast<ui::BoundControl*>(widget);
        if (controle && controle->dataset() == m_parametros &&
            controle->fieldName().compare(campo, Qt::CaseInsensitive) == 0)
            return widget;
    }
    return nullptr;
}

void TF_ParametroDetalhe::trazParaFrente(const QStringList& abas, const QString& campo)
{
    QWidget* area = nullptr;
    for (const QString& titulo : abas) {
        const QList<QTabWidget*> paginas =
            area ? area->findChildren<QTabWidget*>() : QList<QTabWidget*>{PageControl1};
        QWidget* encontrada = nullptr;
        for (QTabWidget* pagina : paginas) {
            for (int i = 0; i < pagina->count() && !encontrada; ++i) {
                if (pagina->tabText(i).remove(QLatin1Char('&')) == titulo) {
                    pagina->setCurrentIndex(i);
                    encontrada = pagina->widget(i);
                }
            }
            if (encontrada)
                break;
        }
        if (!encontrada)
            break;
        area = encontrada;
    }
    if (campo.isEmpty())
        return;
    QWidget* controle = controleDoCampo(campo);
    if (controle && controle->isEnabled() && controle->isVisibleTo(this))
        controle->setFocus();
}

template <typename Passo>
void TF_ParametroDetalhe::executa(const std::multimap<Passo, std::function<void()>>& passos)
{
    for (const auto& [passo, executaPasso] : passos)
        executaPasso();
}

// The show sequence of the tabs; the base step (cursor to the first field)
// does not run here.
void TF_ParametroDetalhe::FormShow()
{
    executa(m_passosShow);
}

void TF_ParametroDetalhe::B_NovoClick()
{
    postaListas();
    framework::TF_DetailGrid5::B_NovoClick();
    executa(m_passosNovo);
}

void TF_ParametroDetalhe::B_GravaClick()
{
    postaListas();
    framework::TF_DetailGrid5::B_GravaClick();
}

void TF_ParametroDetalhe::B_SairClick()
{
    m_listas.postaTodasAoSair();
    framework::TF_DetailGrid5::B_SairClick();
}

bool TF_ParametroDetalhe::ControlExit(QWidget* control)
{
    const auto verificacao = m_saidas.constFind(control);
    if (verificacao == m_saidas.constEnd())
        return framework::TF_DetailGrid5::ControlExit(control);
    bool aceito = false;
    m_valorMantido = false;
    try {
        aceito = (*verificacao)();
    } catch (...) {
        lembraRecusa(control);
        throw;
    }
    if (!aceito && !m_valorMantido)
        lembraRecusa(control);
    else if (control == m_recusado)
        m_recusado = nullptr;
    return aceito;
}

// A user who may not change sees the history too: the read-only
// presentation does not take the button.
void TF_ParametroDetalhe::showEvent(QShowEvent* event)
{
    framework::TF_DetailGrid5::showEvent(event);
    B_Historico->setEnabled(true);
}

// Seeing the history neither saves nor drops what is being edited; while
// something is, no change may be put back under it.
void TF_ParametroDetalhe::B_HistoricoClick()
{
    TF_HistoricoAlteracao historico(codigoEmpresa(), this);
    if (inserindo() || m_parametros->isModified() || m_parametros->updatesPending())
        historico.impedeDesfazer(QStringLiteral("Grave ou cancele as alterações do cadastro "
                                                "antes de desfazer uma alteração."));
    historico.showModal();
    if (historico.desfeitas() > 0)
        releRegistro();
}

void TF_ParametroDetalhe::releRegistro()
{
    auto* query = qobject_cast<db::Query*>(m_parametros);
    if (!query)
        return;
    ui::WaitCursor espera;
    // Nothing was changed here: Desfazer is off while something is.
    if (query->isEditing())
        query->cancel();
    const db::Bookmark atual = query->bookmark();
    query->close();
    query->open();
    if (atual == 0 || !query->bookmarkValid(atual)) {
        // The row itself was put back out of existence.
        close();
        return;
    }
    query->gotoBookmark(atual);
    Altera();
    executa(m_passosShow);
}

// Closing finishes the focused control once. A value whose refusal was
// already reported and that the user left as it was is given up (the field
// takes back the value it had when the row was read), so that "&Sair" and
// Esc always reach the save question and can discard the changes: no check
// may keep the window from closing.
void TF_ParametroDetalhe::closeEvent(QCloseEvent* event)
{
    ui::DataControl* controle = nullptr;
    if (isVisible() && !readOnlyPresentation() && m_parametros->isEditing())
        controle = focusedDataControl();
    if (controle) {
        QWidget* widget = controle->controlWidget();
        if (jaRecusado(widget)) {
            bool descartado = false;
            ui::ErrorRouter::run([&] {
                descarta(*controle);
                descartado = true;
            });
            if (!descartado) {
                event->ignore();
                return;
            }
        } else {
            bool aceito = false;
            try {
                aceito = FinishFocusedControl();
            } catch (...) {
                lembraRecusa(widget);
                ui::ErrorRouter::reportCurrent();
            }
            if (!aceito) {
                if (widget && widget->isVisible() && widget->isEnabled())
                    widget->setFocus();
                event->ignore();
                return;
            }
        }
        m_recusado = nullptr;
    }
    // The focused control is finished: the close does not check it again.
    const bool suspenso = std::exchange(m_exitSuspended, true);
    framework::TF_DetailGrid5::closeEvent(event);
    m_exitSuspended = suspenso;
}

namespace {

// What a data-aware control shows, to tell whether the user changed it.
QString textoMostrado(QWidget* controle)
{
    if (auto* edit = qobject_cast<QLineEdit*>(controle))
        return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(controle))
        return combo->currentText();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(controle))
        return spin->text();
    if (auto* botao = qobject_cast<QAbstractButton*>(controle))
        return botao->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto* memo = qobject_cast<QPlainTextEdit*>(controle))
        return memo->toPlainText();
    return controle->property("text").toString();
}

// A control that can take the cursor when its page is made current.
bool recebeCursor(QWidget* widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !widget->focusProxy() &&
           widget->isVisible() && widget->isEnabled() && !qobject_cast<QTabBar*>(widget);
}

} // namespace

void TF_ParametroDetalhe::lembraRecusa(QWidget* controle)
{
    m_recusado = controle;
    m_textoRecusado = controle ? textoMostrado(controle) : QString();
}

bool TF_ParametroDetalhe::jaRecusado(QWidget* controle) const
{
    return controle && controle == m_recusado && textoMostrado(controle) == m_textoRecusado;
}

void TF_ParametroDetalhe::descarta(ui::DataControl& controle)
{
    db::Field* campo = controle.boundField();
    if (!campo || !campo->dataset()->isEditing())
        return;
    // Setting the field shows it again in the control, which forgets what
    // was typed there.
    campo->setValue(campo->oldValue());
}

void TF_ParametroDetalhe::abaMudou(int indice)
{
    if (indice < 0 || indice >= m_abas.size())
        return;
    AbaDetalhe* aba = m_abas.at(indice);
    aba->focaAoMostrar();
    // The window's own focus: while it opens it is not active yet.
    const QWidget* foco = focusWidget();
    if (!foco || !aba->isAncestorOf(foco))
        focaPrimeiroCampo(PageControl1, aba);
}

// Typing after making a page current must land on that page, never in a
// field of another group that kept the cursor.
void TF_ParametroDetalhe::paginaMudou(QTabWidget* paginas)
{
    if (paginas->isVisible())
        focaPrimeiroCampo(paginas, paginas->currentWidget());
}

// The first field is the one the user sees first: top-most, then left-most.
void TF_ParametroDetalhe::focaPrimeiroCampo(QTabWidget* paginas, QWidget* pagina)
{
    if (!pagina || !pagina->isVisible())
        return;
    QWidget* primeiro = nullptr;
    QPoint lugarPrimeiro;
    for (QWidget* w : pagina->findChildren<QWidget*>()) {
        if (!recebeCursor(w))
            continue;
        const QPoint lugar = w->mapTo(pagina, QPoint(0, 0));
        if (!primeiro || lugar.y() < lugarPrimeiro.y() ||
            (lugar.y() == lugarPrimeiro.y() && lugar.x() < lugarPrimeiro.x())) {
            primeiro = w;
            lugarPrimeiro = lugar;
        }
    }
    if (primeiro) {
        primeiro->setFocus(Qt::TabFocusReason);
        return;
    }
    const QWidget* foco = focusWidget();
    if (!foco || !pagina->isAncestorOf(foco))
        paginas->tabBar()->setFocus(Qt::TabFocusReason);
}

// The tab holding the cursor gets to know it entered or left, so that its
// accelerators follow the cursor.
void TF_ParametroDetalhe::focoMudou(QWidget* agora)
{
    if (!agora || !isAncestorOf(agora))
        return;
    int dentro = -1;
    for (int i = 0; i < m_abas.size(); ++i)
        if (m_abas.at(i)->isAncestorOf(agora))
            dentro = i;
    if (dentro == m_abaAtual)
        return;
    const int antes = std::exchange(m_abaAtual, dentro);
    if (antes >= 0)
        m_abas.at(antes)->aoSair();
    if (dentro >= 0)
        m_abas.at(dentro)->aoEntrar();
}

void TF_ParametroDetalhe::mostraEstoque()
{
    const int estoque = int(m_abas.indexOf(TS_Estoque));
    if (PageControl1->currentIndex() != estoque)
        PageControl1->setCurrentIndex(estoque); // the tab's focus rule runs on the change
    else
        abaMudou(estoque);
}

// The list may hold the texts as another user left them before they were
// changed; the editor shows them as stored.
void TF_ParametroDetalhe::releTextosSql()
{
    if (!alterando())
        return;
    Q_Parametros->close();
    Q_Parametros->paramByName(QStringLiteral("id_parametros"))
        .setFloat(m_parametros->fieldByName(QStringLiteral("ID_PARAMETROS"))->asFloat());
    Q_Parametros->open();
    if (Q_Parametros->isEmpty())
        return;
    for (const QString& nome :
         {QStringLiteral("SQL_CODIGO_BARRAS"), QStringLiteral("SQL_CARNE_COM_OSSO")}) {
        db::Field* naLista = m_parametros->fieldByName(nome);
        const db::Field* gravado = Q_Parametros->fieldByName(nome);
        if (naLista->isNull() != gravado->isNull() || naLista->asString() != gravado->asString())
            naLista->setValue(gravado->value());
    }
}
