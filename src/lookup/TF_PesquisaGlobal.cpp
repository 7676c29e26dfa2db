/*
 * Runs the search dialog whose caller writes its own SQL into query(), with a text parameter named
 * WordSearch when the search panel is used. Open either reopens the query itself or, in
 * word-search mode, leaves that to showEvent, which binds the pattern of the just-cleared text and
 * reopens. On acceptance every field of the current row is copied for GetResults and column
 * ResultField is returned. A title click rewrites the SQL text, keeping its where part and
 * toggling the direction on that column; if the new text fails to open, the old one is restored.
 */
#include "TF_PesquisaGlobal.h"

#include "SearchStatement.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ErrorRouter.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/WaitCursor.h"

#include <QAction>
#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;

const QString TF_PesquisaGlobal::parametro = QStringLiteral("WordSearch");

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* parent) : SearchDialog(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
    setWindowTitle(QStringLiteral("Pesquisa"));

    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("Panel_Pesquisa"));
    auto* layout = new QHBoxLayout(m_panel);
    auto* label = new QLabel(QStringLiteral("Modo de Pesquisa:"), m_panel);
    label->setObjectName(QStringLiteral("Label1"));
    m_contains = new QRadioButton(QStringLiteral("Conteúdo"), m_panel);
    m_contains->setObjectName(QStringLiteral("RB_Conteudo"));
    m_contains->setToolTip(
        QStringLiteral("Considera o conteúdo do campo para executar a pesquisa"));
    m_startsWith = new QRadioButton(QStringLiteral("Iniciado por"), m_panel);
    m_startsWith->setObjectName(QStringLiteral("RB_Iniciado"));
    m_startsWith->setToolTip(
        QStringLiteral("Considera o início do campo para executar a pesquisa"));
    m_endsWith = new QRadioButton(QStringLiteral("Finalizado por"), m_panel);
    m_endsWith->setObjectName(QStringLiteral("RB_Finalizado"));
    m_endsWith->setToolTip(QStringLiteral("Considera o final do campo para executar a pesquisa"));
    auto* modes = new QButtonGroup(this);
    for (QRadioButton* mode : {m_contains, m_startsWith, m_endsWith})
        modes->addButton(mode);
    m_contains->setChecked(true);
    m_searchText = new QLineEdit(m_panel);
    m_searchText->setObjectName(QStringLiteral("Word_Search"));
    m_searchButton = new QToolButton(m_panel);
    m_searchButton->setObjectName(QStringLiteral("B_Pesquisar"));
    m_searchButton->setText(QStringLiteral("&Pesquisar"));
    layout->addWidget(label);
    layout->addWidget(m_contains);
    layout->addWidget(m_startsWith);
    layout->addWidget(m_endsWith);
    layout->addWidget(m_searchText, 1);
    layout->addWidget(m_searchButton);
    setSearchPanel(m_panel);

    m_searchEntry = addMenuAction(QStringLiteral("Pesquisar1"), QStringLiteral("&Pesquisar"),
                                  QKeySequence(Qt::Key_F3), Qt::WindowShortcut);
    auto* searchFromText = new QAction(QStringLiteral("Pesquisar"), m_searchText);
    searchFromText->setObjectName(QStringLiteral("Pesquisar2"));
    searchFromText->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    searchFromText->setShortcutContext(Qt::WidgetShortcut);
    m_searchText->addAction(searchFromText);
    m_searchText->setContextMenuPolicy(Qt::ActionsContextMenu);
    for (QAction* trigger : {m_searchEntry, searchFromText})
        ui::ErrorRouter::connect(trigger, &QAction::triggered, this, [this] { Pesquisar(); });
    ui::ErrorRouter::connect(m_searchButton, &QToolButton::clicked, this, [this] { Pesquisar(); });
}

TF_PesquisaGlobal::~TF_PesquisaGlobal() = default;

QVariant TF_PesquisaGlobal::Open()
{
    db::Query& statement = *query();
    // The query is closed however Open ends, accepted, cancelled or by an exception.
    CloseOnExit closeOnExit(statement);
    // With WordSearch the window binds the pattern and opens the query itself.
    if (!WordSearch)
        reopen();
    // On cancel m_results is left as it was, so GetResults still answers for the row last
    // confirmed.
    if (showModal() != QDialog::Accepted)
        return QVariant();
    m_results.clear();
    // Counting from 1 matches currentValue, so GetResults(1) is the first field.
    for (int i = 1; i <= statement.fieldCount(); ++i)
        m_results.append(currentValue(i));
    return currentValue(ResultField);
}

QVariant TF_PesquisaGlobal::GetResults(int index) const
{
    // QList::value gives a null QVariant for an index out of range, such as 0 or one past the
    // field count.
    return m_results.value(index - 1);
}

void TF_PesquisaGlobal::showEvent(QShowEvent* event)
{
    SearchDialog::showEvent(event);
    // F3 searches only while the panel is shown.
    m_searchEntry->setEnabled(WordSearch);
    m_searchText->clear();
    m_panel->setVisible(WordSearch);
    if (WordSearch) {
        m_searchText->setFocus(Qt::OtherFocusReason);
        // The text was just cleared, so the first open binds "%%" in Conteúdo mode and "%" in the
        // other two.
        query()->paramByName(parametro).setText(pattern());
        reopen();
    } else {
        grid()->setFocus(Qt::OtherFocusReason);
    }
}

void TF_PesquisaGlobal::Pesquisar()
{
    ui::WaitCursor wait;
    query()->paramByName(parametro).setText(pattern());
    reopen();
}

QString TF_PesquisaGlobal::pattern() const
{
    // For example " abc " in Iniciado por gives "ABC%".
    const QString text = m_searchText->text().trimmed().toUpper();
    if (m_startsWith->isChecked())
        return text + QLatin1Char('%');
    if (m_endsWith->isChecked())
        return QLatin1Char('%') + text;
    // Conteúdo is the remaining mode.
    return QLatin1Char('%') + text + QLatin1Char('%');
}

void TF_PesquisaGlobal::titleClicked(const QString& field)
{
    ui::WaitCursor wait;
    db::Query& statement = *query();
    const QStringList oldLines = statement.sql();
    const QString text = oldLines.join(QLatin1Char('\n'));
    const QString lower = text.toLower();
    // Both are searched in the lower-cased text for their first occurrence.
    const qsizetype where = lower.indexOf(QLatin1String("where"));
    const qsizetype order = lower.indexOf(QLatin1String("order by"));

    qsizetype cut = text.size();
    // The select part ends at whichever of where or order by comes first.
    if (where >= 0)
        cut = where;
    if (order >= 0 && order < cut)
        cut = order;
    // Trimmed, so that clicking again does not pile up blanks.
    QString rebuilt = text.left(cut);
    while (!rebuilt.isEmpty() && rebuilt.back().isSpace())
        rebuilt.chop(1);
    if (where >= 0) {
        // The condition runs up to order by when that follows where, otherwise to the end; the 5
        // skips the word "where".
        const qsizetype conditionEnd = order > where ? order : text.size();
        rebuilt +=
            QStringLiteral(" where ") + text.mid(where + 5, conditionEnd - where - 5).trimmed();
    }
    const QString column = SearchStatement::quoted(field);
    // The 8 skips the words "order by".
    const QString previousOrder = order >= 0 ? text.mid(order + 8).trimmed() : QString();
    const bool descending = previousOrder.startsWith(column + QLatin1Char(' ')) &&
                            previousOrder.contains(QLatin1String("/* ORDER ASC */"));
    // The tag comment records the direction for the next click.
    rebuilt += QStringLiteral(" order by ") + column +
               (descending ? QStringLiteral(" DESC /* ORDER DESC */")
                           : QStringLiteral(" ASC /* ORDER ASC */"));

    statement.setSql(rebuilt);
    try {
        reopen();
    } catch (const std::exception&) {
        // After the error, the old SQL is opened again and the sort marker is left unchanged.
        ui::Prompt::error(QStringLiteral("Erro no filtro!"));
        statement.setSql(oldLines);
        reopen();
        return;
    }
    showSortIndicator(field, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}
