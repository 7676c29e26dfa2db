/*
 * Builds the browse list of production-parameter rows. The constructor gives the inherited main
 * query its SQL, names and centres the two result columns, places a data grid bound to the main
 * dataset model in the client area, and hides the locate and print controls. When the form is
 * shown, the base form's show runs first and then the locate button's click handler.
 */
#include "TF_Parametro.h"

#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetModel.h"

#include <QFrame>
#include <QHeaderView>
#include <QToolButton>
#include <QVBoxLayout>

TF_Parametro::TF_Parametro(QWidget* owner) : framework::TF_EntryGrid5(owner)
{
    setObjectName(QStringLiteral("F_Parametro"));
    setWindowTitle(QStringLiteral("Parâmetros Módulo Produção"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(640, 420);

    // The inner select gives every column one name, so that the filter and
    // the sort can name them unqualified.
    MainTable->setSql(QStringList{
        QStringLiteral("SELECT *"),
        QStringLiteral("  FROM (SELECT P.CODIGO_EMPRESA, E.RAZAO_SOCIAL"),
        QStringLiteral("          FROM KAVRO_PCP.PARAMETROS P"),
        QStringLiteral("          LEFT JOIN KAVRO_FIS.EMPRESA E"),
        QStringLiteral("            ON E.CODIGO_EMPRESA = P.CODIGO_EMPRESA)"),
        QStringLiteral("/* Clausula WHERE */"),
        QStringLiteral("/* Clausula ORDER BY */"),
        QStringLiteral("ORDER BY \"CODIGO_EMPRESA\""),
    });

    const Qt::Alignment centred = Qt::AlignCenter;
    // Each entry pairs a result column with its title and alignment, and both columns are centred.
    DS_MainTable->setColumns({
        {QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("Código Empresa"), centred},
        {QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("Razão Social "), centred},
    });

    Panel1 = new QFrame(clientArea());
    Panel1->setObjectName(QStringLiteral("Panel1"));
    DBGrid1 = new ui::DataGrid(Panel1);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDatasetModel(DS_MainTable);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    // The code column keeps 110 pixels, and the stretched last section gives the company name the
    // rest of the width.
    DBGrid1->setColumnWidth(0, 110);
    connectTitleClick(DBGrid1);

    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(DBGrid1);
    clientLayout()->addWidget(Panel1);

    B_Localiza->hide();
    B_Print->hide();
    Imprime1->setVisible(false);
}

void TF_Parametro::FormShow()
{
    framework::TF_EntryGrid5::FormShow();
    B_LocalizaClick();
}
