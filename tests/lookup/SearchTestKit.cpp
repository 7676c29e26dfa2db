/*
 * Helpers that find and drive the search dialog's widgets from tests, plus the fixture that fills
 * KAVRO.TST_PESQUISA and, while it lives, collects routed errors and prompt texts. gridOf, column
 * and clickTitle all reach the grid through child, so a dialog without DBGrid1 aborts the run.
 */
#include "SearchTestKit.h"

#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/ErrorRouter.h"
#include "platform/ui/Prompt.h"

#include <QHeaderView>
#include <QRadioButton>
#include <QTest>

bool activated(QWidget& dialog)
{
    dialog.activateWindow();
    return QTest::qWaitForWindowActive(&dialog);
}

ui::DataGrid* gridOf(QWidget& dialog)
{
    return child<ui::DataGrid>(dialog, QStringLiteral("DBGrid1"));
}

QStringList column(QWidget& dialog, int section)
{
    ui::DatasetModel* model = gridOf(dialog)->datasetModel();
    // Fetch to the end first: rowCount covers only rows already fetched, so a lazily filled model
    // would give a short list.
    while (model->canFetchMore(QModelIndex()))
        model->fetchMore(QModelIndex());
    QStringList values;
    for (int row = 0; row < model->rowCount(); ++row)
        values.append(model->index(row, section).data().toString());
    return values;
}

QRadioButton* caseMode(QWidget& dialog, const QString& caption)
{
    for (QRadioButton* mode : dialog.findChildren<QRadioButton*>())
        if (mode->text() == caption)
            return mode;
    // qFatal ends the whole run; the caption must match exactly, mnemonic ampersand included, as
    // in "&Idêntico".
    qFatal("no case mode %s", qPrintable(caption));
}

void clickTitle(QWidget& dialog, int section)
{
    QHeaderView* header = gridOf(dialog)->horizontalHeader();
    // The middle of the section in viewport coordinates, which already take horizontal scrolling
    // into account.
    const int x = header->sectionViewportPosition(section) + header->sectionSize(section) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
}

SearchFixture::SearchFixture(ErpTestDatabase::Content content, const QStringList& names)
    : db(content)
{
    db.createTable(
        QStringLiteral("create table KAVRO.TST_PESQUISA (CODIGO NUMBER, NOME VARCHAR2(30))"));
    // Codes start at 1: names {"ABC", "Abc"} become rows (1, "ABC") and (2, "Abc"), both values
    // bound.
    for (int i = 0; i < names.size(); ++i)
        db.exec(QStringLiteral("insert into KAVRO.TST_PESQUISA values (:c, :n)"),
                {{QStringLiteral("c"), double(i + 1)}, {QStringLiteral("n"), names.at(i)}});
    // Both handlers capture this, so the destructor clears them before errors and prompts go away;
    // prompts are never shown, and each is answered Ok.
    ui::ErrorRouter::setHandler(
        [this](const std::exception& e) { errors.append(ui::ErrorRouter::messageOf(e)); });
    ui::Prompt::setHandler([this](const ui::PromptRequest& request) {
        prompts.append(request.text);
        return ui::PromptButton::Ok;
    });
}

SearchFixture::~SearchFixture()
{
    ui::ErrorRouter::setHandler({});
    ui::Prompt::setHandler({});
}
