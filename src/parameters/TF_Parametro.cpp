#include "TF_Parametro.h"

#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetModel.h"

#include <QFrame>
#include <QHeaderView>
#include <QVBoxLayout>

TF_Parametro::TF_Parametro(QWidget* owner) : ui::ModuleDialog(owner)
{
    setObjectName(QStringLiteral("F_Parametro"));
    setWindowTitle(QStringLiteral("Parâmetros Módulo Produção"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(640, 420);

    MainTable = new db::Query(this);
    MainTable->setObjectName(QStringLiteral("MainTable"));
    MainTable->setDatabaseName(QStringLiteral("Data_Base"));
    MainTable->setSql(QStringList{
        QStringLiteral("SELECT P.CODIGO_EMPRESA, E.RAZAO_SOCIAL"),
        QStringLiteral("  FROM KAVRO_PCP.PARAMETROS P"),
        QStringLiteral("  LEFT JOIN KAVRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = P.CODIGO_EMPRESA"),
        QStringLiteral(" ORDER BY P.CODIGO_EMPRESA"),
    });

    DS_MainTable = new ui::DatasetModel(this);
    DS_MainTable->setObjectName(QStringLiteral("DS_MainTable"));
    const Qt::Alignment centred = Qt::AlignCenter;
    DS_MainTable->setColumns({
        {QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("Código Empresa"), centred},
        {QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("Razão Social "), centred},
    });
    DS_MainTable->setDataset(MainTable);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    DBGrid1 = new ui::DataGrid(Panel1);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDatasetModel(DS_MainTable);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);

    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(DBGrid1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(Panel1);

    MainTable->open();
    DBGrid1->setColumnWidth(0, 110);
}
