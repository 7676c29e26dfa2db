#pragma once

class QObject;
namespace db {
class Query;
}

// Builds the dataset of the parameter list: the list statement on "Data_Base"
// with cached updates, written through the update object "UPD_MainTable"
// (insert, modify and delete of the parameter row). The dataset is returned
// closed; the window opens it when it is shown.
class ParametroDataset {
public:
    static db::Query* criar(QObject* parent = nullptr);
};
