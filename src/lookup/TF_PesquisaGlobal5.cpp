/*
 * Runs the column-and-operator search. openSearch wraps the caller's SELECT with SearchStatement,
 * opens it, and in pgWordSearch style shows the panel and fills the column list from the query's
 * fields. Localizar builds one WHERE line from the chosen column, case mode and operator, binds
 * the value to VALOR_PESQUISA, reopens and reads at most two rows to tell a single hit from
 * several. The Variant given to the protected constructor sets the operator list, the captions and
 * whether ROWID columns are hidden, a single hit is confirmed and the search text takes focus. A
 * title click replaces the sort with ascending order on that column.
 */
#include "TF_PesquisaGlobal5.h"

#include "SearchStatement.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/ErrorRouter.h"
#include "platform/ui/WaitCursor.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <stdexcept>

TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

const QString TF_PesquisaGlobal5::parametro = QStringLiteral("VALOR_PESQUISA");

// Open's DefaultOperator indexes this list from 1, so 1 is "Iniciado".
const QStringList TF_PesquisaGlobal5::operadores{
    QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
    QStringLiteral("="),        QStringLiteral("<"),          QStringLiteral("<="),
    QStringLiteral(">"),        QStringLiteral(">="),         QStringLiteral("<>")};

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent)
    : TF_PesquisaGlobal5(Variant{.operators = operadores,
                                 .searchCaption = QStringLiteral("&Localizar"),
                                 .textSearchCaption = QStringLiteral("Localizar")},
                         parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
}

TF_PesquisaGlobal5::TF_PesquisaGlobal5(const Variant& variant, QWidget* parent)
    : SearchDialog(parent), m_variant(variant)
{
    setWindowTitle(QStringLiteral("Pesquisa"));
    // Runs after m_variant is stored, since the panel reads its captions and operators.
    buildSearchPanel();
}

TF_PesquisaGlobal5::~TF_PesquisaGlobal5() = default;

void TF_PesquisaGlobal5::buildSearchPanel()
{
    m_searchButton = addToolButton(QStringLiteral("B_Localizar"), m_variant.searchCaption);
    m_searchButton->setToolTip(QStringLiteral("Localiza um registro"));
    // Enabled by the textChanged handler below once the text is not empty; F3 and Enter in the
    // text are not tied to it.
    m_searchButton->setEnabled(false);
    m_searchEntry = addMenuAction(QStringLiteral("Localizar1"), m_variant.searchCaption,
                                  QKeySequence(Qt::Key_F3), Qt::WindowShortcut);

    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("Panel_Pesquisa"));
    auto* layout = new QGridLayout(m_panel);
    m_searchText = new QLineEdit(m_panel);
    m_searchText->setObjectName(QStringLiteral("Word_Search"));
    m_columns = new QComboBox(m_panel);
    m_columns->setObjectName(QStringLiteral("ComboBox1"));
    m_operators = new QComboBox(m_panel);
    m_operators->setObjectName(QStringLiteral("ComboBox2"));
    m_operators->addItems(m_variant.operators);

    auto* caseBox = new QGroupBox(m_panel);
    caseBox->setObjectName(QStringLiteral("RadioGroup1"));
    auto* caseLayout = new QHBoxLayout(caseBox);
    m_caseModes = new QButtonGroup(this);
    m_upper = new QRadioButton(QStringLiteral("&Maiúsculas"), caseBox);
    m_upper->setObjectName(QStringLiteral("RB_Maiusculas"));
    m_lower = new QRadioButton(QStringLiteral("Mi&núsculas"), caseBox);
    m_lower->setObjectName(QStringLiteral("RB_Minusculas"));
    m_exact = new QRadioButton(QStringLiteral("&Idêntico"), caseBox);
    m_exact->setObjectName(QStringLiteral("RB_Identico"));
    for (QRadioButton* mode : {m_upper, m_lower, m_exact}) {
        m_caseModes->addButton(mode);
        caseLayout->addWidget(mode);
    }
    // The button group keeps the three modes exclusive; Maiúsculas starts checked.
    m_upper->setChecked(true);

    layout->addWidget(m_searchText, 0, 0, 1, 2);
    layout->addWidget(m_columns, 1, 0);
    layout->addWidget(m_operators, 1, 1);
    // The text spans row 0 over two columns, the two lists share row 1, and the case box fills
    // column 2 over both rows.
    layout->addWidget(caseBox, 0, 2, 2, 1);
    setSearchPanel(m_panel);

    // The search text's own menu: Enter searches, then the grid takes over.
    auto* searchFromText = new QAction(m_variant.textSearchCaption, m_searchText);
    searchFromText->setObjectName(QStringLiteral("Localizar2"));
    searchFromText->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    searchFromText->setShortcutContext(Qt::WidgetShortcut);
    m_searchText->addAction(searchFromText);
    m_searchText->setContextMenuPolicy(Qt::ActionsContextMenu);

    ui::ErrorRouter::connect(
        m_searchText, &QLineEdit::textChanged, this,
        [this](const QString& text) { m_searchButton->setEnabled(!text.isEmpty()); });
    ui::ErrorRouter::connect(m_searchButton, &QToolButton::clicked, this, [this] { Localizar(); });
    ui::ErrorRouter::connect(m_searchEntry, &QAction::triggered, this, [this] { Localizar(); });
    ui::ErrorRouter::connect(searchFromText, &QAction::triggered, this, [this] {
        Localizar();
        // Focus moves to the grid so that a further Enter confirms through the grid's "OK".
        grid()->setFocus(Qt::OtherFocusReason);
    });
}

QVariant TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField, int DefaultField,
                                  int DefaultOperator, pgStyle Style, const QString& OrderField)
{
    return openSearch(SQL, ResultField, DefaultField, DefaultOperator, Style, OrderField);
}

QVariant TF_PesquisaGlobal5::openSearch(const QString& SQL, int ResultField, int DefaultField,
                                        int DefaultOperator, pgStyle Style,
                                        const QString& OrderField)
{
    db::Query& statement = *query();
    CloseOnExit closeOnExit(statement);
    statement.close();
    statement.setSql(SearchStatement::wrap(SQL, OrderField));
    reopen();
    // Trimmed as wrap trimmed it, so the marker lands on the column the ORDER BY names; with no
    // column of that name none is marked.
    showSortIndicator(OrderField.trimmed(), Qt::AscendingOrder);

    // In any other style the panel, its toolbar button and F3 are all off.
    m_searchMode = Style == pgWordSearch;
    m_panel->setVisible(m_searchMode);
    m_searchButton->setVisible(m_searchMode);
    m_searchEntry->setEnabled(m_searchMode);
    if (m_searchMode) {
        m_columns->clear();
        for (int i = 0; i < statement.fieldCount(); ++i)
            m_columns->addItem(statement.field(i)->name());
        // DefaultField is counted from 1 against the full field list, before ROWID items are
        // removed; 0 leaves no column chosen and Localizar then does nothing.
        m_columns->setCurrentIndex(DefaultField - 1);
        if (m_variant.hidesRowId)
            for (int i = m_columns->count() - 1; i >= 0; --i)
                if (isRowId(m_columns->itemText(i)))
                    m_columns->removeItem(i);
        // Counted from 1 in the variant's operator list.
        m_operators->setCurrentIndex(DefaultOperator - 1);
    }

    if (showModal() != QDialog::Accepted)
        return QVariant();
    return result(ResultField);
}

QVariant TF_PesquisaGlobal5::result(int ResultField) const
{
    return currentValue(ResultField);
}

void TF_PesquisaGlobal5::singleMatch()
{
    confirm();
}

TF_PesquisaGlobal5::Condicao TF_PesquisaGlobal5::Predicado(const QString& operador,
                                                           const QString& valor)
{
    // The value is trimmed, so Iniciado with " ab " binds "ab%"; the SQL side is always the
    // placeholder :VALOR_PESQUISA.
    const QString value = valor.trimmed();
    const QString placeholder = QLatin1Char(':') + parametro;
    if (operador == QLatin1String("Contendo"))
        return {QStringLiteral("LIKE ") + placeholder, QLatin1Char('%') + value + QLatin1Char('%')};
    if (operador == QLatin1String("Iniciado"))
        return {QStringLiteral("LIKE ") + placeholder, value + QLatin1Char('%')};
    if (operador == QLatin1String("Finalizado"))
        return {QStringLiteral("LIKE ") + placeholder, QLatin1Char('%') + value};
    static const QStringList comparisons{QStringLiteral("="),  QStringLiteral("<"),
                                         QStringLiteral("<="), QStringLiteral(">"),
                                         QStringLiteral(">="), QStringLiteral("<>")};
    if (comparisons.contains(operador))
        return {operador + QLatin1Char(' ') + placeholder, value};
    // Any other operator text throws.
    throw std::invalid_argument("unknown search operator");
}

void TF_PesquisaGlobal5::Localizar()
{
    // With no column or operator chosen there is nothing to compare.
    if (m_columns->currentIndex() < 0 || m_operators->currentIndex() < 0)
        return;
    ui::WaitCursor wait;
    QString column = SearchStatement::quoted(m_columns->currentText());
    QString value = m_searchText->text();
    // Maiúsculas compares UPPER of the column with the upper-cased value, Minúsculas the same with
    // LOWER, Idêntico both as they are: NOME, Contendo, "ana", Maiúsculas gives WHERE
    // UPPER("NOME") LIKE :VALOR_PESQUISA with "%ANA%".
    if (m_upper->isChecked()) {
        column = QStringLiteral("UPPER(%1)").arg(column);
        value = value.toUpper();
    } else if (m_lower->isChecked()) {
        column = QStringLiteral("LOWER(%1)").arg(column);
        value = value.toLower();
    }
    const Condicao condition = Predicado(m_operators->currentText(), value);

    db::Query& statement = *query();
    QStringList lines = statement.sql();
    // setCondition replaces the previous condition, so searches do not pile up.
    SearchStatement::setCondition(lines, QStringLiteral("WHERE %1 %2").arg(column, condition.sql));
    statement.setSql(lines);
    statement.paramByName(parametro).setText(condition.valor);
    reopen();

    // Reads no further than the second row to tell one hit from many.
    while (statement.fetchedCount() < 2 && statement.canFetchMore() && statement.fetchMore(1) > 0) {
    }
    // No hit: the dialog stays open with an empty grid.
    if (statement.fetchedCount() == 0)
        return;
    // Makes the first hit the current row.
    statement.first();
    // Confirms only when exactly one row came back and the variant allows it.
    if (statement.fetchedCount() == 1 && m_variant.confirmsSingleMatch)
        singleMatch();
}

void TF_PesquisaGlobal5::afterOpen()
{
    SearchDialog::afterOpen();
    // Hidden again after every open, since the base class may have replaced the columns.
    if (!m_variant.hidesRowId)
        return;
    const auto& columns = model()->columns();
    for (qsizetype i = 0; i < columns.size(); ++i)
        grid()->setColumnHidden(int(i), isRowId(columns.at(i).field));
}

void TF_PesquisaGlobal5::titleClicked(const QString& field)
{
    ui::WaitCursor wait;
    db::Query& statement = *query();
    QStringList lines = statement.sql();
    // Always ascending: clicking the same title again does not reverse the order.
    SearchStatement::setOrder(lines, field);
    statement.setSql(lines);
    reopen();
    showSortIndicator(field, Qt::AscendingOrder);
}

void TF_PesquisaGlobal5::showEvent(QShowEvent* event)
{
    SearchDialog::showEvent(event);
    // Remembers that the text should be selected, so changeEvent can select it again once the
    // window is active.
    m_selectOnActivation = m_searchMode || m_variant.focusesSearchText;
    if (m_selectOnActivation) {
        m_searchText->setFocus(Qt::OtherFocusReason);
        m_searchText->selectAll();
    } else {
        grid()->setFocus(Qt::OtherFocusReason);
    }
}

void TF_PesquisaGlobal5::changeEvent(QEvent* event)
{
    SearchDialog::changeEvent(event);
    // The platform may clear the selection while it activates the window.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_selectOnActivation) {
        // Cleared so that only the first activation after showing reselects the text.
        m_selectOnActivation = false;
        m_searchText->selectAll();
    }
}

bool TF_PesquisaGlobal5::isRowId(const QString& name) const
{
    // Case does not matter: "rowid" and "RowId" both count.
    return name.toUpper() == QLatin1String("ROWID");
}
